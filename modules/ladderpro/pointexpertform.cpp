/*
 * Runs one ladder window from construction to teardown. The constructor takes a free name, builds
 * the controls and wires the events; MDIChildCreate then makes the day log, the links and the
 * engine, and MDIChildDestroy releases them with the log last. Messages from outside enter through
 * WndProc, while clicks change members such as account_ or topMost_ and then update the controls
 * that depend on them. ReadState and WriteState carry the window's state for the ini file and for
 * the import and export streams alike, and ApplyState follows whenever a state has been read.
 */
#include "modules/ladderpro/pointexpertform.h"

#include "modules/ladderpro/formlogviewer.h"
#include "modules/ladderpro/laddermodule.h"
#include "modules/ladderpro/shared/ladderwindow.h"
#include "modules/ladderpro/shared/pointersymbol.h"
#include "modules/ladderpro/strategy/daylog.h"
#include "modules/ladderpro/strategy/flushsetting.h"
#include "modules/ladderpro/strategy/quoteflusher.h"

#include "common/contracts/framemessages.h"
#include "common/base/launchparams.h"
#include "common/base/routinelog.h"
#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/ticketkitinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/linkmessages.h"
#include "common/contracts/ordernotices.h"
#include "common/contracts/quotenotices.h"
#include "common/forms/formsymbolselector.h"
#include "common/forms/moduleframe.h"
#include "common/forms/synclist.h"
#include "common/forms/windowtheme.h"
#include "common/web/formbrowser.h"
#include "common/orders/orderacct.h"
#include "components/colorbutton.h"
#include "components/message.h"
#include "components/forms/formbuilder.h"
#include "platform/core/datetime.h"
#include "platform/core/debugoutput.h"
#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/meminifile.h"
#include "platform/core/messages.h"
#include "platform/core/stringlist.h"
#include "platform/core/streams.h"
#include "platform/core/sysutils.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/listbox.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/pagecontrol.h"
#include "platform/ui/panel.h"
#include "platform/ui/trackbar.h"
#include "platform/ui/updown.h"
#include "platform/core/timers.h"
#include "platform/ui/vkeys.h"

#include <QtGui/QAction>
#include <QtGui/QFont>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <cstdio>
#include <set>
#include <sys/stat.h>

