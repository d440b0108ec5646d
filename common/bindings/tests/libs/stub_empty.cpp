// A library that exports nothing: every name a binding looks up in it is missing, so a test
// can follow the look-ups in the order the binding makes them.
namespace {
[[maybe_unused]] int Nothing = 0;
} // namespace
