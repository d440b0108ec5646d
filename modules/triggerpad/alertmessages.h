// The alert-order form's messages with other windows and its tab moves: a linked window's symbol
// and price, the certificate set-up, an account chosen by the host, the caption the form tells
// its owner form, the width of the button strip in a container, the move to the next product
// tab, the second futures layout's lists, the complex product list's change, the owner-drawn
// items of the condition, product and method lists and the option side buttons chosen by a call
// or put letter.
#pragma once

#include "modules/tradepad/shared/optionpanel.h"
#include "modules/tradepad/shared/ownercaption.h"
#include "modules/tradepad/shared/tabwalk.h"
#include "platform/core/wintypes.h"

#include <string>
#include <vector>

class QPainter;
class QRect;
class TBitBtn;
class TComboBox;
class TComponent;
class TOrderAlertForm;
class TTabSheetes;
struct TOrderFormSymbolMessage;

namespace records {
struct TQuoteSymbolRecord;
} // namespace records

namespace triggerpad {

class TAlertMessages {
public:
    explicit TAlertMessages(TOrderAlertForm& form);
    TAlertMessages(const TAlertMessages&) = delete;
    TAlertMessages& operator=(const TAlertMessages&) = delete;

    // Messages of linked windows and hosts: the product tab of a host's tab kind (the account and
    // tab a host chooses are the account tabs').
    static int TabIndexForKind(int kind);
    // A linked window's request (the side and price are the sides'): its symbol applied, and
    // after the side and price the form focused and a foreign panel's method and type kept.
    bool TakeRequestSymbol(records::TQuoteSymbolRecord* quote);
    void RequestApplied(records::TQuoteSymbolRecord* quote);
    void MDIChildResize(TComponent* sender);

    // Tab moves: the tab left behind, and F12's ring of the visible tabs.
    orderpanels::TTabWalk TabWalk;
    // The option side buttons pressed for a handed-over side; pressing one refreshes the strikes.
    orderpanels::TOptionSideButtons OptionSides;

    // The second futures layout's kinds, groups, products and months, and its symbol picker.
    void ComboBox105BChange(TComponent* sender);
    void ComboBox107BChange(TComponent* sender);
    void ComboBox105BChangeEx(TComponent* sender);
    // The separator item of the futures product lists, between index and stock futures.
    static constexpr const char* FuturesSeparator = "=股票期貨=";
    void SpeedButton1Click(TComponent* sender);
    // The complex option product: the legs rebuilt, the caption and the quantity.
    void ComboBox500Change(TComponent* sender);

    // An item of a list that carries its row (the lists whose items without one show in red).
    void PaintRowItem(TComponent* sender, QPainter& canvas, int index, const QRect& rect, unsigned state);

    // The option side button of a call or put for side 0 buy or 1 sell.
    TBitBtn* OptionSideButton(bool put, int side) const;
    // Sets the option side buttons for a call ('A'..'L') or put letter and a side (0 buy, 1 sell;
    // mapped: 0 and 1 buy, above sell), and applies the chosen button.

    // The tab last reported to the owner window.
    int ReportedTab = -1;
    // The caption notice to the request's owner form, shared with the order form.
    orderpanels::TOwnerCaption OwnerCaption{AlertFormCaptionLinks(), orderpanels::AlertFormOwnerCaptionStyle()};

private:
    orderpanels::TOwnerCaptionLinks AlertFormCaptionLinks();

    TOrderAlertForm& form_;
    // The active tab before a change.
    TTabSheetes* previousTab_ = nullptr;
    // The foreign order method and type a request found.
    std::string keptMethod_;
    std::string keptOrderType_;
};

} // namespace triggerpad