namespace {

using TLadderControlRow =
    formbuilder::TControlRow<TPointExpertForm, TPanel, TCheckBox, TBitBtn, TColorButton, TRadioButton, TSpeedButton,
                             TLabel, TComboBox, TPageControl, TEdit, TUpDown, TGroupBox, TAdvColumnGrid, TTrackBar>;

using F = TPointExpertForm;
// The window's controls: name, member, parent, place and size, design properties, events.
const TLadderControlRow ControlRows[] = {
    {"PanelLeft", &F::PanelLeft, "PointExpertForm", 0, 0, 100, 690, "Align=alLeft\nBevelOuter=bvNone",
     "OnResize=PanelLeftResize"},
    {"CheckBoxTopMost", &F::CheckBoxTopMost, "PanelLeft", 4, 4, 92, 20, "Caption=最上層顯示",
     "OnClick=CheckBoxTopMostClick"},
    {"ButtonNotice", &F::ButtonNotice, "PanelLeft", 4, 28, 92, 26, "Caption=說明", "OnClick=ButtonNoticeClick"},
    {"ButtonSymbolSetup", &F::ButtonSymbolSetup, "PanelLeft", 4, 58, 92, 26, "Caption=商品設定\nBackColor=clSkyBlue",
     "OnClick=ButtonSymbolSetupClick"},
    {"PanelSymbolSetup", &F::PanelSymbolSetup, "PanelLeft", 4, 90, 92, 560, "BevelOuter=bvNone",
     "OnResize=PanelSymbolSetupResize"},
    {"PanelClient", &F::PanelClient, "PointExpertForm", 100, 0, 548, 690, "Align=alClient\nBevelOuter=bvNone", ""},
    {"PanelClientTop0", &F::PanelClientTop0, "PanelClient", 0, 0, 548, 28, "Align=alTop\nBevelOuter=bvNone", ""},
    {"RBtnStopStrategy", &F::RBtnStopStrategy, "PanelClientTop0", 4, 4, 90, 20,
     "Caption=搶價下單\nTag=0\nChecked=True\nFontColor=clBlue", "OnClick=StrategyRadioClick"},
    {"RBtnTouchPrice", &F::RBtnTouchPrice, "PanelClientTop0", 98, 4, 64, 20, "Caption=觸價\nTag=1",
     "OnClick=StrategyRadioClick"},
    {"RBtnOneCancelOther", &F::RBtnOneCancelOther, "PanelClientTop0", 166, 4, 64, 20, "Caption=OCO\nTag=2",
     "OnClick=StrategyRadioClick"},
    {"RBtnStopLimit", &F::RBtnStopLimit, "PanelClientTop0", 234, 4, 90, 20, "Caption=停損停利\nTag=3",
     "OnClick=StrategyRadioClick"},
    {"RBtnMovingStopLoss", &F::RBtnMovingStopLoss, "PanelClientTop0", 328, 4, 90, 20, "Caption=移動停損\nTag=4",
     "OnClick=StrategyRadioClick"},
    {"SBtnHelp1", &F::SBtnHelp1, "PanelClientTop0", 520, 3, 22, 22, "Caption=?\nHint=策略使用摘要說明",
     "OnClick=SBtnHelp1Click"},
    {"PanelClientTop1", &F::PanelClientTop1, "PanelClient", 0, 28, 548, 74, "Align=alTop\nBevelOuter=bvNone", ""},
    {"LabelAccount", &F::LabelAccount, "PanelClientTop1", 4, 6, 34, 18, "Caption=帳號", ""},
    {"ComboBoxAccount", &F::ComboBoxAccount, "PanelClientTop1", 40, 2, 300, 24, "Style=csDropDownList",
     "OnChange=ComboBoxAccountChange"},
    {"PageCommodity", &F::PageCommodity, "PanelClientTop1", 0, 28, 548, 46, "", "OnChange=PageCommodityChange"},
    {"TabFuture", &F::TabFuture, "PageCommodity", 0, 0, 548, 46, "BevelOuter=bvNone", ""},
    {"LabelSymbol", &F::LabelSymbol, "TabFuture", 4, 2, 150, 20, "Caption=商品名稱", ""},
    {"LabelProfit", &F::LabelProfit, "TabFuture", 4, 24, 34, 18, "Caption=損益", ""},
    {"LabelFloatProfit", &F::LabelFloatProfit, "TabFuture", 40, 24, 110, 18, "Caption=--", ""},
    {"LabelPos", &F::LabelPos, "TabFuture", 160, 2, 62, 18, "Caption=留倉口數", ""},
    {"LabelAvgPrice", &F::LabelAvgPrice, "TabFuture", 160, 24, 62, 18, "Caption=成本價格", ""},
    {"Label7", &F::Label7, "TabFuture", 226, 2, 16, 18, "Caption=多\nFontColor=clRed", ""},
    {"LabelLongPos", &F::LabelLongPos, "TabFuture", 244, 2, 60, 18, "Caption=--\nFontColor=clRed", ""},
    {"LabelLongAvgPrice", &F::LabelLongAvgPrice, "TabFuture", 244, 24, 60, 18, "Caption=--\nFontColor=clRed", ""},
    {"Label8", &F::Label8, "TabFuture", 310, 2, 16, 18, "Caption=空\nFontColor=clGreen", ""},
    {"LabelShortPos", &F::LabelShortPos, "TabFuture", 328, 2, 60, 18, "Caption=--\nFontColor=clGreen", ""},
    {"LabelShortAvgPrice", &F::LabelShortAvgPrice, "TabFuture", 328, 24, 60, 18, "Caption=--\nFontColor=clGreen", ""},
    {"ButtonClosePos", &F::ButtonClosePos, "TabFuture", 396, 2, 70, 40, "Caption=平倉", "OnClick=ButtonClosePosClick"},
    {"ButtonMovingClosePos", &F::ButtonMovingClosePos, "TabFuture", 470, 2, 74, 40, "Caption=移動平倉",
     "OnClick=ButtonMovingClosePosClick"},
    {"TabStock", &F::TabStock, "PageCommodity", 0, 0, 548, 46, "BevelOuter=bvNone\nVisible=False", ""},
    {"LabelStockInfo", &F::LabelStockInfo, "TabStock", 4, 24, 150, 18, "Caption=--", ""},
    {"LabelStock", &F::LabelStock, "TabStock", 160, 2, 56, 18, "Caption=部位 現", ""},
    {"LabelCashBuy", &F::LabelCashBuy, "TabStock", 218, 2, 50, 18, "Caption=--", ""},
    {"LabelLend", &F::LabelLend, "TabStock", 160, 24, 16, 18, "Caption=資", ""},
    {"LabelLendYesterday", &F::LabelLendYesterday, "TabStock", 178, 24, 44, 18, "Caption=--", ""},
    {"LabelLendToday", &F::LabelLendToday, "TabStock", 224, 24, 44, 18, "Caption=--", ""},
    {"LabelBorrow", &F::LabelBorrow, "TabStock", 272, 24, 16, 18, "Caption=券", ""},
    {"LabelBorrowYesterday", &F::LabelBorrowYesterday, "TabStock", 290, 24, 44, 18, "Caption=--", ""},
    {"LabelBorrowToday", &F::LabelBorrowToday, "TabStock", 336, 24, 44, 18, "Caption=--", ""},
    {"SBtnHelp", &F::SBtnHelp, "TabStock", 372, 2, 22, 22, "Caption=?\nHint=出清數量公式", "OnClick=SBtnHelpClick"},
    {"TabUnknown", &F::TabUnknown, "PageCommodity", 0, 0, 548, 46, "BevelOuter=bvNone\nVisible=False", ""},
    {"PanelClientTop2", &F::PanelClientTop2, "PanelClient", 0, 102, 548, 62, "Align=alTop\nBevelOuter=bvNone", ""},
    {"PageStradegy", &F::PageStradegy, "PanelClientTop2", 0, 0, 200, 62, "", "OnChange=PageStradegyChange"},
    {"TabLadderPad", &F::TabLadderPad, "PageStradegy", 0, 0, 200, 62, "BevelOuter=bvNone", ""},
    {"LabelStradegy", &F::LabelStradegy, "TabLadderPad", 4, 6, 100, 18, "Caption=快速下單", ""},
    {"ButtonHistoryLog", &F::ButtonHistoryLog, "TabLadderPad", 4, 30, 90, 26, "Caption=洗價紀錄",
     "OnClick=ButtonHistoryLogClick"},
    {"TabTouchPrice", &F::TabTouchPrice, "PageStradegy", 0, 0, 200, 62, "BevelOuter=bvNone\nVisible=False", ""},
    {"TabOneCancelOther", &F::TabOneCancelOther, "PageStradegy", 0, 0, 200, 62, "BevelOuter=bvNone\nVisible=False", ""},
    {"TabStopLimit", &F::TabStopLimit, "PageStradegy", 0, 0, 200, 62, "BevelOuter=bvNone\nVisible=False", ""},
    {"LabelStopLoss", &F::LabelStopLoss, "TabStopLimit", 104, 6, 34, 18, "Caption=停損", ""},
    {"EditStopLoss", &F::EditStopLoss, "TabStopLimit", 140, 4, 40, 22, "Text=5", ""},
    {"UpDownStopLoss", &F::UpDownStopLoss, "TabStopLimit", 180, 4, 16, 22,
     "Min=1\nMax=9999\nPosition=5\nAssociate=EditStopLoss", ""},
    {"LabelStopProfit", &F::LabelStopProfit, "TabStopLimit", 104, 34, 34, 18, "Caption=停利", ""},
    {"EditStopProfit", &F::EditStopProfit, "TabStopLimit", 140, 32, 40, 22, "Text=5", ""},
    {"UpDownStopProfit", &F::UpDownStopProfit, "TabStopLimit", 180, 32, 16, 22,
     "Min=1\nMax=9999\nPosition=5\nAssociate=EditStopProfit", ""},
    {"TabMovingStopLoss", &F::TabMovingStopLoss, "PageStradegy", 0, 0, 200, 62, "BevelOuter=bvNone\nVisible=False", ""},
    {"LabelMoveStopLoss", &F::LabelMoveStopLoss, "TabMovingStopLoss", 104, 6, 34, 18, "Caption=停損", ""},
    {"EditMoveStopLoss", &F::EditMoveStopLoss, "TabMovingStopLoss", 140, 4, 40, 22, "Text=5", ""},
    {"UpDownMoveStopLoss", &F::UpDownMoveStopLoss, "TabMovingStopLoss", 180, 4, 16, 22,
     "Min=1\nMax=9999\nPosition=5\nAssociate=EditMoveStopLoss", ""},
    {"GroupBoxOrderPriceType", &F::GroupBoxOrderPriceType, "PanelClientTop2", 204, 0, 340, 60,
     "Caption= 委託單送單價格 ", ""},
    {"RBtnMarketPrice", &F::RBtnMarketPrice, "GroupBoxOrderPriceType", 8, 18, 60, 18, "Caption=市價\nChecked=True",
     "OnClick=PriceTypeChangeClick"},
    {"RBtnMarketToPrice", &F::RBtnMarketToPrice, "GroupBoxOrderPriceType", 72, 18, 90, 18, "Caption=範圍市價",
     "OnClick=PriceTypeChangeClick"},
    {"RBtnLimitPrice", &F::RBtnLimitPrice, "GroupBoxOrderPriceType", 8, 38, 190, 18, "Caption=限價：以觸發價格偏移",
     "OnClick=PriceTypeChangeClick"},
    {"EditOffsetTicks", &F::EditOffsetTicks, "GroupBoxOrderPriceType", 200, 36, 40, 22, "Text=0",
     "OnChange=EditOffsetTicksChange"},
    {"UpDownOffsetTicks", &F::UpDownOffsetTicks, "GroupBoxOrderPriceType", 240, 36, 16, 22,
     "Min=0\nMax=9999\nPosition=0\nAssociate=EditOffsetTicks", ""},
    {"LabelOffsetTicks", &F::LabelOffsetTicks, "GroupBoxOrderPriceType", 260, 38, 20, 18, "Caption=檔", ""},
    {"PanelClientTop3", &F::PanelClientTop3, "PanelClient", 0, 164, 548, 92, "Align=alTop\nBevelOuter=bvNone", ""},
    {"OrderTypeFut", &F::OrderTypeFut, "PanelClientTop3", 2, 0, 170, 60, "Caption=倉別", ""},
    {"OrderTypeAuto", &F::OrderTypeAuto, "OrderTypeFut", 8, 18, 70, 18, "Caption=自動\nTag=0\nChecked=True",
     "OnClick=FutureOrderTypeChangeClick"},
    {"OrderTypeOpen", &F::OrderTypeOpen, "OrderTypeFut", 84, 18, 70, 18, "Caption=新倉\nTag=1",
     "OnClick=FutureOrderTypeChangeClick"},
    {"OrderTypeClose", &F::OrderTypeClose, "OrderTypeFut", 8, 38, 70, 18, "Caption=平倉\nTag=2",
     "OnClick=FutureOrderTypeChangeClick"},
    {"OrderTypeDayTrade", &F::OrderTypeDayTrade, "OrderTypeFut", 84, 38, 70, 18, "Caption=當沖\nTag=3",
     "OnClick=FutureOrderTypeChangeClick"},
    {"OrderTypeStk", &F::OrderTypeStk, "PanelClientTop3", 2, 0, 170, 60, "Caption=交易種類\nVisible=False", ""},
    {"OrderTypeStock", &F::OrderTypeStock, "OrderTypeStk", 8, 18, 70, 18, "Caption=現股\nTag=0\nChecked=True",
     "OnClick=StockOrderTypeChangeClick"},
    {"OrderTypeLend", &F::OrderTypeLend, "OrderTypeStk", 84, 18, 70, 18, "Caption=融資\nTag=1",
     "OnClick=StockOrderTypeChangeClick"},
    {"OrderTypeBorrow", &F::OrderTypeBorrow, "OrderTypeStk", 8, 38, 70, 18, "Caption=融券\nTag=2",
     "OnClick=StockOrderTypeChangeClick"},
    {"OrderTypeDayTradeSell", &F::OrderTypeDayTradeSell, "OrderTypeStk", 84, 38, 76, 18, "Caption=現沖賣\nTag=3",
     "OnClick=StockOrderTypeChangeClick"},
    {"OrderTerm", &F::OrderTerm, "PanelClientTop3", 176, 0, 200, 60, "Caption=委託買(賣)下單條件", ""},
    {"OrderTermROD", &F::OrderTermROD, "OrderTerm", 8, 24, 56, 18, "Caption=ROD\nTag=0\nChecked=True",
     "OnClick=OrderTermChangeClick"},
    {"OrderTermIOC", &F::OrderTermIOC, "OrderTerm", 66, 24, 52, 18, "Caption=IOC\nTag=1",
     "OnClick=OrderTermChangeClick"},
    {"OrderTermFOK", &F::OrderTermFOK, "OrderTerm", 120, 24, 52, 18, "Caption=FOK\nTag=2",
     "OnClick=OrderTermChangeClick"},
    {"SBtnHelp2", &F::SBtnHelp2, "OrderTerm", 174, 22, 22, 22, "Caption=?", "OnClick=SBtnHelp2Click"},
    {"LabelOrderQty", &F::LabelOrderQty, "PanelClientTop3", 384, 8, 34, 18, "Caption=口數", ""},
    {"EditOrderQty", &F::EditOrderQty, "PanelClientTop3", 420, 6, 60, 22, "Text=1", "OnKeyDown=EditOrderQtyKeyDown"},
    {"UpDownOrderQty", &F::UpDownOrderQty, "PanelClientTop3", 480, 6, 16, 22,
     "Min=1\nMax=9999\nPosition=1\nAssociate=EditOrderQty", ""},
    {"PanelQtySelector", &F::PanelQtySelector, "PanelClientTop3", 0, 64, 548, 28, "Align=alBottom\nBevelOuter=bvNone",
     "OnResize=PanelQtySelectorResize"},
    {"ButtonOrderQtySetup", &F::ButtonOrderQtySetup, "PanelQtySelector", 0, 1, 48, 25, "Caption=設定",
     "OnClick=ButtonOrderQtySetupClick"},
    {"PanelQtySetup", &F::PanelQtySetup, "PanelClient", 0, 0, 214, 64, "BevelOuter=bvRaised\nVisible=False", ""},
    {"TrackBarQtySetup", &F::TrackBarQtySetup, "PanelQtySetup", 4, 4, 206, 26, "", "OnChange=TrackBarQtySetupChange"},
    {"EditQtySetup", &F::EditQtySetup, "PanelQtySetup", 4, 36, 48, 22, "Text=1", "OnChange=EditQtySetupChange"},
    {"UpDownQtySetup", &F::UpDownQtySetup, "PanelQtySetup", 52, 36, 16, 22,
     "Min=1\nMax=100\nPosition=1\nAssociate=EditQtySetup", ""},
    {"ButtonQtyClear", &F::ButtonQtyClear, "PanelQtySetup", 74, 34, 64, 26, "Caption=清除",
     "OnClick=ButtonQtyClearClick"},
    {"ButtonQtyClose", &F::ButtonQtyClose, "PanelQtySetup", 142, 34, 64, 26, "Caption=關閉",
     "OnClick=ButtonQtyCloseClick"},
    {"PanelClientTop4", &F::PanelClientTop4, "PanelClient", 0, 256, 548, 33, "Align=alTop\nBevelOuter=bvNone", ""},
    {"CBBtnMarketBuy", &F::CBBtnMarketBuy, "PanelClientTop4", 2, 3, 64, 27,
     "Caption=市買\nBackColor=clRed\nHoverColor=clRed\nForeColor=clBtnFace", "OnClick=CBBtnMarketBuyClick"},
    {"ButtonDelBuyOrder", &F::ButtonDelBuyOrder, "PanelClientTop4", 68, 3, 64, 27, "Caption=買刪",
     "OnClick=ButtonDelBuyOrderClick"},
    {"ButtonDelAllOrder", &F::ButtonDelAllOrder, "PanelClientTop4", 134, 3, 64, 27, "Caption=全刪",
     "OnClick=ButtonDelAllOrderClick"},
    {"ButtonDelSellOrder", &F::ButtonDelSellOrder, "PanelClientTop4", 200, 3, 64, 27, "Caption=賣刪",
     "OnClick=ButtonDelSellOrderClick"},
    {"CBBtnMarketSell", &F::CBBtnMarketSell, "PanelClientTop4", 266, 3, 64, 27,
     "Caption=市賣\nBackColor=clGreen\nHoverColor=clGreen\nForeColor=clBtnFace", "OnClick=CBBtnMarketSellClick"},
    {"ButtonDelStrategyBuy", &F::ButtonDelStrategyBuy, "PanelClientTop4", 334, 3, 70, 27, "Caption=策略買刪",
     "OnClick=ButtonDelStrategyBuyClick"},
    {"ButtonDelStrategyAll", &F::ButtonDelStrategyAll, "PanelClientTop4", 406, 3, 70, 27, "Caption=策略全刪",
     "OnClick=ButtonDelStrategyAllClick"},
    {"ButtonDelStrategySell", &F::ButtonDelStrategySell, "PanelClientTop4", 478, 3, 68, 27, "Caption=策略賣刪",
     "OnClick=ButtonDelStrategySellClick"},
    {"StatusBar", &F::StatusBar, "PanelClient", 0, 668, 548, 22, "Align=alBottom\nBevelOuter=bvLowered", ""},
    {"StatusPanel0", &F::StatusPanel0, "StatusBar", 2, 2, 60, 18, "Caption=0", ""},
    {"StatusPanel1", &F::StatusPanel1, "StatusBar", 64, 2, 340, 18, "", ""},
    {"StatusPanel2", &F::StatusPanel2, "StatusBar", 406, 2, 140, 18, "Caption=版本", ""},
    {"PanelClientBottom", &F::PanelClientBottom, "PanelClient", 0, 640, 548, 28, "Align=alBottom\nBevelOuter=bvNone",
     ""},
    {"LabelQuoteTime", &F::LabelQuoteTime, "PanelClientBottom", 4, 6, 70, 18, "Caption=09:00:00", ""},
    {"ButtonRecallLastPrice", &F::ButtonRecallLastPrice, "PanelClientBottom", 80, 2, 30, 24,
     "Caption=╪\nHint=召回成交價", "OnClick=ButtonRecallLastPriceClick"},
    {"CheckBoxLastPriceInView", &F::CheckBoxLastPriceInView, "PanelClientBottom", 120, 4, 110, 20,
     "Caption=成交價置中\nChecked=True", "OnClick=CheckBoxLastPriceInViewClick"},
    {"CheckBoxShowMatchQty", &F::CheckBoxShowMatchQty, "PanelClientBottom", 236, 4, 110, 20,
     "Caption=顯示成交量\nChecked=True", "OnClick=CheckBoxShowMatchQtyClick"},
    {"GridQuote", &F::GridQuote, "PanelClient", 0, 289, 548, 351, "Align=alClient", ""},
};

// The index is the strategy mode, which is also the Tag of the radio button and the page number in
// PageStradegy. Mode 3, for example, is "停損停利" in each of them, so a new mode has to be added at
// the same place everywhere.
constexpr const char* kModeNames[] = {"搶價下單", "觸價", "OCO", "停損停利", "移動停損"};

// The names live ladder windows go by, so that no two share a day log.
std::set<std::string>& LiveNames()
{
    // One set for the whole module, made at first use. A name enters in FreeComponentName and
    // leaves in the form's destructor.
    static std::set<std::string> names;
    return names;
}

std::string FreeComponentName()
{
    std::string name = "PointExpertForm";
    // The first window is "PointExpertForm", the second "PointExpertForm_1", the third
    // "PointExpertForm_2". A name freed by a closed window is taken again first, as the search
    // starts from the bottom each time.
    for (int i = 1; LiveNames().count(name); ++i)
        name = "PointExpertForm_" + std::to_string(i);
    LiveNames().insert(name);
    return name;
}

// The host's numbered folder, or the application root's when no host answers (a window made
// outside a host still keeps its files in the root, never in "/").
std::string Folder(int number)
{
    std::string folder = PlatformFolder(number);
    if (folder.empty())
        folder = plat::AppFolder(number);
    return IncludeTrailingPathDelimiter(folder);
}

std::string StateFileName()
{
    // The name holds nothing of the window, so all ladders share this file and the next one opened
    // starts from what was saved last.
    return Folder(3) + "LadderExpert.ini";
}

} // namespace

