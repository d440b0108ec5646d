// The alert-order form's one-time set-up (InitLayout): the futures layout, the fixed choice lists
// of the product panels from the code tables filtered by the order configuration, the order
// set-up values, the places of panels, tabs and buttons, the colours and the account lists.
#include "modules/triggerpad/orderalertform.h"
#include "modules/triggerpad/alertoptionpanel.h"
#include "modules/tradepad/shared/stocktab.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/triggerpad/alerthints.h"
#include "modules/triggerpad/alertinput.h"
#include "modules/triggerpad/alertaccounts.h"
#include "modules/tradepad/shared/orderpanels.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/forms/synclist.h"
#include "common/options/optstrategy.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "components/controls/pages.h"
#include "platform/core/debugoutput.h"
#include "platform/ui/buttons.h"
#include "platform/ui/colors.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/updown.h"
#include "platform/ui/wincontrol.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <variant>

namespace {

// Tables end with a row whose code is empty; an entry shows the name and carries its row.
const TOpenCloseRow ComplexKindTable[] = {{" ", "一般單式"}, {"1", "價格價差"}, {"2", "時間價差"}, {"3", "跨式組合"},
                                          {"4", "勒式組合"}, {"5", "逆轉轉換"}, {"", ""}};
const TOpenCloseRow StockSessionTable[] = {{"C", "普通"}, {"F", "定盤"}, {"", ""}};
const TOpenCloseRow FuturesKindTable[] = {{" ", "一般單式"}, {"2", "時間價差"}, {"", ""}};
const TOpenCloseRow FuturesPositionTable[] = {{"0", "新倉"}, {"1", "平倉"}, {"9", "自動"}, {"Y", "當沖"}, {"", ""}};
const TOpenCloseRow FuturesConditionTable[] = {
    {"ROD", "ROD當盤有效"}, {"IOC", "IOC立刻成交否則取消"}, {"FOK", "FOK全部成交否則取消"}, {"", ""}};
const TOpenCloseRow OptionPositionTable[] = {{"0", "新倉"}, {"1", "平倉"}, {"9", "自動"}, {"", ""}};

// Complex option kind code → the option strategy numbers of its legs.
const std::map<std::int32_t, std::vector<std::int32_t>> LegRuleTable = {
    {1, {7, 8, 9, 10}}, {2, {13, 14, 15, 16}}, {3, {5, 6}}, {4, {5, 6}}, {5, {11, 12}}};

// Order set-up items read here and the field that holds an item's enabled flag.
constexpr BYTE ItemQuantities = 1;
constexpr BYTE ItemLinkedWindows = 6;
constexpr BYTE ItemFirstContract = 8;
constexpr BYTE FieldEnabled = 4;

void* RowObject(const TOpenCloseRow* row)
{
    return const_cast<TOpenCloseRow*>(row);
}

void FillFromTable(TComboBox* combo, const TOpenCloseRow* table, const std::function<bool(int row)>& allowed)
{
    combo->Clear();
    for (int i = 0; table[i].Code[0] != '\0'; ++i)
        if (!allowed || allowed(i))
            combo->AddItem(table[i].Name, RowObject(&table[i]));
}

// The row named by the configuration when it is listed, else the first entry.
void SelectNamedRow(TComboBox* combo, const TOpenCloseRow* row)
{
    const int index = row ? combo->IndexOf(row->Name) : -1;
    if (index >= 0)
        combo->SetItemIndex(index);
    else if (combo->ItemCount() > 0)
        combo->SetItemIndex(0);
}

bool IsSet(const TSetupValue& value)
{
    if (const bool* b = std::get_if<bool>(&value))
        return *b;
    if (const std::int32_t* i = std::get_if<std::int32_t>(&value))
        return *i != 0;
    if (const double* d = std::get_if<double>(&value))
        return *d != 0;
    if (const std::string* s = std::get_if<std::string>(&value))
        return !s->empty() && *s != "0";
    return false;
}

// A set-up text that is a whole number, or fallback.
int NumberOr(const std::string& text, int fallback)
{
    if (text.empty())
        return fallback;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    return end && *end == '\0' ? static_cast<int>(value) : fallback;
}

void PlaceRightOf(QWidget* moved, QWidget* anchor)
{
    moved->move(anchor->x() + anchor->width(), moved->y());
}

} // namespace

