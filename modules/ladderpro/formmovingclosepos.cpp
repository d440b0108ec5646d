/*
 * Offers the positions that can be closed and turns the chosen one into a single OnExecute call.
 * ShowFor copies the request into members, picks the page by product class and lets
 * PageReserveChange fill the radio buttons, each of which carries its lot count in its Tag.
 * ButtonExecuteClick reads the checked button and its Tag back, derives side, lots and trade type,
 * hides the dialog and then calls the ladder. busy_ spans that call, so a second click cannot
 * start another and a loss of focus does not close the form.
 */
#include "modules/ladderpro/formmovingclosepos.h"

#include "modules/ladderpro/shared/positionview.h"

#include "common/forms/windowtheme.h"
#include "components/forms/formbuilder.h"
#include "platform/core/sysutils.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/pagecontrol.h"
#include "platform/ui/panel.h"
#include "platform/ui/updown.h"

#include <cstdio>

TFormMovingClosePos* FormMovingClosePos = nullptr;

namespace {

using TRow =
    formbuilder::TControlRow<TFormMovingClosePos, TPanel, TLabel, TEdit, TUpDown, TPageControl, TRadioButton, TBitBtn>;
using F = TFormMovingClosePos;
// A row names its parent by text, and parents stand above their children here, as does the edit
// box above the spinner associated with it. Keep that order when adding rows.
const TRow Rows[] = {
    {"PanelNotice", &F::PanelNotice, "FormMovingClosePos", 0, 0, 330, 64, "BevelOuter=bvNone", ""},
    {"LabelNotice", &F::LabelNotice, "PanelNotice", 6, 4, 40, 18, "Caption=提示：\nFontColor=clRed", ""},
    {"LabelNoticeMsg", &F::LabelNoticeMsg, "PanelNotice", 46, 4, 280, 58, "FontColor=clRed", ""},
    {"Label1", &F::Label1, "FormMovingClosePos", 8, 74, 76, 20, "Caption=移動平倉：", ""},
    {"EditMovingTicks", &F::EditMovingTicks, "FormMovingClosePos", 86, 72, 56, 22, "Text=1", ""},
    {"UpDownMovingTicks", &F::UpDownMovingTicks, "FormMovingClosePos", 142, 72, 16, 22,
     "Min=1\nMax=9999\nPosition=1\nAssociate=EditMovingTicks", ""},
    {"Label3", &F::Label3, "FormMovingClosePos", 162, 74, 20, 20, "Caption=檔", ""},
    {"LabelSymbol", &F::LabelSymbol, "FormMovingClosePos", 188, 74, 136, 20, "Caption=--", ""},
    {"Label2", &F::Label2, "FormMovingClosePos", 8, 102, 76, 20, "Caption=現有部位：", ""},
    {"PageReserve", &F::PageReserve, "FormMovingClosePos", 86, 98, 240, 76, "", ""},
    {"TabFuture", &F::TabFuture, "PageReserve", 0, 0, 240, 76, "BevelOuter=bvNone", ""},
    {"RBtnRsvLong", &F::RBtnRsvLong, "TabFuture", 4, 4, 20, 20, "", ""},
    {"LabelRsvLong", &F::LabelRsvLong, "TabFuture", 26, 6, 100, 18, "Caption=買 -- 口\nFontColor=clRed", ""},
    {"RBtnRsvShort", &F::RBtnRsvShort, "TabFuture", 4, 30, 20, 20, "", ""},
    {"LabelRsvShort", &F::LabelRsvShort, "TabFuture", 26, 32, 100, 18, "Caption=賣 -- 口\nFontColor=clGreen", ""},
    {"TabStock", &F::TabStock, "PageReserve", 0, 0, 240, 76, "BevelOuter=bvNone\nVisible=False", ""},
    {"LabelStock", &F::LabelStock, "TabStock", 4, 4, 34, 18, "Caption=現股", ""},
    {"RBtnStockBuyQty", &F::RBtnStockBuyQty, "TabStock", 40, 2, 96, 20, "Caption=買 -- 張\nFontColor=clRed", ""},
    {"RBtnStockSellQty", &F::RBtnStockSellQty, "TabStock", 140, 2, 96, 20,
     "Caption=賣 -- 張\nFontColor=clGreen\nVisible=False", ""},
    {"LabelLend", &F::LabelLend, "TabStock", 4, 28, 34, 18, "Caption=融資", ""},
    {"RBtnLendBuyPrevQty", &F::RBtnLendBuyPrevQty, "TabStock", 40, 26, 96, 20, "Caption=昨 -- 張\nFontColor=clRed", ""},
    {"RBtnLendBuyTodayQty", &F::RBtnLendBuyTodayQty, "TabStock", 140, 26, 96, 20, "Caption=買 -- 張\nFontColor=clRed",
     ""},
    {"LabelBorrow", &F::LabelBorrow, "TabStock", 4, 52, 34, 18, "Caption=融券", ""},
    {"RBtnBorrowSellPrevQty", &F::RBtnBorrowSellPrevQty, "TabStock", 40, 50, 96, 20,
     "Caption=昨 -- 張\nFontColor=clGreen", ""},
    {"RBtnBorrowSellTodayQty", &F::RBtnBorrowSellTodayQty, "TabStock", 140, 50, 96, 20,
     "Caption=賣 -- 張\nFontColor=clGreen", ""},
    {"TabUnknown", &F::TabUnknown, "PageReserve", 0, 0, 240, 76, "BevelOuter=bvNone\nVisible=False", ""},
    {"ButtonExecute", &F::ButtonExecute, "FormMovingClosePos", 150, 184, 84, 28, "Caption=執行",
     "OnClick=ButtonExecuteClick"},
    {"ButtonCancel", &F::ButtonCancel, "FormMovingClosePos", 240, 184, 84, 28, "Caption=取消",
     "OnClick=ButtonCancelClick"},
};

// The format must hold exactly one %d, which is why the 64-bit count is cast to int. Text longer
// than 63 bytes would be cut off, not overrun.
std::string Lots(const char* format, std::int64_t lots)
{
    char text[64];
    std::snprintf(text, sizeof text, format, static_cast<int>(lots));
    return text;
}

} // namespace