TPointExpertForm::TPointExpertForm(TComponent* owner) : TMDIChild(owner)
{
    ladderpro::Attach();
    // The name is reserved before anything uses it, because Name() later becomes part of the day
    // log's place and the key of its stored date. givenName_ keeps the reserved text for the
    // destructor.
    givenName_ = FreeComponentName();
    SetName(givenName_);
    TForm::SetCaption(kCaptionBase);
    resize(648, 720);
    setMinimumSize(648, 570);
    // The controls exist before any handler of the form is attached, so an event can rely on the
    // control pointers being set.
    BuildControls();
    // The panels follow the window; the shortcut and preset buttons follow their panels.
    OnResize = [this] { MDIChildResize(); };
    OnCreate = [this] { MDIChildCreate(); };
    OnDestroy = [this] { MDIChildDestroy(); };
    OnCloseQuery = [this](bool& canClose) { canClose = MDIChildCloseQuery(); };
    OnClose = [this](TCloseAction& action) {
        MDIChildClose();
        // The window is freed on closing, unlike a dialog that hides, so its state has to be saved
        // in the line before.
        action = caFree;
    };
    OnHandleChanged = [this](TComponent*, HWND oldHandle, HWND newHandle) {
        MDIChildHandleChanged(oldHandle, newHandle);
    };
    // The style is set last, so that whatever events the change raises already find their
    // handlers. An owner without an MDI client area leaves the ladder an ordinary window.
    if (TMDIChild::MDIClientOf(owner))
        SetFormStyle(fsMDIChild);
}

