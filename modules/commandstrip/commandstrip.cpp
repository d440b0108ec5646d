// CommandStrip's band interface: the host makes one band per frame, hands it its saved stream,
// asks it for its stream when the frame is saved and takes it back with BandRemove.
#include "common/bindings/bindingmacros.h"
#include "modules/commandstrip/formcommandstrip.h"
#include "modules/commandstrip/formcommondata.h"
#include "platform/core/streams.h"

#include <algorithm>

namespace {

// Made at the first entry call; its end frees the shared data form when the library goes.
struct TLibraryState {
    ~TLibraryState() { TFormCommonData::DestroyInstance(); }
};

TFormCommonData* Shared()
{
    static TLibraryState state;
    return TFormCommonData::Instance();
}

bool IsLiveBand(TForm* form)
{
    auto* band = dynamic_cast<TFormCommandStrip*>(form);
    auto& bands = Shared()->Bands();
    return band && std::find(bands.begin(), bands.end(), band) != bands.end();
}

} // namespace

extern "C" {
__attribute__((visibility("default"))) TFormCommonData* FormCommonData = nullptr;
}

VN_MODULE_API TForm* BandCreate(TComponent* owner, TComponent* parent)
{
    FormCommonData = Shared();
    auto* band = new TFormCommandStrip(owner);
    band->SetBandParent(dynamic_cast<QWidget*>(parent));
    band->AfterConstruction();
    band->Show();
    FormCommonData->Bands().push_back(band);
    return band;
}

VN_MODULE_API void BandRemove(TForm* form)
{
    if (!IsLiveBand(form))
        return;
    auto& bands = Shared()->Bands();
    bands.erase(std::remove(bands.begin(), bands.end(), form), bands.end());
    form->Free();
}

VN_MODULE_API void ImportParam(TForm* form, TStream* param)
{
    if (!IsLiveBand(form))
        return;
    static_cast<TFormCommandStrip*>(form)->LoadBandParam(dynamic_cast<TMemoryStream*>(param));
}

VN_MODULE_API void ExportParam(TForm* form, TStream* param)
{
    auto* stream = dynamic_cast<TMemoryStream*>(param);
    if (!IsLiveBand(form) || !stream)
        return;
    static_cast<TFormCommandStrip*>(form)->SaveBandParam(stream);
}