TFormMovingClosePos::TFormMovingClosePos(TComponent* owner) : TForm(owner)
{
    SetName("FormMovingClosePos");
    TForm::SetCaption("移動平倉(出清)");
    setWindowFlags(Qt::Dialog);
    resize(334, 220);
    formbuilder::Build(this, "FormMovingClosePos", Rows,
                       formbuilder::Handlers(formbuilder::Handler("ButtonExecuteClick", &F::ButtonExecuteClick),
                                             formbuilder::Handler("ButtonCancelClick", &F::ButtonCancelClick)));
    LabelNoticeMsg->setWordWrap(true);
    // The order fixes the page numbers used in the rest of the form: 0 futures, 1 securities, 2
    // others.
    for (const char* caption : {"期貨", "證券", "其他"})
        PageReserve->AddPage(caption);
    // The tabs are hidden because the product decides the page, not the user; until ShowFor runs,
    // the "others" page is active.
    PageReserve->SetTabHeight(0);
    PageReserve->Tabs()->hide();
    PageReserve->SetActivePageIndex(2);
    LabelNoticeMsg->SetCaption("1.啟用【移動停損】策略執行平倉(出清)\n\r2.目前執行中的策略將會被刪除\n\r3."
                               "策略中使用的成本價格為策略啟動時的即時價");
    // Their red and green captions show only without the desktop theme.
    for (TRadioButton* b : {RBtnStockBuyQty, RBtnStockSellQty, RBtnLendBuyPrevQty, RBtnLendBuyTodayQty,
                            RBtnBorrowSellPrevQty, RBtnBorrowSellTodayQty})
        DisableWindowTheme(b);
    // Closing only hides the form, so the same object and its OnExecute serve the next request.
    OnClose = [](TCloseAction& action) { action = caHide; };
    OnDeactivate = [this] { FormDeactivate(); };
}

TFormMovingClosePos::~TFormMovingClosePos()
{
    // The handlers are cleared before the base class is torn down, so that closing or losing focus
    // during destruction cannot call back into this class.
    OnClose = nullptr;
    OnDeactivate = nullptr;
    if (FormMovingClosePos == this)
        FormMovingClosePos = nullptr;
}

void TFormMovingClosePos::CloseOwnedDialogs()
{
    // Before the first ShowFor there is no owner and so nothing to cancel.
    if (owner_)
        plat::CloseMessageBoxes(owner_, IDCANCEL);
}