TPointExpertForm::~TPointExpertForm()
{
    // OnDestroy leads to the same method; destroyed_ makes the later of the two calls do nothing.
    MDIChildDestroy();
    // With these cleared, the base class destructor cannot call into a ladder whose own members
    // are already gone.
    OnCreate = nullptr;
    OnDestroy = nullptr;
    OnCloseQuery = nullptr;
    OnClose = nullptr;
    OnHandleChanged = nullptr;
    // The name is given back only after MDIChildDestroy has closed the log, so a new window cannot
    // get the same log file while it is still open. The reserved name is erased, not Name(), which
    // could have changed since.
    LiveNames().erase(givenName_);
}

void TPointExpertForm::BuildControls()
{
    using namespace formbuilder;
    // The texts given to Handler are the ones the event column of ControlRows uses, as in
    // "OnClick=ButtonNoticeClick"; a renamed method needs its text changed in both places.
    Build(this, "PointExpertForm", ControlRows,
          Handlers(Handler("CheckBoxTopMostClick", &F::CheckBoxTopMostClick),
                   Handler("ButtonSymbolSetupClick", &F::ButtonSymbolSetupClick),
                   Handler("StrategyRadioClick", &F::StrategyRadioClick),
                   Handler("ComboBoxAccountChange", &F::ComboBoxAccountChange),
                   Handler("PageCommodityChange", &F::PageCommodityChange),
                   Handler("PageStradegyChange", &F::PageStradegyChange),
                   Handler("ButtonHistoryLogClick", &F::ButtonHistoryLogClick),
                   Handler("EditOrderQtyKeyDown", &F::EditOrderQtyKeyDown),
                   Handler("CheckBoxLastPriceInViewClick", &F::CheckBoxLastPriceInViewClick),
                   Handler("CheckBoxShowMatchQtyClick", &F::CheckBoxShowMatchQtyClick),
                   Handler("ButtonRecallLastPriceClick", &F::ButtonRecallLastPriceClick),
                   Handler("ButtonNoticeClick", &F::ButtonNoticeClick), Handler("SBtnHelp1Click", &F::SBtnHelp1Click),
                   Handler("SBtnHelpClick", &F::SBtnHelpClick), Handler("SBtnHelp2Click", &F::SBtnHelp2Click),
                   Handler("ButtonDelBuyOrderClick", &F::ButtonDelBuyOrderClick),
                   Handler("ButtonDelSellOrderClick", &F::ButtonDelSellOrderClick),
                   Handler("ButtonDelAllOrderClick", &F::ButtonDelAllOrderClick),
                   Handler("CBBtnMarketBuyClick", &F::CBBtnMarketBuyClick),
                   Handler("CBBtnMarketSellClick", &F::CBBtnMarketSellClick),
                   Handler("StockOrderTypeChangeClick", &F::StockOrderTypeChangeClick),
                   Handler("FutureOrderTypeChangeClick", &F::FutureOrderTypeChangeClick),
                   Handler("OrderTermChangeClick", &F::OrderTermChangeClick),
                   Handler("PriceTypeChangeClick", &F::PriceTypeChangeClick),
                   Handler("EditOffsetTicksChange", &F::EditOffsetTicksChange),
                   Handler("ButtonClosePosClick", &F::ButtonClosePosClick),
                   Handler("ButtonMovingClosePosClick", &F::ButtonMovingClosePosClick),
                   Handler("ButtonDelStrategyBuyClick", &F::ButtonDelStrategyBuyClick),
                   Handler("ButtonDelStrategySellClick", &F::ButtonDelStrategySellClick),
                   Handler("ButtonDelStrategyAllClick", &F::ButtonDelStrategyAllClick),
                   Handler("ButtonOrderQtySetupClick", &F::ButtonOrderQtySetupClick),
                   Handler("TrackBarQtySetupChange", &F::TrackBarQtySetupChange),
                   Handler("EditQtySetupChange", &F::EditQtySetupChange),
                   Handler("ButtonQtyClearClick", &F::ButtonQtyClearClick),
                   Handler("ButtonQtyCloseClick", &F::ButtonQtyCloseClick),
                   Handler("PanelLeftResize", &F::PanelLeftResize),
                   Handler("PanelSymbolSetupResize", &F::PanelSymbolSetupResize),
                   Handler("PanelQtySelectorResize", &F::PanelQtySelectorResize)));
    // The same range as the spinner UpDownQtySetup next to it, 1 to 100, so that the two can show
    // the same quantity.
    TrackBarQtySetup->SetMin(1);
    TrackBarQtySetup->SetMax(100);
    // The editor's focus leaving it stores the presets.
    QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // Moving from the edit box to the clear button stays inside the panel and does nothing
        // here. A focus that goes nowhere, as when the application loses it, counts as leaving.
        if (old && PanelQtySetup->isAncestorOf(old) && !(now && PanelQtySetup->isAncestorOf(now)))
            PanelQtySetupExit();
    });
    PopupMenuNotice = new QMenu(this);
    PopupMenuNotice->setObjectName("PopupMenuNotice");
    const std::pair<const char*, void (TPointExpertForm::*)()> notices[] = {
        {"使用說明", &F::MUserGuideClick},
        {"免責聲明", &F::MDisclaimerClick},
        {"風險預告", &F::MRiskNoticeClick},
        {"特別註記", &F::MAnnotationClick},
    };
    for (const auto& [caption, handler] : notices) {
        QAction* item = PopupMenuNotice->addAction(QString::fromUtf8(caption));
        // The handler is captured under a new name because a structured binding could not be
        // captured directly before C++20. With this as the context object, Qt drops the connection
        // when the form goes.
        QObject::connect(item, &QAction::triggered, this, [this, handler = handler] { (this->*handler)(); });
    }
    // The help buttons only carry hints.
    PageCommodity->AddPage("期貨");
    PageCommodity->AddPage("證券");
    PageCommodity->AddPage("其他");
    // The tabs are hidden, as the page follows the product: 0 futures, 1 securities, 2 others.
    // PageCommodityChange depends on that order.
    PageCommodity->SetTabHeight(0);
    PageCommodity->Tabs()->hide();
    for (const char* caption : {"搶價", "觸價", "OCO", "停損停利", "移動停損"})
        PageStradegy->AddPage(caption);
    // These five pages stand in the order of the strategy modes, and their captions supply the
    // text of LabelStradegy.
    PageStradegy->SetTabHeight(0);
    PageStradegy->Tabs()->hide();
    // The preset and shortcut buttons exist from here on; their panels' sizes make them.
    buttonListsReady_ = true;
    // Called by hand once, since the size events raised while the controls were being built came
    // before the flag was set.
    PanelLeftResize();
    PanelSymbolSetupResize();
    PanelQtySelectorResize();
    SetupGrid();
}

