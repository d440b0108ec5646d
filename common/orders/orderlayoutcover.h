// COrderLayoutCover: the order form's layout keys in TicketPrefs' configuration sets.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class TOrderConfigInterface;
struct TSectionTable;

class COrderLayoutCover {
public:
    // setType: the set the getters read (the order form uses type 0); the type-3 set is fetched
    // beside it.
    explicit COrderLayoutCover(std::int32_t setType);
    ~COrderLayoutCover();
    COrderLayoutCover(const COrderLayoutCover&) = delete;
    COrderLayoutCover& operator=(const COrderLayoutCover&) = delete;

    // [Property] BatchOptionMode and BatchCancelTrust, default false (TicketPrefs answers them
    // from the order settings, as its layout set holds no [Property]).
    bool GetBatchOptionMode() const;
    bool GetBatchCancelTrust() const;

    // [PopupWindow]: which order reports pop up, default false each.
    bool GetPopupOrder() const;
    bool GetPopupError() const;
    bool GetPopupMatch() const;
    bool GetPopupBook() const;
    bool GetPopupDelChg() const;
    bool GetCheckAcctReport() const;
    // [System] "EnableAudio%d" and "AudioFileName%d" of a report sound index, INTFUTAudio.
    bool GetEnableAudio(int index) const;
    std::string GetAudioFileName(int index) const;
    bool GetINTFUTAudio() const;

private:
    TSectionTable* FConfigSet = nullptr;
    TSectionTable* FLayoutSet = nullptr;
    std::unique_ptr<TOrderConfigInterface> FConfig;
};