void TOrderAlertForm::ChooseFuturesLayout()
{
    const std::int32_t mode = CfgCover ? CfgCover->GetFutPanelShowMode() : 0;
    if (FutLayoutB()) {
        FutPanel = PanelFutureB;
        FutPositionCombo = ComboBox104B;
        FutConditionCombo = ComboBox101B;
        FutQtyEdit = Edit101B;
        FutPriceEdit = Edit102B;
        FutUpDown = UpDown101B;
        FutRefPriceButton = SBtnRefPriceFB;
        FutBuyButton = KVSpeedButton7B;
        FutSellButton = KVSpeedButton8B;
    } else {
        FutPanel = PanelFutureA;
        FutPositionCombo = ComboBox104A;
        FutConditionCombo = ComboBox101A;
        FutQtyEdit = Edit101A;
        FutPriceEdit = Edit102A;
        FutUpDown = UpDown101A;
        FutRefPriceButton = SBtnRefPriceFA;
        FutBuyButton = KVSpeedButton7A;
        FutSellButton = KVSpeedButton8A;
    }
    if (mode == 1) {
        PanelFutureA->SetVisible(false);
        SpeedButton1->SetVisible(false);
        // Panel B without its list button: the quantity and price move up to the month list.
        Label22->move(SpeedButton1->x() + SpeedButton1->width(), Label22->y());
        Label21->move(Label22->x() - Label21->width(), Label21->y());
        PlaceRightOf(Edit101B, Label22);
        PlaceRightOf(Edit102B, Label21);
        PlaceRightOf(UpDown101B, Edit101B);
        PlaceRightOf(SBtnRefPriceFB, Edit102B);
    } else if (mode == 2) {
        PanelFutureA->SetVisible(false);
        SpeedButton1->SetVisible(true);
    } else {
        PanelFutureB->SetVisible(false);
        SpeedButton1->SetVisible(false);
    }
}

void TOrderAlertForm::ReadSetupValues()
{
    SetupFlags.AcceptLinkedSymbols =
        BookKeepLink && IsSet(BookKeepLink->GetOrderSetupData(ItemLinkedWindows, FieldEnabled));
    SetupFlags.ReverseSide = BookKeepLink && BookKeepLink->GetOrderSetupValues(ItemLinkedWindows, "C") != "0";
    SetupFlags.FirstContract = BookKeepLink && IsSet(BookKeepLink->GetOrderSetupData(ItemFirstContract, FieldEnabled));
}

void TOrderAlertForm::ApplyQuantityLimits()
{
    const std::string futures = BookKeepLink ? BookKeepLink->GetOrderSetupValues(ItemQuantities, "T") : std::string();
    const std::string options = BookKeepLink ? BookKeepLink->GetOrderSetupValues(ItemQuantities, "O") : std::string();
    const int futuresMax = NumberOr(futures, CfgCover ? CfgCover->GetFMaxSize() : 9999);
    const int optionsMax = NumberOr(options, CfgCover ? CfgCover->GetOMaxSize() : 9999);
    UpDown101A->SetMax(futuresMax);
    UpDown101B->SetMax(futuresMax);
    UpDown501->SetMax(optionsMax);
    UpDown201->SetMax(optionsMax);
}

void TOrderAlertForm::PlaceAccountCombo()
{
    if (!CfgCover || !CfgCover->GetAccountCmptPlacement())
        return;
    const int top = ComboBoxAccount->y();
    ComboBoxAccount->move(ComboBoxAccount->x(), PageControl1->y());
    PageControl1->move(PageControl1->x(), top);
}