// Makes everything the window needs at run time. The order matters: the log comes before the
// engine that writes to it, the settings before the controls that show them, and the mode before
// the first drawing of the lists.
void TPointExpertForm::MDIChildCreate()
{
    // A window placed while a frame is set up is only being laid out: the day's first notice
    // waits for the window the view makes when the set-up is left.
    auto* owner = dynamic_cast<QObject*>(Owner());
    // In this case the stored date is left untouched too, so the next real window still finds that
    // the day is new.
    if (owner && owner->property(FM_SETUPHOSTPROPERTY).toBool())
        newDay_ = false;
    else
        CheckFirstOpenToday();
    log_ = std::make_unique<TLogFile>();
    // Opened before the links and the engine are made, so that anything they report from the start
    // has a log to go to.
    OpenDayLog();
    account_ = nullptr;
    accountKey_ = {};
    symbol_ = std::make_unique<TPointerSymbol>(true);
    bookKeep_ = std::make_unique<TBookKeepInterface>(this, moduleframe::ModuleApplication());
    ticketKit_ = std::make_unique<TTicketKitInterface>();
    sync_ = std::make_unique<TSyncCtrl>(this);
    // The handler stays bound to this form, which is why sync_ is released in MDIChildDestroy and
    // not left to the member destructors.
    sync_->OnSyncData = [this](TSyncItem* item) { AccountLinkReceived(item); };
    // The engine gets a plain pointer to the log. log_ must therefore outlive engine_, and the
    // object must not be replaced while the engine exists.
    engine_ = std::make_unique<TQuoteFlusher>(Handle(), log_.get());
    engine_->OnTrigger = [this](TFlushSetting& setting) { return StrategyTriggered(setting); };
    ocoHolder_ = std::make_unique<TFlushSetting>();
    // ComboBoxAccountChange resets these holders in place instead of making new ones, so their
    // addresses stay the same when the account changes.
    for (int i = 0; i < 8; ++i)
        movingCloseHolders_.push_back(std::make_unique<TFlushSetting>());
    hintPending_ = false;
    // Depends on newDay_, which was settled at the top of this method.
    annotationPending_ = newDay_;
    userScrolled_ = false;
    // Only the height is fixed at 720; the width the window already has is kept.
    resize(width(), 720);
    // Starts as the present place and size, because ApplyLaunchParams hands these four numbers to
    // setGeometry after loading the saved state.
    lastRect_[0] = x();
    lastRect_[1] = y();
    lastRect_[2] = width();
    lastRect_[3] = height();
    // Has to come before the next line, which reads lastPriceInView_, and before ShowQtySets, for
    // which qtyPresets_ has been read here.
    LoadModuleSettings();
    ButtonRecallLastPrice->SetEnabled(!lastPriceInView_);
    UpdateOrderPrompts();
    SetCaption(kCaptionBase);
    StatusPanel2->SetCaption(std::string("v") + kVersion);
    PageCommodity->SetActivePageIndex(0);
    // Called directly so that captions, hints and panels are set up even if page 0 was active
    // already.
    PageCommodityChange();
    PageStradegy->SetActivePageIndex(0);
    PageStradegyChange();
    PanelClientTop4->SetHeight(33);
    strategyMode_ = 0;
    // With no current button, a refused first change of strategy falls back to RBtnStopStrategy,
    // the one checked next.
    currentModeButton_ = nullptr;
    RBtnStopStrategy->SetChecked(true);
    ApplyStrategyMode(0);
    ShowQtySets();
    ShowSymbolButtons();
    ShowPositions();
    GridQuoteResize();
}

void TPointExpertForm::MDIChildDestroy()
{
    // The method is reached from OnDestroy and from the destructor, and a second pass would work
    // on released objects.
    if (destroyed_)
        return;
    // Set before the work starts, so that an event raised during the teardown cannot enter it
    // again.
    destroyed_ = true;
    // The host's shutdown frees the window without closing it: the state is written here then.
    if (!stateSaved_ && symbol_)
        SaveLastState();
    // The notices are closed while symbol_ and account_ are still there, since CloseNotices passes
    // both on.
    if (noticeHandle_)
        CloseNotices(noticeHandle_);
    // The form is taken off the list before the book-keeping link is released further down.
    if (bookKeep_)
        bookKeep_->RemoveFormPtr(this);
    ClearOrderRows();
    WriteLogLine("<視窗即將關閉，刪除洗價物件><刪除開始>");
    // The engine goes first among these objects and well ahead of log_, whose pointer it was
    // given. The lines written before and after frame the release in the day log.
    engine_.reset();
    sync_.reset();
    ticketKit_.reset();
    bookKeep_.reset();
    accounts_.clear();
    reserves_.clear();
    shortcutRecords_.clear();
    symbol_.reset();
    WriteLogLine("<視窗即將關閉，刪除洗價物件><刪除結束>");
    // The log is null when MDIChildCreate never ran; the resets above do nothing on null pointers,
    // so that case passes through.
    if (log_)
        log_->WriteLine("############################### 視窗關閉 ###############################\r\n");
    log_.reset();
}

void TPointExpertForm::MDIChildClose()
{
    SaveLastState();
    // Tells MDIChildDestroy that the state is already on disk, so that it is not written again
    // after the window has closed.
    stateSaved_ = true;
}

