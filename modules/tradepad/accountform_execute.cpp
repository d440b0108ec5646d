// The order button, the road from the panels to an order that leaves the terminal, and the check
// that the chosen account may trade on the active tab.
#include "modules/tradepad/accountform.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/emergingtab.h"
#include "modules/tradepad/shared/stocktab.h"
#include "modules/tradepad/shared/orderpanels.h"
#include "modules/tradepad/orderformtexts.h"
#include "modules/tradepad/ordersidebuttons.h"
#include "modules/tradepad/panelclear.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/scaletradeinterface.h"
#include "common/bindings/ticketkitinterface.h"
#include "common/forms/forminputpasswd.h"
#include "common/forms/moduleframe.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/orders/orderform.h"
#include "common/records/orderrecords.h"
#include "components/colorbutton.h"
#include "components/controls/pages.h"
#include "platform/core/sysutils.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "modules/tradepad/scaleorderbar.h"

#include <cstring>
#include <memory>

namespace {

constexpr const char* kRefusedCaption = "下單訊息(M) - 無法下單";
// A futures account on a stock tab: the language text of the account check speaks only of the
// foreign markets, which is not the reason here.
constexpr const char* kFuturesAccountOnStockTab = "期貨帳號只能交易期貨或選擇權，不可交易證券、興櫃或零股。";

} // namespace

int TTAccountForm::ActivePageNumber() const
{
    const TCustomTabSheetes* page = PageControl1 ? PageControl1->ActivePage() : nullptr;
    return page ? static_cast<int>(page->Tag()) : -1;
}

void TTAccountForm::BtnOrderClick(TComponent*)
{
    // Hidden while the conditional-order bar stands in its place.
    if (!BtnOrder->Visible())
        return;
    if (!brokerlink::OnLine || !brokerlink::OnLine()) {
        ShowOrderBox(LanguageText(30207), LanguageText(30173), MB_OK, false);
        return;
    }
    if (ComboBox1->Tag() == 0) {
        ShowOrderBox("ComboBox1->Tag NULL", kRefusedCaption, MB_OK, false);
        return;
    }
    if (ComboBox1->ItemCount() == 0 || ComboBox1->ItemIndex() < 0) {
        ShowOrderBox(LanguageText(30135), LanguageText(30173), MB_OK, false);
        ComboBox1->SetFocus();
        return;
    }
    if (Edit1->Visible()) {
        ShowOrderBox(LanguageText(30720), LanguageText(30173), MB_OK, false);
        return;
    }
    const int page = ActivePageNumber();
    if (!ConfirmCoveredSide(page))
        return;
    if (page == 1 && EmergingOddLotRefused())
        return;
    if (page == 6)
        ShowOddLotNotice();
    // The order password, once per window; this press ends with the dialog either way, and the
    // next press sends.
    if (!PasswordConfirmed) {
        if (InputOrderPassword(std::string(), 1))
            PasswordConfirmed = true;
        return;
    }
    auto ticket = std::make_unique<TOrderForm>();
    OrderExecute(ticket.get(), false);
}

bool TTAccountForm::ConfirmCoveredSide(int page)
{
    // Only while the stock panels preset no side and the side cover is still up.
    if ((page != 0 && page != 1 && page != 6) || !OrderSetup.UnselectBuySellOn || !PanelUnselectBuySell->Visible())
        return true;
    const std::int32_t side = page == 1 ? FEmergingTab->Side : FStockTab->Side;
    const std::string caption = LanguageText(31170);
    if (side != 0 && side != 1) {
        ShowOrderBox("請先選擇買賣別。", caption, MB_OK, false);
        return false;
    }
    const char* const text = side == 0 ? "因有設定「不預設證券下單買賣別」，\n按 \"確定\" "
                                         "將執行「買進」並繼續下單，\n按 \"取消\" 則執行「賣出」並重新輸入下單欄位。"
                                       : "因有設定「不預設證券下單買賣別」，\n按 \"確定\" "
                                         "將執行「賣出」並繼續下單，\n按 \"取消\" 則執行「買進」並重新輸入下單欄位。";
    const bool ok = ShowOrderBox(text, caption, MB_OKCANCEL, false) == IDOK;
    // OK keeps the side and goes on; Cancel turns to the other side for the user to fill in again.
    if ((side == 0) == ok)
        FSideButtons->ColorButtonBuyClick(ColorButtonBuy);
    else
        FSideButtons->ColorButtonSellClick(ColorButtonSell);
    return ok;
}

