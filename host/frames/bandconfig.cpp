#include "host/frames/bandconfig.h"

#include "host/catalogue/bands.h"
#include "platform/ui/form.h"

TBandConfig::TBandConfig() = default;

TBandConfig::~TBandConfig() = default;

void TBandConfig::CreateBand(TForm* owner, TForm* parent)
{
    if (BandForm || !BandLibrary || !BandLibrary->BandCreate)
        return;
    BandForm = BandLibrary->BandCreate(owner, parent);
    if (!BandForm)
        return;
    BandForm->setVisible(IsVisible());
    if (BandLibrary->ImportParam) {
        Params.SetPosition(0);
        BandLibrary->ImportParam(BandForm, &Params);
    }
}

void TBandConfig::RemoveBand()
{
    if (!BandForm || !BandLibrary || !BandLibrary->BandRemove)
        return;
    BandLibrary->BandRemove(BandForm);
    BandForm = nullptr;
}

TMemoryStream& TBandConfig::GetParams()
{
    if (BandForm && BandLibrary && BandLibrary->ExportParam) {
        Params.Clear();
        BandLibrary->ExportParam(BandForm, &Params);
        Params.SetPosition(0);
    }
    return Params;
}

void TBandConfig::SetFlags(std::uint32_t flags)
{
    if (BandForm)
        BandForm->setVisible((flags & 1) != 0);
    Flags = flags;
}

void TBandConfig::SetVisible(bool on)
{
    SetFlags(on ? (Flags | 1u) : (Flags & ~1u));
}