bool TPointExpertForm::MDIChildCloseQuery()
{
    // Without the engine, before MDIChildCreate or after the teardown, no strategy can be running
    // and the question is left out.
    if (!askBeforeClose_ || !engine_)
        return true;
    bool working = engine_->HasActive();
    // A stop entry counts only while it still has orders; null entries are skipped. One active
    // strategy or one such entry is enough to ask.
    for (const auto& stop : engine_->StopOrders())
        working = working || (stop && !stop->Orders.empty());
    if (!working)
        return true;
    const std::string text =
        "目前仍有執行中的策略或停損停利委託，關閉視窗將會清除策略並刪除其委託。\n請確認要關閉視窗嗎？";
    // Only OK lets the window close. Cancel, or closing the box, keeps the window and its
    // strategies.
    return MessageBox(Handle(), text.c_str(), captionBase_.c_str(), MB_OKCANCEL | MB_TOPMOST | MB_ICONWARNING) == IDOK;
}

void TPointExpertForm::MDIChildHandleChanged(HWND oldHandle, HWND newHandle)
{
    // The new handle is opened before the old one is closed. Both calls work on noticeHandle_, so
    // their order should not be swapped without checking what they do to it.
    OpenNotices(newHandle);
    CloseNotices(oldHandle);
    // The theme setting belongs to the window handle, so it is applied again after each change.
    for (TRadioButton* button :
         {RBtnStopStrategy, RBtnTouchPrice, RBtnOneCancelOther, RBtnStopLimit, RBtnMovingStopLoss})
        DisableWindowTheme(button);
}

LRESULT TPointExpertForm::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // A message handled here returns 0 and does not reach the base class; any other goes on to
    // TMDIChild.
    switch (msg) {
    case 1029:
        OnSettingsNotice(wParam, lParam);
        return 0;
    case WM_ORDERNOTICE:
        OnOrderNotice(wParam, lParam);
        return 0;
    case WM_QUOTEUPDATE:
        OnQuoteNotice(wParam, lParam);
        return 0;
    case WM_TIMER:
        // Only the ladder's own timer is taken; other timer ids belong to the base class and must
        // be passed on.
        if (wParam == kQtySetupTimer) {
            TimerQtySetupTimer();
            return 0;
        }
        return TMDIChild::WndProc(msg, wParam, lParam);
    case kTriggerRefusedNotice:
        Message("觸價條件達成，但委託送單失敗，請查看洗價紀錄。");
        return 0;
    case VNTR_SYNCLINK:
        // The message can arrive before MDIChildCreate or after MDIChildDestroy, when there is no
        // link object.
        if (sync_)
            sync_->ReceiveSync(reinterpret_cast<const TSyncNotice*>(lParam));
        return 0;
    default:
        return TMDIChild::WndProc(msg, wParam, lParam);
    }
}

// ---- settings --------------------------------------------------------------------------------

void TPointExpertForm::LoadModuleSettings()
{
    // This file comes from folder 2 and is only read here; the window's state uses the same file
    // name in folder 3.
    TMemIniFile ini(Folder(2) + "LadderExpert.ini");
    configVersion_ = ini.ReadString("System", "ConfigVersion", kDefaultConfigVersion);
    // A missing key counts as switched on for this and the three settings after it, whereas
    // freeStyle_ and futuresOnly_ default to off. Any value other than 0 means on.
    lastPriceInView_ = ini.ReadInteger("Property", "LastPriceInView", 1) != 0;
    showMatchQty_ = ini.ReadInteger("Property", "ShowMatchQty", 1) != 0;
    serialNumbers_ = ini.ReadInteger("Property", "SerialNumberEnabled", 1) != 0;
    accountLevelCheck_ = ini.ReadInteger("Property", "CheckAccountLevel", 1) != 0;
    freeStyle_ = ini.ReadInteger("Property", "GoFreeStyle", 0) != 0;
    // The key text is what existing files hold, so it must stay as it is. ButtonSymbolSetupClick
    // uses the flag negated.
    futuresOnly_ = ini.ReadInteger("Property", "SeeYouInHellFirst", 0) != 0;
    qtyPresets_ = ini.ReadString("UserCollection", "OrderQtySets", kDefaultQtySets);
}

void TPointExpertForm::LoadLastState()
{
    TMemIniFile ini(StateFileName());
    // Fills the members only. The controls follow when the caller runs ApplyState, as
    // ApplyLaunchParams does.
    ReadState(ini);
}

void TPointExpertForm::SaveLastState()
{
    // Opening the file reads its present content, so entries that WriteState does not touch are
    // kept when it is written back.
    TMemIniFile ini(StateFileName());
    WriteState(ini);
    // The writes stay in memory until this call; without it nothing reaches the disk.
    ini.UpdateFile();
}

std::string TPointExpertForm::DateFileName() const
{
    // One file holds both the date of the first opening and the log dates of the windows, kept
    // apart by section.
    return Folder(3) + "LadderExpert_LogFiledate.ini";
}

void TPointExpertForm::CheckFirstOpenToday()
{
    TMemIniFile ini(DateFileName());
    // A missing file or key gives 0, which differs from today's packed date and so counts as a new
    // day.
    firstOpenDate_ = ini.ReadInteger("LastOpenForm", "FileDate", 0);
    const std::int32_t today = PackedFileDate(Now());
    newDay_ = today != firstOpenDate_;
    if (newDay_) {
        firstOpenDate_ = today;
        // Written at once, not at closing, so that a second ladder opened the same day already
        // finds today's date.
        WriteFirstOpenDate();
    }
}

void TPointExpertForm::WriteFirstOpenDate()
{
    TMemIniFile ini(DateFileName());
    ini.WriteInteger("LastOpenForm", "FileDate", firstOpenDate_);
    ini.UpdateFile();
}

void TPointExpertForm::ReadLogDate(const std::string& login)
{
    TMemIniFile ini(DateFileName());
    // The section is the log-in and the key is the window's name, so each pair has a date of its
    // own. Without a log-in the section "LogFileDate" is used, and an unknown pair gives 0.
    logDate_ = ini.ReadInteger(login.empty() ? "LogFileDate" : login, Name(), 0);
}

void TPointExpertForm::WriteLogDate(const std::string& login)
{
    TMemIniFile ini(DateFileName());
    // Section and key have to be built exactly as in ReadLogDate, or the date will not be found
    // again.
    ini.WriteInteger(login.empty() ? "LogFileDate" : login, Name(), logDate_);
    ini.UpdateFile();
}

// ---- day log ---------------------------------------------------------------------------------

void TPointExpertForm::OpenDayLog()
{
    if (!log_)
        return;
    TDayLogPlace place;
    // This call fills two fields: the folder is returned and the log-in's name is written into
    // LoginId. The name stays empty when the log goes to the root folder.
    place.Folder = ladderpro::LogFolderForLogin(place.LoginId);
    place.FormName = Name();
    place.DateFile = DateFileName();
    place.Version = kVersion;
    // The time is read once and used for the file and for logDate_, so midnight falling between
    // two readings cannot give them different dates.
    const TDateTime now = Now();
    // The file is opened inside the existing TLogFile object, not in a new one, because the engine
    // keeps its address.
    OpenStrategyDayLog(*log_, place, now);
    logDate_ = PackedFileDate(now);
    // The log names the account: only its owner reads it.
    if (log_->IsOpen()) {
        ::chmod(log_->FileName().c_str(), 0600);
        Trace("day log " + log_->FileName());
    }
    // An open viewer learns of the file here, as it may be the first log of the day and change the
    // calendar.
    if (FormLogViewer)
        FormLogViewer->RefreshCalendar();
}

void TPointExpertForm::WriteLogLine(const std::string& text)
{
    // Callers need no check of their own; before the log exists and after it is released the line
    // is dropped.
    if (!log_)
        return;
    int h = 0, n = 0, s = 0, ms = 0;
    DecodeTime(Now(), h, n, s, ms);
    // Room for the ten characters of a stamp such as "<09:05:07>" and the final zero. The
    // milliseconds are decoded but not written.
    char stamp[16];
    std::snprintf(stamp, sizeof stamp, "<%02d:%02d:%02d>", h, n, s);
    log_->WriteLine(std::string(stamp) + text);
}

