// Small services of the order windows' product panels.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

namespace records {
struct ProductRecord;
struct SymbolRecord;
} // namespace records

class COrderCfgTypeCover;
class QColor;
class QPainter;
class QRect;
class QSize;
class QWidget;
class TBookKeepInterface;
class TComboBox;
class TComponent;
class TEdit;
class TForm;
class TPageControles;
class TSpeedButton;
class TTicketKitInterface;
class TUpDown;

namespace orderpanels {

// The recent symbols of a symbol box: text is selected, inserted first (with the box's Tag as its
// object) when it is not listed; beyond RecentSymbolLimit entries the oldest goes. Selecting by
// program raises no change event: true when the selection moved, for a caller that wants one.
inline constexpr int RecentSymbolLimit = 20;
bool AddRecentSymbol(TComboBox* combo, const std::string& text);

// Opens the quantity picker owned by owner under edit while the order link is on line; the picker
// frees itself and writes the chosen quantity into the edit. False off line or without an edit.
bool OpenQuantityPicker(TComponent* owner, TEdit* edit);
// A quantity edit's double click (sender, an edit of the window that owns it): the picker under
// it, the edit's whole text selected once the picker shows (PickQuantity) or left as it is
// (ShowQuantityPicker).
void PickQuantity(const void* holder, TComponent* sender);
void ShowQuantityPicker(const void* holder, TComponent* sender);

// The active page's place among the visible tabs (-1 when none is visible up to it).
int VisibleTabPosition(TPageControles* pages);
// How many tabs are visible.
int VisibleTabCount(TPageControles* pages);
// Leaving the tab strip: every visible tab but the active one loses its highlight colour.
void ClearTabHighlights(TPageControles* pages);

// Handlers both order windows bind by name as they stand, for the window or the component of its
// table the event came to (holder, not read).
// A tab strip's tabs carry no image.
void NoTabImage(const void* holder, TComponent* sender, int tabIndex, int& imageIndex);
// Leaving the tab strip (sender): ClearTabHighlights.
void LeaveTabs(const void* holder, TComponent* sender);
// A handler the controls' design names that has nothing to do.
void NoAction(const void* holder, TComponent* sender);

// On line a list's typed characters pick nothing (a typed letter would jump to an entry the user
// did not mean): the entry changes by mouse or the arrow keys. Off line they pick as usual. The
// filter is the list's own.
void RefuseTypingOnLine(TComboBox* list);

// The window's control that holds the focus (a combo for its inner edit), or null.
QWidget* FocusedControl(TForm& window);

// One owner-drawn row in the box's font, made smaller only where the row is lower than it (never
// larger: a font grown to the row's height cuts codes such as ROD in the closed box), on the given
// background (none: the box's own), in the given text colour (none: white on the selection, black
// elsewhere).
void PaintListRow(TComboBox* combo, QPainter& canvas, int index, const QRect& rect, unsigned state,
                  const QColor* back = nullptr, const QColor* text = nullptr);

// Opens the ticket library's symbol list of kind under anchor for form while the order link is on
// line, loading the library into ticketKit on first use; extra is the kind's initial item. False
// off line, without the library or without an anchor.
bool OpenSymbolPicker(TForm* form, std::unique_ptr<TTicketKitInterface>& ticketKit, TComponent* anchor,
                      std::int32_t status, std::int32_t kind, std::intptr_t extra);

// The option panel's list (kind 3) opens on the product chosen in products; its key lives on this
// call's frame, read by the list while it opens. Without a product the list opens plain.
bool OpenOptionSymbolPicker(TForm* form, std::unique_ptr<TTicketKitInterface>& ticketKit, TComponent* anchor,
                            std::int32_t status, TComboBox* products);

// The tabs' symbol-list buttons of a window: each opens the ticket library's list of its tab's kind
// under the button (OpenSymbolPicker, OpenOptionSymbolPicker over the option products).
struct TSymbolPickerStyle {
    // The kind of the foreign futures list (the alert-order form's is 6).
    std::int32_t ForeignKind = 5;
};
class TSymbolPickers {
public:
    TSymbolPickers(TForm& window, std::unique_ptr<TTicketKitInterface>& ticketKit, const std::int32_t& status,
                   TComboBox* optionProducts, TSymbolPickerStyle style = {});

