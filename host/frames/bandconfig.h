// One band item of a frame: which band library makes the band, whether it is shown and the
// band's saved state. The band window itself belongs to the band library, which makes it with
// BandCreate and takes it back with BandRemove.
#pragma once

#include "platform/core/streams.h"

#include <QtCore/QPointer>

#include <cstdint>
#include <string>

class TBandControl;
class TForm;

class TBandConfig {
public:
    TBandConfig();
    ~TBandConfig();
    TBandConfig(const TBandConfig&) = delete;
    TBandConfig& operator=(const TBandConfig&) = delete;

    // Asks the library for the band window (once) and gives it its visibility and saved state.
    void CreateBand(TForm* owner, TForm* parent);
    void RemoveBand();
    bool IsCreated() const { return !BandForm.isNull(); }
    // The band's state: asked of the window when there is one, else what was read.
    TMemoryStream& GetParams();

    std::uint32_t GetFlags() const { return Flags; }
    void SetFlags(std::uint32_t flags);
    bool IsVisible() const { return (Flags & 1) != 0; }
    void SetVisible(bool on);

    // The band window; cleared by itself when the library frees it.
    QPointer<TForm> BandForm;
    TMemoryStream Params;
    std::uint32_t Flags = 255; // bit 0: visible
    std::string Name; // the band library's section in MDIBand.ini
    std::string BandItemName;
    TBandControl* BandLibrary = nullptr; // not owned
};