void TFormMovingClosePos::ShowFor(HWND owner, const std::string& symbolCaption, const TFuturesPositionSummary& futures,
                                  const TStockPositionSummary& stock, char productClass, std::int32_t unit,
                                  int initialTicks)
{
    // A dialog shown for another window closes its own dialogs first.
    if (owner_)
        CloseOwnedDialogs();
    // The owner, the lot unit (a stock's board lot unless given) and the positions to close.
    owner_ = owner;
    // A given unit wins; otherwise class 'C' counts 1000 to the lot and the rest 1. The unit is at
    // least 1 in every case, which the divisions in PageReserveChange rely on.
    unit_ = unit > 0 ? unit : productClass == 'C' ? 1000 : 1;
    productClass_ = productClass;
    futures_ = futures;
    stock_ = stock;
    LabelSymbol->SetCaption(symbolCaption);
    // The moving distance in ticks, kept within the spinner's range.
    UpDownMovingTicks->SetPosition(std::clamp(initialTicks, UpDownMovingTicks->Min(), UpDownMovingTicks->Max()));
    // The edit box takes the position after clamping, not the requested number: with a range of 1
    // to 9999, a request for 0 shows 1.
    EditMovingTicks->SetText(std::to_string(UpDownMovingTicks->Position()));
    // Stocks clear out, futures and options close: the caption and the page of the product.
    Label1->SetCaption(productClass == 'C' ? "移動出清：" : "移動平倉：");
    // 'C' opens page 1, 'O' and 'T' open page 0, and any other class opens page 2, which has
    // nothing to choose.
    PageReserve->SetActivePageIndex(productClass == 'C' ? 1 : productClass == 'O' || productClass == 'T' ? 0 : 2);
    // The row of PageReserve binds no event, so the page is filled by this call. It has to follow
    // the assignments of unit_, futures_ and stock_, which it reads.
    PageReserveChange();
    Show();
}

// Rebuilds the active page from the stored summaries. Every button it handles is first reset and
// unchecked, so no choice survives from the previous request, and then a default is checked.
void TFormMovingClosePos::PageReserveChange()
{
    const int page = PageReserve->ActivePageIndex();
    TabFuture->SetVisible(page == 0);
    TabStock->SetVisible(page == 1);
    TabUnknown->SetVisible(page == 2);
    // Sets up one choice. The text goes to the label if there is one, as on the futures page, and
    // otherwise to the button itself.
    const auto show = [](TRadioButton* button, TLabel* label, const std::string& withLots, const std::string& none,
                         std::int64_t lots, bool shown) {
        (label ? static_cast<void>(label->SetCaption(shown ? withLots : none))
               : static_cast<void>(button->SetCaption(shown ? withLots : none)));
        // The Tag is how the lot count reaches ButtonExecuteClick. An unavailable choice gets 0,
        // which is refused there even if the button is somehow checked.
        button->SetTag(static_cast<std::intptr_t>(shown ? lots : 0));
        button->SetEnabled(shown);
        button->SetChecked(false);
    };
    if (page == 0) {
        const std::int32_t l = futures_.NetLong;
        const std::int32_t s = futures_.NetShort;
        show(RBtnRsvLong, LabelRsvLong, Lots("買 %d 口", l), "買 -- 口", l, l >= 1);
        show(RBtnRsvShort, LabelRsvShort, Lots("賣 %d 口", s), "賣 -- 口", s, s >= 1);
        // The short is set last: with both, it ends checked.
        if (l >= 1)
            RBtnRsvLong->SetChecked(true);
        if (s >= 1)
            RBtnRsvShort->SetChecked(true);
    } else if (page == 1) {
        // Quantities are turned into whole lots by integer division, so an odd remainder is not
        // offered: 2500 shares at 1000 a lot give 2 lots, and 999 give 0, which disables the
        // choice.
        const ladder::TClosableQuantities q = ladder::ClosableQuantities(stock_);
        const std::int64_t cash = q.CashNet / unit_;
        const std::int64_t marginPrev = q.MarginYesterday / unit_;
        const std::int64_t marginToday = q.MarginBought / unit_;
        const std::int64_t shortPrev = q.ShortYesterday / unit_;
        const std::int64_t shortToday = q.ShortSold / unit_;
        // The cash position is the one count that may be negative, hence the test for != 0 where
        // the others need at least 1. A net of -3000 shares is shown as -3 and kept as -3 in the
        // Tag.
        show(RBtnStockBuyQty, nullptr, Lots("買 %d 張", cash), "買 -- 張", cash, cash != 0);
        show(RBtnLendBuyPrevQty, nullptr, Lots("昨 %d 張", marginPrev), "昨 -- 張", marginPrev, marginPrev >= 1);
        show(RBtnLendBuyTodayQty, nullptr, Lots("買 %d 張", marginToday), "買 -- 張", marginToday, marginToday >= 1);
        show(RBtnBorrowSellPrevQty, nullptr, Lots("昨 %d 張", shortPrev), "昨 -- 張", shortPrev, shortPrev >= 1);
        show(RBtnBorrowSellTodayQty, nullptr, Lots("賣 %d 張", shortToday), "賣 -- 張", shortToday, shortToday >= 1);
        // The first choice that is available becomes the default, in the order cash, margin of
        // yesterday, margin of today, short of yesterday, short of today.
        for (TRadioButton* b :
             {RBtnStockBuyQty, RBtnLendBuyPrevQty, RBtnLendBuyTodayQty, RBtnBorrowSellPrevQty, RBtnBorrowSellTodayQty})
            if (b->Enabled()) {
                b->SetChecked(true);
                break;
            }
    }
}