bool TTAccountForm::EmergingOddLotRefused()
{
    const auto* symbol = reinterpret_cast<const records::SymbolRecord*>(cbbName1->Tag());
    const std::string kind = orderpanels::SelectedListCode(cbbShare1, false);
    if (!symbol || kind != "D" || symbol->Key.sexc != 4 || std::strncmp(symbol->Key.sno, "AU", 2) != 0)
        return false;
    ShowOrderBox(LanguageText(170), LanguageText(31170), MB_OK, false);
    cbbName1->SetText(std::string());
    cbbName1->SetTag(0);
    edtPrice1->SetText(std::string());
    FTexts->ResetEmergingQuoteLine(true);
    return true;
}

void TTAccountForm::ShowOddLotNotice()
{
    if (!OrderSetup.BitsConfirmOn || orderpanels::TStockTab::OddLotNoticeShown)
        return;
    const char* text = nullptr;
    if (CfgCover && CfgCover->GetStkTradeMode() == 1) {
        if (orderpanels::SelectedListCode(ComboBox002, false) != "L")
            return;
        text = "親愛的客戶您好:因應主管機關推動零股交易，本公司零股手續費依0.1425％計算，最低計收1元。\r\n"
               "零股交易成交價金計算方式：依證交所每筆成交回報價金取該筆價金至整數，未滿一元部分無條件捨去，"
               "本公司依前述計算方式加總後收取或支付總價金。";
    } else {
        text = "親愛的客戶您好：\r\r1.盤別說明：\r上午 9 時至下午 1 時 30 分，僅能下盤中零股委託單。\r"
               "盤中未成交之委託，不保留至盤後零股交易時段。\r"
               "欲下盤後零股委託單，請於下午 1 時 40 分至下午 2 時 30 分下單。\r\r2.手續費說明：\r"
               "本公司零股單筆手續費調整為最低 1 元，若總額不足 1 元，則以 1 元計收。";
    }
    orderpanels::TStockTab::OddLotNoticeShown = true;
    MessageBox(Handle(), text, "下單訊息(M) - 零股委託提示", MB_OK | MB_TOPMOST);
}

bool TTAccountForm::CheckOrderAccount02(TTabSheetes* tab, records::AccountRecord* account)
{
    if (!account) {
        ShowOrderBox("CheckOrderAccount02()- Account is NULL.", kRefusedCaption, MB_OK, false);
        return false;
    }
    const TOrderAcct acct(account);
    int text = 0;
    int caption = 0;
    switch (acct.GetAccountType()) {
    case 'T':
        if (tab != TabSheet1 && tab != TabSheet5 && tab != TabSheet7) {
            text = 30137;
            caption = 30170;
        }
        break;
    case 'F':
        if (tab == TabSheet2 || tab == TabSheet3)
            break;
        if (tab == TabSheet4 || tab == TabSheet6) {
            if (CfgCover && CfgCover->GetAdmitInt() != 0)
                break;
            text = 30138;
        }
        caption = 30171;
        break;
    case 'S':
        if (tab != TabSheet4 && tab != TabSheet6) {
            text = 30133;
            caption = 30170;
        }
        break;
    case 'M':
        break;
    default:
        ShowOrderBox("CheckOrderAccount02() - OrderAcct->Type is out of definition.", kRefusedCaption, MB_OK, false);
        return false;
    }
    if (caption == 0)
        return true;
    ShowOrderBox(text ? LanguageText(text) : std::string(kFuturesAccountOnStockTab), LanguageText(caption), MB_OK,
                 false);
    ComboBox1->SetFocus();
    return false;
}