    void KVSpeedButton10Click(TComponent* sender); // stock
    void KVSpeedButton9Click(TComponent* sender); // futures
    void KVSpeedButton15Click(TComponent* sender); // foreign futures
    void KVSpeedButton20Click(TComponent* sender); // options

private:
    TForm& window_;
    std::unique_ptr<TTicketKitInterface>& ticketKit_;
    const std::int32_t& status_;
    TComboBox* optionProducts_;
    TSymbolPickerStyle style_;
};

// The price table's openers of a window: a reference-price button opens its panel's table (the
// button's Tag the panel's kind) and entering the simple option price edit opens the option
// table's pick-up without showing it; each window names how it shows the table.
class TPriceTableOpeners {
public:
    using TShow = std::function<void(std::intptr_t kind, bool show)>;
    explicit TPriceTableOpeners(TShow show);

    void SBtnRefPriceClick(TComponent* sender);
    void Edit202Enter(TComponent* sender);

private:
    TShow show_;
};

// The tabs' symbol-list buttons shown by the order set-up's bits, bit i for the i-th button (stock,
// futures, options, foreign futures); each window names the buttons it has.
void ShowSymbolListButtons(const COrderCfgTypeCover& cover, std::initializer_list<TSpeedButton*> buttons);

// The code of a list's selected code row (a 30-byte code, then its name); without a row, the
// first word of the item's text when fromText, else nothing. Empty without a selection.
std::string SelectedListCode(const TComboBox* combo, bool fromText);

// Selects a month list's first entry without a "W" (a weekly month), else its last, and runs its
// change handler; nothing for a hidden or empty list.
void SelectDefaultMonth(TComboBox* combo);

// A quantity edit's select-all on the first mouse-up after entering: the selection's length is
// kept in mark (the edit's Tag when mark is null), and leaving the edit clears it.
void SelectAllOnce(TEdit* edit, std::int32_t* mark);
void ClearSelectMark(TEdit* edit, std::int32_t* mark);

// The largest futures (option) quantity of one order for product: the order set-up's "T1" ("O1")
// for stock futures (stock options), else "T" ("O"), 499, 100 and 200 when not set. A larger typed
// number is replaced by it, and the up-down takes it as its maximum.
void CapQuantity(TBookKeepInterface* bookKeep, records::ProductRecord* product, bool option, TEdit* edit,
                 TUpDown* upDown);

// A flat price button whose glyph of glyph's size is filled with face and carries text in white.
void PaintPriceGlyph(TSpeedButton* button, const QSize& glyph, const std::string& text, const QColor& face);
// The lists of a complex option's first and second leg.
struct TLegLists {
    TComboBox* Month = nullptr;
    TComboBox* CallPut = nullptr;
    TComboBox* Strike = nullptr;
};
// The lists the second leg of a complex strategy is composed from, by its code: '1' price spread
// (the second strike), '2' calendar spread (the second month), '3' straddle and '5' conversion
// (the second call or put), '4' strangle (the second call or put and strike), the first leg's
// lists for the rest. False for a code without a second leg.
bool SecondLegLists(char strategy, const TLegLists& first, const TLegLists& second, TLegLists& legs);

// Before a linked window's symbol goes to its tab, the symbol box of its market is emptied: the
// stock box for a stock, the futures box of the first layout (futuresLayoutB off) for a futures
// symbol of sub-exchange 2, 5, 6 or 7.
void ClearSymbolEntry(const records::SymbolRecord* symbol, TComboBox* stock, TComboBox* futures, bool futuresLayoutB);

// The night session's contract (market 12) of a day contract (market 2) while the night market
// of its commodity (market kind 7 futures, 8 options) trades continuously; else symbol.
records::SymbolRecord* ContinuousNightTwin(records::SymbolRecord* symbol, std::uint8_t marketKind);

// The row chosen when the box lists it; a row it does not list leaves the box as it is.
void SelectListedRow(TComboBox* box, int row);

// The row of a close-position box whose table code is the close position, else the automatic one;
// -1 for neither.
int ClosePositionRow(TComboBox* box);

// The same key on the emerging market (sub-exchange 4), as the order link knows it; null for none.
records::SymbolRecord* EmergingTwin(records::SymbolRecord* symbol);

} // namespace orderpanels
