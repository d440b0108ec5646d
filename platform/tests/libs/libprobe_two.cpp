// Second test library: exports the same name as libprobe_one with another value, so the tests
// see that each handle finds its own entry point.
#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

PROBE_EXPORT int probe_value()
{
    return 2;
}
