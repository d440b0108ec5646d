// Small services of the order windows' product panels.
#pragma once

#include <cstdint>
#include <memory>

namespace records {
struct SymbolRecord;
}

class QWidget;
class TComboBox;
class TComponent;
class TEdit;
class TForm;
class TPageControles;
class TTicketKitInterface;

namespace orderpanels {

// Opens the quantity picker owned by owner under edit while the order link is on line; the picker
// frees itself and writes the chosen quantity into the edit. False off line or without an edit.
bool OpenQuantityPicker(TComponent* owner, TEdit* edit);

// The active page's place among the visible tabs (-1 when none is visible up to it).
int VisibleTabPosition(TPageControles* pages);
// How many tabs are visible.
int VisibleTabCount(TPageControles* pages);

// Opens the ticket library's symbol list of kind under anchor for form while the order link is on
// line, loading the library into ticketKit on first use; extra is the kind's initial item. False
// off line, without the library or without an anchor.
bool OpenSymbolPicker(TForm* form, std::unique_ptr<TTicketKitInterface>& ticketKit, TComponent* anchor,
                      std::int32_t status, std::int32_t kind, std::intptr_t extra);

// The option panel's list (kind 3) opens on the product chosen in products; its key lives on this
// call's frame, read by the list while it opens. Without a product the list opens plain.
bool OpenOptionSymbolPicker(TForm* form, std::unique_ptr<TTicketKitInterface>& ticketKit, TComponent* anchor,
                            std::int32_t status, TComboBox* products);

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

// The night session's contract (market 12) of a day contract (market 2) while the night market
// of its commodity (market kind 7 futures, 8 options) trades continuously; else symbol.
records::SymbolRecord* ContinuousNightTwin(records::SymbolRecord* symbol, std::uint8_t marketKind);

} // namespace orderpanels