bool TTAccountForm::OrderExecute(TOrderForm* ticket, bool composeOnly)
{
    // Without a ticket or a chosen account pair there is nothing to compose.
    if (!ticket) {
        ShowOrderBox("OrderExecute() - OrderForm is NULL.", kRefusedCaption, MB_OK, false);
        return false;
    }
    auto* pairRecord = reinterpret_cast<records::AccountPairRecord*>(ComboBox1->Tag());
    if (!pairRecord) {
        ShowOrderBox("OrderExecute() - AcctPair is NULL.", kRefusedCaption, MB_OK, false);
        return false;
    }
    // The wrappers live on the stack and go on every exit.
    const TAcctPair pair(pairRecord);
    records::AccountRecord* accountRecord = pair.GetOrderAccountRecord();
    const TOrderAcct acct(accountRecord);
    // The account may trade on this tab; the ticket is composed and a public offering priced.
    if (!CheckOrderAccount02(dynamic_cast<TTabSheetes*>(PageControl1->ActivePage()), accountRecord))
        return false;
    if (!ComposeOrder(ticket, accountRecord, pairRecord))
        return false;
    records::SymbolRecord* orderSymbol = nullptr;
    if (!CheckPublicOfferingPrice(ticket, &orderSymbol))
        return false;

    if (!composeOnly) {
        if (ticket->Exchange == -1 && ticket->SubExchange == -1) {
            ShowOrderBox(FillText(LanguageText(147), {Caption()}), LanguageText(3078), MB_OK, false);
            return false;
        }
        // The confirmation ticket; declining it sends nothing and leaves the panel as it is.
        if (OrderSetup.ShowTicket && !FScaleOrderBar->ScaleOrderMode) {
            if (!TicketKitLink)
                TicketKitLink = std::make_unique<TTicketKitInterface>();
            if (!ticketkit::CreateGenEntrustForm) {
                // The user asked to confirm every order: without the ticket library no order
                // leaves unconfirmed.
                ShowOrderBox("OrderExecute() - the order ticket is not available.", kRefusedCaption, MB_OK, false);
                return false;
            }
            if (ticketkit::CreateGenEntrustForm(moduleframe::ModuleApplication(), ticket) != 1)
                return true;
        }
        // The price's decimal shift is restored before the send; exchange 16 sends any sub-exchange.
        EnsureBookKeep();
        BookKeepLink->ShiftPointRecoveryA(ticket);
        if (ticket->Exchange == 16)
            ticket->SubExchange = -1;

        std::int32_t code = 0;
        records::TOrderRecord record{};
        if (FScaleOrderBar->ScaleOrderMode) {
            void* item = ComboBoxScaleItem->ItemIndex() >= 0 ? ComboBoxScaleItem->SelectedObject() : nullptr;
            if (orderSymbol && tierfill::ScaleOrder) {
                const TOrdSym symbol(orderSymbol);
                code = tierfill::ScaleOrder(item, ticket, static_cast<WORD>(symbol.GetTradeUnit()));
            } else {
                code = 1001;
            }
        } else {
            // A ticket the panels filled with a text too long for its field is refused
            // here: the record would otherwise go out empty.
            records::AccountHeader header = acct.GetAccountKey();
            if (!ticket->ToOrderRecord(record)) {
                ShowOrderBox("OrderExecute() - ToOrderRecord failed.", kRefusedCaption, MB_OK, false);
                return false;
            }
            records::ReportEntry* entry = nullptr;
            code = brokerlink::OpenNewOrder ? brokerlink::OpenNewOrder(&header, &record, &entry) : -1;
        }
        switch (code) {
        case 4:
            ShowOrderBox(LanguageText(30097), LanguageText(30173), MB_OK, false);
            break;
        case 5:
            if (FStockTab->StockDayTradeMode == 1 && record.TradeType == '7' && record.Side == 'B')
                ShowOrderBox("未提供當沖買進，該筆委託資料有錯誤，請清除所有委託資訊，重新委託下單。",
                             LanguageText(30173), MB_OK, false);
            break;
        case 1001:
        case 1002:
        case 1003:
        case 1004:
        case 1005:
        case 1006:
            ShowOrderBox(LanguageText(148 + code - 1001 + (code > 1001 ? 1 : 0)), LanguageText(149), MB_OK, false);
            break;
        default:
            break;
        }
    }

    // The focus goes back into the panel for the next order.
    const int page = ActivePageNumber();
    const auto focus = [](QWidget* control) {
        if (control)
            control->setFocus(Qt::OtherFocusReason);
    };
    if (OrderSetup.ClearAfterOrderOn) {
        FPanelClear->ClearAfterOrder();
        switch (page) {
        case 1:
            focus(CfgCover && CfgCover->GetNTCMode() == 1 ? static_cast<QWidget*>(cbbShare1) : cbbBS1);
            break;
        case 2:
            focus(FFuturesTab->Side == 1 ? FutSellButton : FutBuyButton);
            break;
        case 3:
            if (RadioButtonSimple->Checked())
                focus(SpeedButton16);
            else if (ComboBox511->Enabled())
                focus(ComboBox511);
            else if (ComboBox512->Visible())
                focus(ComboBox512);
            else
                focus(ComboBox522);
            break;
        case 4:
            focus(RadioButton10->Checked() ? static_cast<QWidget*>(RadioButton10) : RadioButton9);
            break;
        case 5:
            focus(spbtnBC);
            break;
        case 0:
        case 6:
            focus(FStockTab->Side == 1 ? KVSpeedButton4 : KVSpeedButton3);
            break;
        default:
            break;
        }
    } else {
        switch (page) {
        case 0:
        case 6:
            focus(Edit002);
            break;
        case 1:
            focus(edtPrice1);
            break;
        case 2:
            focus(FutPriceEdit);
            break;
        case 3:
            focus(RadioButtonSimple->Checked() ? Edit202 : Edit502);
            break;
        case 4:
            focus(Edit303);
            break;
        default:
            break;
        }
    }
    // A condition set by mouse only goes back to its first entry once the order is out.
    if (OrderSetup.CondMode2On && OrderSetup.CondMode2MouseOnly)
        ComboBox005->SetItemIndex(0);
    FSideButtons->PlaceSideButtons();
    return true;
}