void TFormMovingClosePos::Notice(const char* text)
{
    MessageBox(Handle(), text, "移動平倉(出清)", MB_OK);
}

// Checks the input, closes the dialog and passes the order on. lots stays 0 on each path that
// finds nothing to close, and that alone stops the call further down.
void TFormMovingClosePos::ButtonExecuteClick(TComponent*)
{
    int ticks = 0;
    // Text that is not a number is treated as 0 ticks, so it meets the same refusal as a zero or
    // negative distance.
    if (!TryStrToInt(EditMovingTicks->Text(), ticks))
        ticks = 0;
    char side = 0;
    std::int32_t lots = 0;
    char tradeType = 0;
    const int page = PageReserve->ActivePageIndex();
    if (ticks <= 0) {
        Notice("停損檔數設定錯誤!");
    } else if (page == 0) {
        // Closing a long means selling and closing a short means buying, so side is the opposite
        // of the position held.
        if (RBtnRsvLong->Checked() && RBtnRsvLong->Enabled()) {
            side = 'S';
            lots = static_cast<std::int32_t>(RBtnRsvLong->Tag());
        } else if (RBtnRsvShort->Checked() && RBtnRsvShort->Enabled()) {
            side = 'B';
            lots = static_cast<std::int32_t>(RBtnRsvShort->Tag());
        }
        if (lots > 0)
            tradeType = '9';
        else
            Notice("平倉口數設定錯誤!");
    } else if (page == 1) {
        const auto lotsOf = [](TRadioButton* b) { return static_cast<std::int32_t>(b->Tag()); };
        if (RBtnStockBuyQty->Checked()) {
            tradeType = '0';
            lots = lotsOf(RBtnStockBuyQty);
            // The sign of the cash count picks the side and is then removed: a Tag of 3 sells 3
            // lots, a Tag of -3 buys 3 lots.
            side = lots > 0 ? 'S' : 'B';
            lots = lots > 0 ? lots : -lots;
        } else if (RBtnLendBuyPrevQty->Checked()) {
            // In the margin and short rows '1' and '2' swap between yesterday and today depending
            // on the side: selling yesterday's margin sends '2', buying back yesterday's short
            // sends '1'. Side and trade type therefore have to be changed together.
            tradeType = '2';
            side = 'S';
            lots = lotsOf(RBtnLendBuyPrevQty);
        } else if (RBtnLendBuyTodayQty->Checked()) {
            tradeType = '1';
            side = 'S';
            lots = lotsOf(RBtnLendBuyTodayQty);
        } else if (RBtnBorrowSellPrevQty->Checked()) {
            tradeType = '1';
            side = 'B';
            lots = lotsOf(RBtnBorrowSellPrevQty);
        } else if (RBtnBorrowSellTodayQty->Checked()) {
            tradeType = '2';
            side = 'B';
            lots = lotsOf(RBtnBorrowSellTodayQty);
        }
        // Also reached when no button is checked, since lots then still holds its initial 0.
        if (lots <= 0)
            Notice("庫存數量設定錯誤!");
    }
    // The dialog is hidden after a refused input too. It closes before the ladder is called, so
    // the ladder's own windows do not appear behind it.
    Close();
    // The "others" page ends here without a notice, because it sets no lots. busy_ refuses a click
    // that arrives while an earlier call is still running.
    if (lots <= 0 || ticks <= 0 || busy_ || !OnExecute)
        return;
    // One execution at a time, released however the ladder's call ends.
    struct Release {
        TFormMovingClosePos* Form;
        ~Release()
        {
            Form->busy_ = false;
            Form->ButtonExecute->SetEnabled(true);
            Form->ButtonCancel->SetEnabled(true);
        }
    };
    // Everything the guard undoes is set before the guard is made, and nothing in between returns
    // early.
    busy_ = true;
    ButtonExecute->SetEnabled(false);
    ButtonCancel->SetEnabled(false);
    // Its destructor runs on a normal return and on an exception alike, so the buttons cannot stay
    // disabled.
    const Release release{this};
    // The copy keeps the running function alive should the call assign a new OnExecute.
    const TExecuteEvent execute = OnExecute;
    execute(ticks, side, lots, tradeType, productClass_);
}

void TFormMovingClosePos::ButtonCancelClick(TComponent*)
{
    Close();
}

void TFormMovingClosePos::FormDeactivate()
{
    // A message box of its own takes the focus without closing it.
    if (isVisible() && !busy_ && plat::OpenMessageBoxes().empty())
        Close();
}