void TOrderAlertForm::InitLayout()
{
    // Room for the four price buttons, as the order form makes it: without it the price edit,
    // its table button and its unit run past the stock panel's edge.
    if (CfgCover && CfgCover->GetCeilFloorButton())
        PanelStock->SetWidth(PanelStock->Width() + 4 * SpeedButton5->Width());
    // The owner of the run-time controls, and whether the form runs on its own or embedded.
    RunTimeOwner = std::make_unique<TComponent>();
    ChildStatus = deskapi::GetMDIChildStatus ? (deskapi::GetMDIChildStatus(this) & 0xFFFF) : 0;
    NotEmbedded = ChildStatus != 4;
    // The spare list and the set-up symbol start empty.
    SpareCombo->Clear();
    SetupOrdSym = std::make_unique<TOrdSym>();
    // The futures layout, and every side and product choice back to its first.
    ChooseFuturesLayout();
    FStockPanel->Side = FFuturesPanel->Side = FOptionPanel->Side = ProductChoice = SessionChoice = 0;
    // The tabs move into the order panel, in front of the panel they replace.
    Panel3->SetParent(PanelOrder);
    PageControl1->setParent(PanelOrder);
    PageControl1->move(Panel5->x() + PageControl1->x(), Panel5->y() + PageControl1->y());
    PageControl1->raise();
    PageControl1->show();
    Panel3->SetVisible(false);
    // The four price buttons know their place by their tag; the first radio choice is on.
    SpeedButton16->SetTag(0);
    SpeedButton17->SetTag(1);
    SpeedButton18->SetTag(2);
    SpeedButton19->SetTag(3);
    RadioButton9->SetChecked(true);
    RadioButton10->SetChecked(false);
    // The complex lists start empty and the colour hooks go on.
    ComboBox501->Clear();
    ComboBox504->Clear();
    FHints->AttachColorHooks();
    // The complex kinds by the strategy family names, the general kind first.
    {
        TOptStrategy strategy(0);
        const int count = TOptStrategy::kFamilyNameCount;
        for (int n = 1; n < count; ++n) {
            const std::string name = strategy.GetSubName(n);
            if (n == count - 1) {
                ComboBox501->InsertItem(0, name, nullptr);
                continue;
            }
            for (int i = 0; ComplexKindTable[i].Code[0] != '\0'; ++i)
                if (name == ComplexKindTable[i].Name) {
                    ComboBox501->AddItem(name, RowObject(&ComplexKindTable[i]));
                    break;
                }
        }
        if (ComboBox501->ItemCount() > 0)
            ComboBox501->SetItemIndex(0);
        for (int i = 0; i < ComboBox501->ItemCount(); ++i) {
            const auto* row = static_cast<const TOpenCloseRow*>(ComboBox501->ItemObject(i));
            if (!row)
                continue;
            const int kind = std::atoi(row->Code);
            const auto rule = LegRuleTable.find(kind);
            if (rule != LegRuleTable.end())
                FOptionPanel->StrategyTypes[kind] = rule->second;
        }
        ComplexPanel()->KindChanged(ComboBox501);
    }
    // The stock sessions and trade types.
    FillFromTable(ComboBox002, StockSessionTable, nullptr);
    ComboBox002->SetItemIndex(0);
    FStockPanel->ComboBox002Change(ComboBox002);
    FStockPanel->FillStockTradeTypes(FStockPanel->SessionAccountPair());
    // The futures kinds of the chosen layout, its lists empty and its price cleared.
    TComboBox* kinds = FutLayoutB() ? ComboBox105B : ComboBox105;
    kinds->Clear();
    if (FutLayoutB()) {
        ComboBox102B->Clear();
        ComboBox103->Clear();
    } else {
        ComboBox102->Clear();
    }
    FillFromTable(kinds, FuturesKindTable, [this](int row) { return CfgCover->TestFutCommodityMode(row); });
    if (kinds->ItemCount() > 0)
        kinds->SetItemIndex(0);
    if (ComboBox107B->ItemCount() > 0)
        ComboBox107B->SetItemIndex(0);
    FutPriceEdit->SetText(std::string());
    // The option lists and the option price start empty.
    for (TComboBox* combo : {ComboBox200, ComboBox212, ComboBox213, ComboBox500, ComboBox203, ComboBox302})
        combo->Clear();
    Edit303->SetText(std::string());
    // The futures position kinds and order conditions the set-up allows.
    FillFromTable(FutPositionCombo, FuturesPositionTable, [this](int row) { return CfgCover->TestFutStoreType(row); });
    SelectNamedRow(FutPositionCombo, CfgCover->GetDefaultFutStoreType());
    FillFromTable(FutConditionCombo, FuturesConditionTable,
                  [this](int row) { return CfgCover->TestFutOrdConditionMode(row); });
    if (FutConditionCombo->ItemCount() > 0)
        FutConditionCombo->SetItemIndex(0);
    // The option position kinds, shown only where the set-up asks for them.
    const bool positions = CfgCover->GetShowOCTPO();
    ComboBox202->SetVisible(positions);
    ComboBox502->SetVisible(positions);
    const auto optionRows = [this](int row) { return CfgCover->TestOptStoreType(row); };
    FillFromTable(ComboBox202, OptionPositionTable, optionRows);
    FillFromTable(ComboBox502, OptionPositionTable, optionRows);
    SelectNamedRow(ComboBox202, CfgCover->GetDefaultOptStoreType());
    if (ComboBox201->ItemCount() > 0)
        ComboBox201->SetItemIndex(0);
    SelectNamedRow(ComboBox502, CfgCover->GetDefaultOptCxStoreType());
    if (ComboBox599->ItemCount() > 0)
        ComboBox599->SetItemIndex(0);
    // The option products, the set-up values and the colours.
    FillOptionProducts();
    FillComplexOptionProducts();
    Edit202->SetText(std::string());
    Edit201->SetText(std::string());
    ReadSetupValues();
    FHints->Colors.Load();
    // A form on its own follows the linked windows.
    if (NotEmbedded) {
        SyncCtrl = std::make_unique<TSyncCtrl>(this);
        SyncCtrl->OnSyncData = [this](TSyncItem* item) { FInput->ReceiveLinkItem(item); };
    }
    // No remembered option product; each tab tagged with its market.
    FOptionPanel->RememberedOptionProduct.clear();
    FOptionPanel->SavedMonth = false;
    TabSheet1->SetTag(0);
    TabSheet2->SetTag(2);
    TabSheet3->SetTag(3);
    TabSheet4->SetTag(4);
    TabSheet7->SetTag(6);
    Panel5->update();
    ComboBoxAccount->update();
    PlaceAccountCombo();
    // The key handlers.
    FInput->InstallKeyHandlers();
    // Tab stops of the foreign lists, the hidden tab, the complex choice and the symbol list buttons.
    const bool tabStops = !CfgCover->GetIsIntFutTraderRoomVer();
    for (TComboBox* combo : {ComboBox304, ComboBox305, ComboBox306})
        combo->setFocusPolicy(tabStops ? Qt::StrongFocus : Qt::ClickFocus);
    TabSheet4->SetTabVisible(false);
    const bool complex = CfgCover->GetOptShowDoubleMode();
    RadioButtonComplex->SetVisible(complex);
    PanelOptComplex->SetVisible(complex);
    orderpanels::ShowSymbolListButtons(*CfgCover, {KVSpeedButton10, KVSpeedButton9, KVSpeedButton20, KVSpeedButton15});
    // The tabs-on-top style: the tabs and the account list go into a strip above the order panel.
    if (CfgCover->GetTradePadUIStyle() == 1) {
        const int height = PageControl1->height() + 8;
        Panel5->SetParent(this);
        Panel5->SetAlign(alTop);
        Panel5->setGeometry(0, PanelTop->y() + PanelTop->height(), width(), height);
        resize(width(), this->height() + height);
        PanelOrder->move(0, Panel5->y() + Panel5->height());
        PageControl1->setParent(Panel5);
        PageControl1->setGeometry(0, 4, PageControl1->width() + 40, PageControl1->height());
        PageControl1->show();
        Panel5->SetColor(clBtnFace);
        for (int i = 0; i < PageControl1->PageCount(); ++i) {
            TCustomTabSheetes* page = PageControl1->Pages(i);
            const std::intptr_t tag = page->Tag();
            const std::string pad = tag == 0 || tag == 2 ? "  " : tag == 3 ? " " : "";
            page->SetCaption(pad + page->Caption() + pad);
        }
        ComboBoxAccount->SetParent(Panel5);
        ComboBoxAccount->move(PageControl1->x() + PageControl1->width(), PageControl1->y());
        ComboBoxAccount->show();
        Edit1->SetParent(Panel5);
        Edit1->move(ComboBoxAccount->pos());
        Panel3->move(0, Panel3->y());
        Panel5->show();
    }
    // Every product panel beside the side panel, and the clear button.
    const int left = Panel3->x() + Panel3->width();
    for (TPanel* panel : {PanelIntFut, PanelFutureA, PanelFutureB, PanelOption, PanelOptComplex, PanelStock})
        panel->move(left, 0);
    PlaceClearButton();
    // The hint line: the lower one only embedded with hint type 3, the panel before it goes otherwise.
    if (CfgCover->GetHintType() == 3 && ChildStatus == 4) {
        HintLabel = LabelRiskControlB;
        LabelRiskControlA->SetVisible(false);
    } else {
        StopLostBefPanel->SetVisible(false);
        PanelOrder->resize(PanelOrder->width(), PanelOrder->height() - StopLostBefPanel->height());
        resize(width(), height() - StopLostBefPanel->height());
        HintLabel = LabelRiskControlA;
    }
    // The quantity limits and the alert notices.
    ApplyQuantityLimits();
    const bool notice = CfgCover->GetShowAlertNotice();
    LabelNotice1->SetVisible(notice);
    LabelNotice2->SetVisible(notice);
    // The accounts and the chosen tab's panel.
    SetTag(-1);
    FAccounts->RefreshAccounts();
    FTabPages->ShowPagePanel();
    // The client height from the panels that show.
    int client = PanelTop->height() + 55;
    if (!PanelAccountGroup->isHidden())
        client += PanelAccountGroup->height();
    if (!StopLostBefPanel->isHidden())
        client += StopLostBefPanel->height() + 2;
    if (CfgCover->GetTradePadUIStyle() == 1)
        client += Panel5->height();
    resize(width(), client);
    // The aligned strips follow the form's final size before it is first shown.
    plat::AlignChildren(this);
}
