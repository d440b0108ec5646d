// COrderLayoutCover: the order form's layout keys in TicketPrefs' configuration sets.
#pragma once

#include <cstddef>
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

    // [PopupWindow]: ShowReport and which order reports pop up, default true each.
    bool GetShowReport() const;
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
    // Copies the sound file of a slot into buffer (at most size - 1 bytes, cut on a character
    // boundary); null without a buffer.
    const char* GetAudioFileName(int index, char* buffer, std::size_t size) const;

    // Report kind 0 (order reports) or 1 (fill reports): AutoClose, WaitTime and ShowCount
    // "O/MRptRT". A kind of 2 or more and a negative kind answer as the table of each operation
    // says ("Out of range!" where it shows a message).
    bool GetAutoClose(int kind) const;
    void SetAutoClose(int kind, bool value);
    std::int32_t GetWaitTime(int kind) const;
    bool SetWaitTime(int kind, std::int32_t seconds);
    std::int32_t GetShowCount(int kind) const;
    void SetShowCount(int kind, std::int32_t count);

    // Setters of the switches above; each writes into the cover's set at once.
    void SetShowReport(bool value);
    void SetPopupOrder(bool value);
    void SetPopupError(bool value);
    void SetPopupMatch(bool value);
    void SetPopupBook(bool value);
    void SetPopupDelChg(bool value);
    void SetEnableAudio(int index, bool value);
    void SetINTFUTAudio(bool value);
    // Sets the sound file of slot index (0 to 6) from text, of which at most size bytes are
    // taken (size: the caller's buffer). Checks the size, the text and the slot in that order;
    // the first that fails shows its message ("下單訊息(M) - 設定失敗") and gives null; else the
    // text.
    const char* SetAudioFileName(int index, const char* text, std::size_t size);

    // The four layout sections back to the shipped defaults (set 3 into the cover's set).
    void RestoreDefaults();

    static constexpr int SoundSlots = 7;
    static constexpr std::size_t MaxPath = 260;

private:
    TSectionTable* FConfigSet = nullptr;
    TSectionTable* FLayoutSet = nullptr;
    std::unique_ptr<TOrderConfigInterface> FConfig;
};
