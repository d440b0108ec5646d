// TOrdSymbolBoard: the small modeless window that drops down below a symbol edit of an order form
// and hosts the symbol list of the outside library SymbolBoard. A pick reaches the calling order
// form as message 0x410 with the symbol's quote record. The picker closes itself as soon as it
// stops being the active window.
#pragma once

#include "common/contracts/symbolboard.h"

#include "platform/ui/form.h"

#include <cstdint>
#include <memory>

class QTimer;
class TBitBtn;
class TBookKeepInterface;
class TPanel;

class TOrdSymbolBoard : public TForm {
public:
    // The message an order form receives with a pick: word 0, long the quote record.
    static constexpr UINT PickMessage = 0x410; // WM_USER + 16
    static constexpr const char* ListLibrary = "SymbolBoard.dll";

    explicit TOrdSymbolBoard(TComponent* owner);
    ~TOrdSymbolBoard() override;

    // Loads SymbolBoard when it is not loaded yet, lets it make its list for the layout and
    // shows the picker with it.
    void OpenList(TForm* callingForm, std::int32_t layout, std::intptr_t initialItem, bool borderless,
                  records::AccountPairRecord* pair);
    // Places the picker below the anchor control and brings it to the front; placement 4 keeps
    // it in the z-order of the calling form's owner.
    void PlaceAt(TForm* callingForm, QWidget* anchor, std::int32_t placement);

    // The z-order value PlaceAt hands to the order data store for a placement.
    static HWND ZOrderFor(TForm* callingForm, std::int32_t placement);

    TForm* ListForm() const { return FListForm; }
    const symbolboard::TReturnRecord& ReturnRecord() const { return FReturn; }
    HWND MessageWindow() const { return FMessageWindow; }
    bool Borderless() const { return FBorderless; }

    TPanel* Panel1 = nullptr;
    TBitBtn* BitBtn1 = nullptr;
    QTimer* Timer1 = nullptr;

private:
    void FormDestroy();
    void Timer1Timer();
    void FreeListForm();

    HMODULE FLibrary = 0;
    TForm* FListForm = nullptr;
    std::unique_ptr<TBookKeepInterface> FBookKeep;
    HWND FMessageWindow = 0;
    bool FBorderless = false;
    symbolboard::TReturnRecord FReturn{};
};

extern "C" TOrdSymbolBoard* _OrdSymbolBoard;

// The result callback handed to SymbolBoard: posts the pick to the calling form when the value
// is a quote record of PriceLink's store.
void OrdSymbolBoardPicked(std::intptr_t value, symbolboard::TReturnRecord* record);
