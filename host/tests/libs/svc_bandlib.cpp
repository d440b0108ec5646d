// A band library for the band-list tests: exports BandCreate and ImportParam only.
#include <cstdint>

#define SVC_EXPORT extern "C" __attribute__((visibility("default")))

class TComponent;
class TForm;
class TMemoryStream;

namespace {
int g_created = 0;
}

SVC_EXPORT TForm* BandCreate(TComponent*, TComponent*)
{
    ++g_created;
    return nullptr;
}

SVC_EXPORT void ImportParam(TForm*, TMemoryStream*) { }

SVC_EXPORT int SvcBandCreated()
{
    return g_created;
}