std::string TPointExpertForm::LogFileNameOnly() const
{
    // Without the folder, because the viewer compares this text with the bare names the calendar
    // lists, and SetCaption reads the log number from it.
    return log_ ? ExtractFileName(log_->FileName()) : std::string();
}

// ---- notices ---------------------------------------------------------------------------------

void TPointExpertForm::OpenNotices(HWND handle)
{
    // noticeHandle_ is handed over together with the new handle and is the value MDIChildDestroy
    // later tests, so notices should be opened and closed through this pair of methods only.
    ladder::OpenLadderNotices(noticeHandle_, handle, symbol_.get(), account_, true);
}

void TPointExpertForm::CloseNotices(HWND handle)
{
    ladder::CloseLadderNotices(noticeHandle_, handle, symbol_.get(), account_, true);
}

void TPointExpertForm::GoSleep()
{
    // Stops the notices but keeps the window, its engine and its log; WakeUp opens them again for
    // the handle the window has then.
    CloseNotices(Handle());
}

void TPointExpertForm::WakeUp()
{
    OpenNotices(Handle());
}

// ---- caption ---------------------------------------------------------------------------------

std::string TPointExpertForm::ModeName(int mode) const
{
    // Modes run from 0 to 4; a number outside gives an empty name and does not read past the
    // table.
    return mode >= 0 && mode < 5 ? kModeNames[mode] : "";
}

void TPointExpertForm::SetCaption(const std::string& base)
{
    // The plain base is stored, without the mode and log number added below, so later calls with
    // captionBase_ do not pile them up. Such a call passes the member itself, and assigning it to
    // itself changes nothing.
    captionBase_ = base;
    std::string caption = base + " : " + ModeName(strategyMode_);
    // The log number appears once a viewer exists. A log whose name holds "PointExpertForm_1" is
    // shown as number 2, which matches the tab in the viewer.
    if (FormLogViewer)
        caption += " (" + ButtonHistoryLog->Caption() + " 檔案編號：" +
            ladderpro::LogFileNumber(LogFileNameOnly(), "PointExpertForm") + ")";
    TForm::SetCaption(caption);
    // The caption and the columns, for those who follow the terminal's trace.
    Trace("caption " + caption + " columns " + std::to_string(GridQuote ? GridQuote->ColCount() : 0));
}

void TPointExpertForm::Trace(const std::string& text) const
{
    OutputDebugString(("[TPointExpertForm] " + Name() + " " + text).c_str());
}

// ---- accounts --------------------------------------------------------------------------------

void TPointExpertForm::ComboBoxAccountChange(TComponent* sender)
{
    // A null sender marks a change that came through the account link. It skips the question to
    // the user, and it skips the broadcast at the end, so linked windows do not send the same
    // change back and forth.
    const bool byUser = sender != nullptr;
    if (byUser && !ConfirmClearStrategies()) {
        // The combo box already shows the refused choice, so the entry of the account still in use
        // is looked up and selected again.
        for (int i = 0; i < ComboBoxAccount->ItemCount(); ++i)
            if (account_ && ComboBoxAccount->ItemObject(i) == account_)
                ComboBoxAccount->SetItemIndex(i);
        return;
    }
    auto* chosen = static_cast<records::AccountRecord*>(ComboBoxAccount->SelectedObject());
    if (chosen != account_) {
        // The old account is released while account_ still points to it; after the next line it
        // could no longer be named.
        ladder::FollowAccountReserves(account_, false);
        account_ = chosen;
        if (account_) {
            TOrderAcct acct(account_);
            accountKey_ = acct.GetAccountKey();
            ladder::FollowAccountReserves(account_, true);
            // The order link may not offer this function, in which case the request is left out
            // and the change goes on.
            if (brokerlink::RequestReserve)
                brokerlink::RequestReserve(account_, false);
            WriteLogLine("<切換帳號><" + ComboBoxAccount->Text() + ">");
        }
        if (engine_) {
            // Strategies and stop orders were set for the previous account and must not go on to
            // trade on the new one. The holders are emptied after the engine has dropped its
            // entries.
            engine_->ClearSettings();
            engine_->ClearStopOrders();
        }
        if (ocoHolder_)
            ocoHolder_->Reset();
        for (auto& holder : movingCloseHolders_)
            holder->Reset();
    }
    // The old account's figures are blanked before ReloadPositions, so that they do not stand
    // under the new account's name if it has no positions to show.
    for (TLabel* label : {LabelLongPos, LabelShortPos, LabelLongAvgPrice, LabelShortAvgPrice, LabelFloatProfit})
        label->SetCaption("--");
    ResetPending();
    RebuildOrderRows();
    ReloadPositions();
    if (byUser)
        ladder::BroadcastAccount(sync_.get(), account_);
}

void TPointExpertForm::AccountLinkReceived(TSyncItem* item)
{
    // Nothing happens if the linked account is not in this window's list, and the current one
    // stays. The null sender marks the change as not made by the user.
    if (ladder::ChooseAccountItem(ComboBoxAccount, ladder::LinkedAccount(item)))
        ComboBoxAccountChange(nullptr);
}

// ---- pages -----------------------------------------------------------------------------------

void TPointExpertForm::PageCommodityChange()
{
    // Everything below follows from this number: 1 selects the stock wording and panels, 0 those
    // for futures, and any other value leaves captions empty and hides both order type groups.
    const int page = PageCommodity->ActivePageIndex();
    TabFuture->SetVisible(page == 0);
    TabStock->SetVisible(page == 1);
    TabUnknown->SetVisible(page == 2);
    static const char* kTermS =
        "    委託條件說明：\n    \n    ROD：當日盤有效\n    IOC：立刻成交,否則取消\n    FOK：全部成交,否則取消    \n";
    static const char* kTermF =
        "    委託條件說明：\n    \n    ROD：當日盤有效\n    IOC：立刻成交,否則取消\n    FOK：全部成交,否則取消\n    "
        "市價策略：一律用 IOC 條件委託\n    限價策略：一律用 ROD 條件委託    \n";
    const bool stock = page == 1;
    const bool future = page == 0;
    ButtonClosePos->SetCaption(stock ? "出清" : future ? "平倉" : "");
    ButtonMovingClosePos->SetCaption(stock ? "移動出清" : future ? "移動平倉" : "");
    RBtnMarketPrice->SetCaption(stock || future ? "市價" : "");
    LabelOrderQty->SetCaption(stock ? "張數" : future ? "口數" : "");
    // The futures text has two more lines than the stock text, about the order conditions that go
    // with market and limit strategies.
    SBtnHelp2->SetHint(stock ? kTermS : future ? kTermF : "委託條件說明");
    OrderTypeStk->SetVisible(stock);
    OrderTypeFut->SetVisible(future);
    OrderTerm->SetVisible(stock || future);
    RBtnMarketToPrice->SetVisible(!stock);
    CBBtnMarketBuy->setToolTip(QString::fromStdString(MarketButtonHint('B')));
    CBBtnMarketSell->setToolTip(QString::fromStdString(MarketButtonHint('S')));
    // One symbol label and one pair of close buttons serve all three pages, so they are moved to
    // the active one instead of being kept three times.
    TPanel* active = stock ? TabStock : future ? TabFuture : TabUnknown;
    // The symbol and the close buttons move onto the page; the strategy decides which button shows.
    LabelSymbol->setParent(active);
    // Qt hides a widget when its parent changes, so the label has to be shown again.
    LabelSymbol->show();
    ButtonClosePos->SetParent(active);
    ButtonMovingClosePos->SetParent(active);
    // Puts the label beneath the other controls of the page, so that it cannot cover them where
    // they overlap.
    LabelSymbol->lower();
    // isHidden is true only for a control that was itself hidden, whereas isVisible is also false
    // while the window is not yet on screen. If the hidden price type was the chosen one, the
    // choice moves to market price, or to limit price if market is disabled.
    if (RBtnMarketToPrice->isHidden() && RBtnMarketToPrice->Checked()) {
        if (RBtnMarketPrice->isEnabled())
            RBtnMarketPrice->SetChecked(true);
        else
            RBtnLimitPrice->SetChecked(true);
    }
}

