// TFormEntrustment: the day-trade and short-sale notes of the hint pane and the risk warning.
#include "order/ticketkit/formentrustment.h"

#include "common/bindings/orderinterface.h"
#include "common/orders/orderexch.h"
#include "common/orders/orderform.h"
#include "common/orders/riskalarm.h"
#include "common/records/orderrecords.h"

#include "platform/core/sysutils.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"

#include <QtWidgets/QTextBrowser>

#include <string>
#include <vector>

namespace {

// The risk-alarm term that forbids short sales below the reference price.
constexpr const char* kNoShortSaleTerm = "487";

// Title and body are inserted as they are, without escaping, so the body may hold markup and plain
// text must not contain stray tags.
std::string Page(const char* title, const std::string& body)
{
    return std::string("<html><head><meta charset=\"utf-8\"><title>") + title +
        "</title></head><body style=\"margin:2px 0px 0px 0px\">" + body + "</body></html>";
}

// Callback for ListRiskAlarmTerm. data must point to a vector of std::string; each term is copied
// into it, so the caller does not depend on the library's buffer afterwards. A null term is
// skipped because no string can be built from it.
void CollectTerm(const char* term, void* data)
{
    if (term)
        static_cast<std::vector<std::string>*>(data)->emplace_back(term);
}

} // namespace

std::string TFormEntrustment::HintPage(THint hint)
{
    switch (hint) {
    case THint::DayTradeRisk:
        return Page("現沖賣",
                    "<font color=\"blue\">※<font size=\"5\"><b>「<font color=\"red\">請注意當沖風險</font>」"
                    "</b></font></font>");
    case THint::NotDayTradable:
        return Page("現沖賣",
                    "<font color=\"blue\" size=\"4\">※注意：此商品</font>"
                    "<font color=\"red\" size=\"5\"><b>「不可現沖」</b></font>"
                    "<font color=\"red\" size=\"5\">，</font>"
                    "<font color=\"blue\" size=\"4\">請注意交易風險。</font>");
    case THint::DayTradeOrder:
        return Page("現沖賣",
                    "<font color=\"blue\" size=\"4\">※注意：本筆委託為"
                    "<font color=\"red\" size=\"5\"><b>「現沖單」</b></font>，成交後請務必<br>"
                    "於收盤前執行<font color=\"red\" size=\"5\"><b>『反向沖銷』</b></font>，若確認無誤請按<br>"
                    "『確認』送出，否則請按『取消』。</font>");
    case THint::NoShortSale:
        return Page("平盤下放空", "<font color=\"red\" size=\"5\"><b>※平盤下不可券賣!!</b></font>");
    case THint::None:
        break;
    }
    return std::string();
}

// Needs the exchange numbers and the order symbol that a panel fill has stored. It only ever sets
// FHint and never clears it, so where no case applies the former value stays.
void TFormEntrustment::CheckDayTrade()
{
    // The order symbol's day-trade mark; '0' or none means the symbol may not be day-traded.
    const char mark = FOrderSymbol ? FOrderSymbol->StatusChar : '0';
    // An unset mark (zero byte) counts like '0'; any other character allows day trading.
    const bool dayTradable = mark != '0' && mark != 0;
    switch (FTicket->TradeType) {
    case '0':
        FHint = dayTradable ? THint::DayTradeRisk : THint::NotDayTradable;
        break;
    case '2':
    case '4': {
        // Without both library functions the term cannot be checked, and no note is chosen.
        if (!brokerlink::ListRiskAlarmTerm || !brokerlink::GetRiskAlarmStatus)
            break;
        std::vector<std::string> terms;
        brokerlink::ListRiskAlarmTerm(&CollectTerm, &terms);
        for (const std::string& term : terms) {
            // Terms are told apart by their parsed key, while the status below is asked for with
            // the whole term text.
            if (TRiskAlarm(term.c_str()).Key != kNoShortSaleTerm)
                continue;
            records::TSymbolKey key{};
            key.exc = static_cast<std::uint16_t>(FExchange);
            key.sexc = static_cast<std::uint16_t>(FSubExchange);
            records::PutField(key.sno, FTicket->Symbol.bytes);
            if (brokerlink::GetRiskAlarmStatus(&key, term.c_str(), 0) == 1)
                FHint = THint::NoShortSale;
            // Leaves the loop at the first term with this key, whether or not its status was 1.
            break;
        }
        break;
    }
    case '7':
        // A ticket without a valid side gets no note.
        if (FTicket->Side == 'B' || FTicket->Side == 'S')
            FHint = dayTradable ? THint::DayTradeOrder : THint::NotDayTradable;
        break;
    default:
        break;
    }
}

void TFormEntrustment::ShowHint()
{
    if (FHint != THint::None) {
        // The taller panel makes room for the hint pane; without a note it shrinks back to 80.
        PanelBottom->SetHeight(180);
        PanelStockDayTradeHint->Show();
        LoadHintPage(HintPage(FHint));
    } else {
        PanelBottom->SetHeight(80);
        PanelStockDayTradeHint->Hide();
    }
}

void TFormEntrustment::LoadHintPage(const std::string& html)
{
    // A text that comes too early is dropped, not kept for later, so it has to be loaded again
    // once the pane is ready.
    if (!FHintReady || !WebBrowser1)
        return;
    WebBrowser1->setHtml(QString::fromStdString(html));
}

bool TFormEntrustment::IsRiskWarned(const TOrdSym& orderSymbol, std::uint8_t sessionState) const
{
    // The marks count only while the session state is 1.
    return sessionState == 1 &&
        (orderSymbol.IsDisposition() || orderSymbol.IsAbnormal() || orderSymbol.IsAbnormalRecommendation());
}

// Joins the texts of the marks that are set, with text 34246 between them and never in front. A
// symbol with the first and the third mark gives 34299, 34246, 34283.
std::string TFormEntrustment::RiskWarningText(const TOrdSym& orderSymbol) const
{
    std::string text;
    if (orderSymbol.IsDisposition())
        text = Text(34299);
    if (orderSymbol.IsAbnormal()) {
        if (!text.empty())
            text += Text(34246);
        text += Text(34295);
    }
    if (orderSymbol.IsAbnormalRecommendation()) {
        if (!text.empty())
            text += Text(34246);
        text += Text(34283);
    }
    // The frame around the marks is a language text, and one that Format rejects raises an
    // exception; the bare marks are then shown, so that the warning is not lost.
    try {
        return Format(Text(20447), {text});
    } catch (const std::exception&) {
        return text;
    }
}