void TPointExpertForm::PageCommodityResize()
{
    // The text ends where the position label begins: with the designed places 4 and 160 the width
    // is 160 - 4 = 156.
    LabelStockInfo->SetWidth(LabelStock->Left() - LabelStockInfo->Left());
}

void TPointExpertForm::PageStradegyChange()
{
    const int page = PageStradegy->ActivePageIndex();
    // The array stands in the order of the strategy modes, since the page number indexes it.
    TPanel* pages[] = {TabLadderPad, TabTouchPrice, TabOneCancelOther, TabStopLimit, TabMovingStopLoss};
    for (int i = 0; i < 5; ++i)
        pages[i]->SetVisible(i == page);
    // A page outside 0 to 4, such as -1 for none, leaves all five panels hidden and must not index
    // the array below.
    if (page < 0 || page > 4)
        return;
    LabelStradegy->SetCaption(PageStradegy->PageCaption(page));
    // The label and the log button exist once and move along with the page. As with any change of
    // parent in Qt, they need a show afterwards.
    for (QWidget* moved : {static_cast<QWidget*>(LabelStradegy), static_cast<QWidget*>(ButtonHistoryLog)}) {
        moved->setParent(pages[page]);
        moved->show();
    }
}

// ---- buttons ---------------------------------------------------------------------------------

namespace {
// A plain function, because the selector takes a function pointer and a context. The context must
// be the ladder passed in ButtonSymbolSetupClick, as the cast does not check it.
void ApplySymbolsToLadder(void* context, const std::vector<records::TQuoteSymbolRecord*>& symbols)
{
    static_cast<TPointExpertForm*>(context)->OnSymbolsChosen(symbols);
}
} // namespace

void TPointExpertForm::ButtonSymbolSetupClick()
{
    symbolselector::ShowSymbolSelector(this, shortcutRecords_, !futuresOnly_, &ApplySymbolsToLadder, this);
}

void TPointExpertForm::ButtonHistoryLogClick(TComponent*)
{
    // The viewer belongs to the module and not to this ladder, so it stays open when the ladder
    // closes. It clears the global pointer when it is destroyed, and the next click then makes a
    // new one.
    if (!FormLogViewer)
        FormLogViewer = new TFormLogViewer(moduleframe::ModuleApplication());
    FormLogViewer->OpenLog(this, captionBase_, LogFileNameOnly());
    // A ladder kept on top would otherwise cover the viewer it has just opened.
    if (topMost_)
        ladder::SetTopMostWindow(FormLogViewer);
    // Set again because the viewer exists only now, and with it the caption gains the log number.
    SetCaption(captionBase_);
}

void TPointExpertForm::StrategyRadioClick(TComponent* sender)
{
    // Checking a button from code may raise the same event; the flag keeps that from being taken
    // as a new choice by the user.
    if (settingFromCode_)
        return;
    auto* button = dynamic_cast<TRadioButton*>(sender);
    if (!button)
        return;
    // The Tag is the mode, 0 to 4. SetStrategyMode may refuse it, and then the button the user
    // clicked must not remain checked.
    if (!SetStrategyMode(button->Tag())) {
        // Refused: the current mode's button stays checked.
        settingFromCode_ = true;
        (currentModeButton_ ? currentModeButton_ : RBtnStopStrategy)->SetChecked(true);
        settingFromCode_ = false;
    }
}

void TPointExpertForm::CheckBoxTopMostClick(TComponent*)
{
    // The member is kept beside the checkbox because windows opened later, such as the viewer and
    // the help pages, take the same setting from it.
    topMost_ = CheckBoxTopMost->Checked();
    if (topMost_)
        ladder::SetTopMostWindow(this);
    else
        ladder::ClearTopMostWindow(this);
}

void TPointExpertForm::CheckBoxLastPriceInViewClick(TComponent*)
{
    lastPriceInView_ = CheckBoxLastPriceInView->Checked();
    // Recalling the last price is for a ladder that does not follow it.
    ButtonRecallLastPrice->SetEnabled(!lastPriceInView_);
    // Switching on moves the view at once; switching off leaves the ladder where it stands until
    // something else redraws it.
    if (lastPriceInView_)
        FillLadder();
}

void TPointExpertForm::CheckBoxShowMatchQtyClick(TComponent*)
{
    showMatchQty_ = CheckBoxShowMatchQty->Checked();
    FillLadder();
}

void TPointExpertForm::ButtonRecallLastPriceClick(TComponent*)
{
    // Both the stored centre and the mark that the user has scrolled are dropped before the
    // redraw, so neither holds the ladder at its old place. Without a symbol there is no centre to
    // drop.
    if (symbol_)
        symbol_->CenterPrice = "--";
    userScrolled_ = false;
    FillLadder();
}

void TPointExpertForm::ButtonNoticeClick(TComponent*)
{
    // The menu opens at the lower left corner of the button, in screen coordinates. popup returns
    // at once, so the ladder keeps running while the menu is open.
    PopupMenuNotice->popup(ButtonNotice->mapToGlobal(QPoint(0, ButtonNotice->height())));
}

void TPointExpertForm::ShowHelp(int page)
{
    // No browser may come back, so the pointer is checked before the window is raised above a
    // ladder that stays on top.
    helppages::TFormBrowser* browser = helppages::ShowHelpPage(this, page);
    if (browser && topMost_)
        ladder::SetTopMostWindow(browser);
}

void TPointExpertForm::SBtnHelp1Click(TComponent*)
{
    const int page = PageCommodity->ActivePageIndex();
    // Futures open help page 4, stocks page 5, and any other product page 0.
    ShowHelp(page == 0 ? 4 : page == 1 ? 5 : 0);
}

// Setting key to 0 drops Return; every other key passes on unchanged.
void TPointExpertForm::EditOrderQtyKeyDown(TComponent*, WORD& key, TShiftState)
{
    // Only digits and editing keys reach the quantity.
    if (key == VK_RETURN)
        key = 0;
}

// ---- module frame ----------------------------------------------------------------------------

void TPointExpertForm::ApplyLaunchParams(TStrings* list, const char*)
{
    // The present base is the fallback, so a launch list without a name leaves the caption as it
    // is.
    SetCaption(GetParamText(CL_NAME_INDEX, list, captionBase_));
    LoadLastState();
    // The rectangle is applied after LoadLastState, which may have replaced the values set in
    // MDIChildCreate, and before show, so the window does not appear in one place and jump to
    // another.
    setGeometry(lastRect_[0], lastRect_[1], lastRect_[2], lastRect_[3]);
    show();
    // Comes last, when the window is shown and has its final size.
    ApplyState();
}

void TPointExpertForm::ImportParam(TStream* params)
{
    // Reading is followed by ApplyState in the same step. The place and size are not set from
    // here, unlike in ApplyLaunchParams, so the host keeps control of where the window stands.
    ladder::ImportWindowState(params, [this](TMemIniFile& ini) {
        ReadState(ini);
        ApplyState();
    });
}

void TPointExpertForm::ExportParam(TStream* params)
{
    // Uses the same WriteState as the state file, so a value added there and in ReadState is
    // carried by both. The state file itself is not written.
    ladder::ExportWindowState(params, [this](TMemIniFile& ini) { WriteState(ini); });
}

void TPointExpertForm::ShortCutEvent(TWMKey* key, bool* handled)
{
    // The host leaves the key to the edit box; the flag says whether the box handles keys itself.
    ladder::LeaveKeyToEditBox(this, key, handled);
}
