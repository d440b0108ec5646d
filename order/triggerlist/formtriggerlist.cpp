#include "order/triggerlist/formtriggerlist.h"

#include "order/triggerlist/triggerlistlibrary.h"
#include "order/triggerlist/triggersettings.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderconfiginterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/ticketkitinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/orderconfig.h"
#include "common/contracts/ordernotices.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderform.h"
#include "common/quotes/symbol.h"
#include "common/records/codepagetext.h"
#include "common/records/quoterecords.h"
#include "common/records/ticketrequests.h"
#include "components/forms/formbuilder.h"

#include "platform/core/textcodec.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "platform/ui/screen.h"
#include "platform/ui/updown.h"
#include "platform/ui/vkeys.h"

#include <QtCore/QPointer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

TFormTriggerList* FormTriggerList = nullptr;

namespace {

using TTriggerControlRow = formbuilder::TControlRow<TFormTriggerList, TLabel, TComboBox, TRadioButton, TPanel, TBitBtn,
                                                    TEdit, TUpDown, TSpeedButton>;

// The top band holds the account and the choice between defining and removing the alert order;
// the four product panels lie on top of each other in the sky-blue product area.
const TTriggerControlRow ControlRows[] = {
    {"Label1", &TFormTriggerList::Label1, "FormTriggerList", 8, 8, 64, 18, "Caption=帳號選擇:", ""},
    {"ComboBox1", &TFormTriggerList::ComboBox1, "FormTriggerList", 72, 4, 330, 22, "Style=csDropDownList",
     "OnChange=ComboBox1Change"},
    {"RadioButton1", &TFormTriggerList::RadioButton1, "FormTriggerList", 420, 6, 84, 18,
     "Caption=確認下單\nChecked=True", ""},
    {"RadioButton2", &TFormTriggerList::RadioButton2, "FormTriggerList", 510, 6, 84, 18, "Caption=取消下單",
     "OnMouseDown=RadioButton2MouseDown\nOnClick=RadioButton2Click"},
    {"LabelNotice1", &TFormTriggerList::LabelNotice1, "FormTriggerList", 8, 32, 430, 18,
     "Caption=量價條件觸價機制易受網路品質影響，不能保證下單絕無風險，\nFontColor=clRed", ""},
    {"LabelNotice2", &TFormTriggerList::LabelNotice2, "FormTriggerList", 438, 32, 270, 18,
     "Caption=請客戶於委託前評估可承擔之風險。\nFontColor=clRed", ""},
    {"PanelMain", &TFormTriggerList::PanelMain, "FormTriggerList", 0, 55, 717, 53, "BevelOuter=bvNone\nColor=clSkyBlue",
     ""},
    {"PanelIntFut", &TFormTriggerList::PanelIntFut, "PanelMain", 0, 0, 621, 53, "BevelOuter=bvNone\nEnabled=False", ""},
    {"PanelOption", &TFormTriggerList::PanelOption, "PanelMain", 0, 0, 621, 53, "BevelOuter=bvNone\nEnabled=False", ""},
    {"PanelFuture", &TFormTriggerList::PanelFuture, "PanelMain", 0, 0, 621, 53, "BevelOuter=bvNone\nEnabled=False", ""},
    {"PanelStock", &TFormTriggerList::PanelStock, "PanelMain", 0, 0, 621, 53, "BevelOuter=bvNone\nEnabled=False", ""},
    {"BitBtn1", &TFormTriggerList::BitBtn1, "PanelMain", 630, 12, 78, 30, "Caption=OK", "OnClick=BitBtn1Click"},

    {"ComboBox002", &TFormTriggerList::ComboBox002, "PanelStock", 4, 4, 58, 22, "Style=csDropDownList",
     "OnChange=ComboBox002Change\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox001", &TFormTriggerList::ComboBox001, "PanelStock", 64, 4, 46, 22, "Style=csDropDownList",
     "OnChange=ComboBox001Change\nOnDblClick=ComboBox001DblClick\nOnExit=BuySellCorrect\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox003", &TFormTriggerList::ComboBox003, "PanelStock", 112, 4, 58, 22, "Style=csDropDownList",
     "OnChange=ComboBox003Change\nOnKeyDown=TopPanelKeyDown"},
    {"Label16", &TFormTriggerList::Label16, "PanelStock", 174, 8, 28, 18, "Caption=股票", ""},
    {"ComboBox004", &TFormTriggerList::ComboBox004, "PanelStock", 202, 4, 150, 22, "",
     "OnChange=ComboBox004Change\nOnExit=ComboBox004Exit\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox005", &TFormTriggerList::ComboBox005, "PanelStock", 354, 4, 54, 22,
     "Style=csDropDownList\nItems=ROD|IOC|FOK", "OnKeyDown=TopPanelKeyDown"},
    {"Label17", &TFormTriggerList::Label17, "PanelStock", 412, 8, 28, 18, "Caption=數量", ""},
    {"Edit001", &TFormTriggerList::Edit001, "PanelStock", 440, 4, 44, 22, "",
     "OnClick=Edit001Click\nOnKeyDown=TopPanelKeyDown"},
    {"UpDown1", &TFormTriggerList::UpDown1, "PanelStock", 484, 4, 16, 22, "Min=1\nMax=999\nAssociate=Edit001", ""},
    {"Edit002", &TFormTriggerList::Edit002, "PanelStock", 504, 4, 70, 22, "Tag=0", "OnKeyDown=TopPanelKeyDown"},
    {"SpeedButton2", &TFormTriggerList::SpeedButton2, "PanelStock", 574, 4, 18, 22, "Caption=▼\nHint=參考價\nTag=0",
     "OnClick=SpeedButton2Click"},
    {"Label18", &TFormTriggerList::Label18, "PanelStock", 596, 8, 20, 18, "Caption=元", ""},
    {"LabelRiskControl", &TFormTriggerList::LabelRiskControl, "PanelStock", 4, 32, 612, 18, "Caption=風控:", ""},

    {"Label101", &TFormTriggerList::Label101, "PanelFuture", 4, 8, 30, 18, "Caption=商品", ""},
    {"ComboBox102", &TFormTriggerList::ComboBox102, "PanelFuture", 36, 4, 170, 22, "",
     "OnChange=ComboBox102Change\nOnExit=ComboBox102Exit\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox101", &TFormTriggerList::ComboBox101, "PanelFuture", 210, 4, 46, 22, "Style=csDropDownList",
     "OnChange=ComboBox101Change\nOnDblClick=ComboBox101DblClick\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox104", &TFormTriggerList::ComboBox104, "PanelFuture", 260, 4, 64, 22, "Style=csDropDownList",
     "OnKeyDown=TopPanelKeyDown"},
    {"ComboBox103", &TFormTriggerList::ComboBox103, "PanelFuture", 328, 4, 176, 22, "Style=csOwnerDrawFixed",
     "OnDrawItem=ComboBox103DrawItem\nOnKeyDown=TopPanelKeyDown"},
    {"Label102", &TFormTriggerList::Label102, "PanelFuture", 4, 32, 30, 18, "Caption=口數", ""},
    {"Edit101", &TFormTriggerList::Edit101, "PanelFuture", 36, 28, 50, 22, "",
     "OnClick=Edit101Click\nOnKeyDown=TopPanelKeyDown"},
    {"UpDown101", &TFormTriggerList::UpDown101, "PanelFuture", 86, 28, 16, 22, "Min=1\nMax=9999\nAssociate=Edit101",
     ""},
    {"Label103", &TFormTriggerList::Label103, "PanelFuture", 110, 32, 30, 18, "Caption=價位", ""},
    {"Edit102", &TFormTriggerList::Edit102, "PanelFuture", 142, 28, 90, 22, "Tag=1",
     "OnChange=Edit102Change\nOnKeyDown=TopPanelKeyDown"},
    {"SBtnRefPriceF", &TFormTriggerList::SBtnRefPriceF, "PanelFuture", 232, 28, 18, 22, "Caption=▼\nHint=參考價\nTag=1",
     "OnClick=SBtnRefPriceFClick"},

    {"Label201", &TFormTriggerList::Label201, "PanelOption", 4, 8, 30, 18, "Caption=商品", ""},
    {"ComboBox200", &TFormTriggerList::ComboBox200, "PanelOption", 36, 4, 100, 22, "Style=csDropDownList", ""},
    {"ComboBox201", &TFormTriggerList::ComboBox201, "PanelOption", 140, 4, 80, 22, "Style=csDropDownList", ""},
    {"ComboBox211", &TFormTriggerList::ComboBox211, "PanelOption", 224, 4, 46, 22, "Style=csDropDownList",
     "OnChange=ComboBox211Change"},
    {"ComboBox212", &TFormTriggerList::ComboBox212, "PanelOption", 274, 4, 82, 22, "Style=csDropDownList", ""},
    {"ComboBox213", &TFormTriggerList::ComboBox213, "PanelOption", 360, 4, 70, 22, "Style=csDropDownList", ""},
    {"ComboBox214", &TFormTriggerList::ComboBox214, "PanelOption", 434, 4, 58, 22, "Style=csDropDownList", ""},
    {"ComboBox202", &TFormTriggerList::ComboBox202, "PanelOption", 496, 4, 64, 22, "Style=csDropDownList", ""},
    {"Label202", &TFormTriggerList::Label202, "PanelOption", 4, 32, 30, 18, "Caption=口 數", ""},
    {"Edit201", &TFormTriggerList::Edit201, "PanelOption", 36, 28, 50, 22, "", ""},
    {"UpDown201", &TFormTriggerList::UpDown201, "PanelOption", 86, 28, 16, 22, "Min=1\nMax=9999\nAssociate=Edit201",
     ""},
    {"Label203", &TFormTriggerList::Label203, "PanelOption", 110, 32, 30, 18, "Caption=價 位", ""},
    {"Edit202", &TFormTriggerList::Edit202, "PanelOption", 142, 28, 90, 22, "Tag=2",
     "OnChange=Edit202Change\nOnKeyDown=TopPanelKeyDown"},
    {"SBtnRefPriceO", &TFormTriggerList::SBtnRefPriceO, "PanelOption", 232, 28, 18, 22, "Caption=▼\nHint=參考價\nTag=2",
     "OnClick=SBtnRefPriceOClick"},
    {"ComboBox203", &TFormTriggerList::ComboBox203, "PanelOption", 256, 28, 176, 22, "Style=csOwnerDrawFixed",
     "OnDrawItem=ComboBox203DrawItem\nOnKeyDown=ComboBox203KeyPress"},
    {"PanelOptionMultiple", &TFormTriggerList::PanelOptionMultiple, "PanelOption", 436, 28, 180, 22,
     "BevelOuter=bvNone\nVisible=False", ""},
    {"ComboBox221", &TFormTriggerList::ComboBox221, "PanelOptionMultiple", 0, 0, 44, 22, "Style=csDropDownList", ""},
    {"ComboBox222", &TFormTriggerList::ComboBox222, "PanelOptionMultiple", 46, 0, 44, 22, "Style=csDropDownList", ""},
    {"ComboBox223", &TFormTriggerList::ComboBox223, "PanelOptionMultiple", 92, 0, 44, 22, "Style=csDropDownList", ""},
    {"ComboBox224", &TFormTriggerList::ComboBox224, "PanelOptionMultiple", 138, 0, 42, 22, "Style=csDropDownList", ""},

    {"Panel3", &TFormTriggerList::Panel3, "PanelIntFut", 4, 2, 104, 24, "BevelOuter=bvNone", ""},
    {"RadioButton9", &TFormTriggerList::RadioButton9, "Panel3", 2, 3, 50, 18, "Caption=買進\nTag=0\nChecked=True",
     "OnClick=RadioButton9Click"},
    {"RadioButton10", &TFormTriggerList::RadioButton10, "Panel3", 54, 3, 50, 18, "Caption=賣出\nTag=1",
     "OnClick=RadioButton10Click"},
    {"Label301", &TFormTriggerList::Label301, "PanelIntFut", 112, 8, 30, 18, "Caption=商品", ""},
    {"ComboBox300", &TFormTriggerList::ComboBox300, "PanelIntFut", 144, 4, 100, 22, "Style=csDropDownList",
     "OnChange=ComboBox300Change"},
    {"ComboBox302", &TFormTriggerList::ComboBox302, "PanelIntFut", 248, 4, 110, 22, "Style=csDropDownList",
     "OnChange=ComboBox302Change"},
    {"ComboBox303", &TFormTriggerList::ComboBox303, "PanelIntFut", 362, 4, 90, 22, "Style=csDropDownList",
     "OnChange=ComboBox303Change"},
    {"Label302", &TFormTriggerList::Label302, "PanelIntFut", 458, 8, 30, 18, "Caption=方式", ""},
    {"ComboBox306", &TFormTriggerList::ComboBox306, "PanelIntFut", 490, 4, 126, 22, "Style=csDropDownList", ""},
    {"ComboBox304", &TFormTriggerList::ComboBox304, "PanelIntFut", 4, 28, 150, 22, "Style=csDropDownList",
     "OnChange=ComboBox304Change"},
    {"ComboBox305", &TFormTriggerList::ComboBox305, "PanelIntFut", 158, 28, 76, 22,
     "Style=csDropDownList\nVisible=False", ""},
    {"Label303", &TFormTriggerList::Label303, "PanelIntFut", 238, 32, 28, 18, "Caption=口數", ""},
    {"Edit301", &TFormTriggerList::Edit301, "PanelIntFut", 266, 28, 36, 22, "", ""},
    {"UpDown301", &TFormTriggerList::UpDown301, "PanelIntFut", 302, 28, 16, 22, "Min=1\nMax=9999\nAssociate=Edit301",
     ""},
    {"Label304", &TFormTriggerList::Label304, "PanelIntFut", 322, 32, 28, 18, "Caption=價位", ""},
    {"Edit303", &TFormTriggerList::Edit303, "PanelIntFut", 350, 28, 56, 22, "Tag=3", "OnKeyDown=TopPanelKeyDown"},
    {"SBtnRefPriceI301", &TFormTriggerList::SBtnRefPriceI301, "PanelIntFut", 406, 28, 16, 22,
     "Caption=▼\nHint=參考價\nTag=3", "OnClick=SBtnRefPriceI301Click"},
    {"Edit305", &TFormTriggerList::Edit305, "PanelIntFut", 424, 28, 28, 22, "Visible=False", ""},
    {"LabelDenominator1", &TFormTriggerList::LabelDenominator1, "PanelIntFut", 454, 32, 26, 18, "Visible=False", ""},
    {"Label15", &TFormTriggerList::Label15, "PanelIntFut", 482, 32, 28, 18, "Caption=觸價\nVisible=False", ""},
    {"Edit304", &TFormTriggerList::Edit304, "PanelIntFut", 510, 28, 50, 22, "Tag=4\nVisible=False",
     "OnKeyDown=TopPanelKeyDown"},
    {"SBtnRefPriceI302", &TFormTriggerList::SBtnRefPriceI302, "PanelIntFut", 560, 28, 16, 22,
     "Caption=▼\nHint=參考價\nTag=4\nVisible=False", "OnClick=SBtnRefPriceI302Click"},
    {"Edit306", &TFormTriggerList::Edit306, "PanelIntFut", 578, 28, 24, 22, "Visible=False", ""},
    {"LabelDenominator2", &TFormTriggerList::LabelDenominator2, "PanelIntFut", 602, 32, 18, 18, "Visible=False", ""},
};

// The named system colours that the shared colour table takes from BookKeep: name, back ('B') or
// font ('F'), slot.
struct TColorSlot {
    const char* Name;
    char Kind;
    int Slot;
};
constexpr TColorSlot ColorSlots[] = {
    {"Window", 'B', 0},
    {"Window", 'F', 1},
    {"FuncButton", 'F', 2},
    {"ComboBoxEdit", 'B', 3},
    {"ComboBoxEdit", 'F', 4},
    {"Buy", 'B', 5},
    {"Buy", 'F', 6},
    {"Sell", 'B', 7},
    {"Sell", 'F', 8},
    {"Fixed", 'B', 9},
    {"Fixed", 'F', 10},
    {"Bits", 'B', 11},
    {"Bits", 'F', 12},
    {"Call", 'B', 15},
    {"Call", 'F', 16},
    {"Put", 'B', 17},
    {"Put", 'F', 18},
    {"Ceil", 'B', 19},
    {"Ceil", 'F', 20},
    {"Floor", 'B', 21},
    {"Floor", 'F', 22},
    {"Market", 'B', 23},
    {"Market", 'F', 24},
    {"Positive", 'F', 25},
    {"Negative", 'F', 26},
    {"Zero", 'F', 27},
    {"Other", 'F', 28},
    {"GridFixedRow", 'B', 29},
    {"GridFixedRow", 'F', 30},
    {"GridFreeRowEven", 'B', 31},
    {"GridFreeRowOdd", 'B', 32},
    {"GridFreeRowEven", 'B', 33},
    {"GridButtonDelMod", 'B', 34},
    {"ActiveTabSheet", 'B', 35},
    {"ActiveTabSheet", 'F', 36},
    {"DeactiveTabSheet", 'B', 37},
    {"DeactiveTabSheet", 'F', 38},
    {"OrdWaitToSend", 'F', 39},
    {"TruWaitToSend", 'F', 40},
    {"BehindTimeNoBack", 'F', 41},
    {"TruError", 'F', 42},
    {"TruErrorWaitToCheck", 'F', 43},
    {"TruWaitForBack", 'F', 44},
    {"TruSuccess", 'F', 45},
    {"MatchPart", 'F', 46},
    {"MatchAll", 'F', 47},
    {"TruDelError", 'F', 48},
    {"TruDelErrorWaitToCheck", 'F', 49},
    {"TruDelWaitForBack", 'F', 50},
    {"TruDelSuccess", 'F', 51},
    {"DeleteSuccess", 'F', 52},
    {"FOKCancel", 'F', 53},
    {"IOCCancel", 'F', 54},
    {"TruModError", 'F', 55},
    {"TruModErrorWaitToCheck", 'F', 56},
    {"TruModWaitForBack", 'F', 57},
    {"TruModSuccess", 'F', 58},
    {"ModSuccess", 'F', 59},
    {"UnknownStatus", 'F', 60},
};
constexpr int SlotBuy = 5;
constexpr int SlotSell = 7;

constexpr const char* NoLoginCaption = "下單訊息(M) - 無法下單";

void CollectItem(void* item, void* data)
{
    static_cast<std::vector<void*>*>(data)->push_back(item);
}

template <class T>
std::vector<T*> ListOf(bool (*list)(TItemCallback, void*))
{
    std::vector<void*> items;
    if (list)
        list(CollectItem, &items);
    std::vector<T*> typed;
    for (void* item : items)
        typed.push_back(static_cast<T*>(item));
    return typed;
}

std::string MarketName(char kind)
{
    switch (kind) {
    case 'F':
        return "期貨";
    case 'M':
        return "證期";
    case 'S':
        return "國外";
    case 'T':
        return "證券";
    default:
        return " -- ";
    }
}

} // namespace

TFormTriggerList::TFormTriggerList(TComponent* owner) : TForm(owner)
{
    SetName("FormTriggerList");
    SetCaption("設定警示下單");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
    SetKeyPreview(true);
    BuildControls();
    OnShow = [this] { FormShow(); };
    OnClose = [this](TCloseAction& action) { FormClose(action); };
    OnDestroy = [this] { FormDestroy(); };
    OnKeyDown = [this](WORD& key, TShiftState shift) { FormKeyDown(key, shift); };
}

TFormTriggerList::~TFormTriggerList()
{
    OnShow = nullptr;
    OnClose = nullptr;
    OnDestroy = nullptr;
    OnKeyDown = nullptr;
    OnShortCut = nullptr;
    if (FormTriggerList == this)
        FormTriggerList = nullptr;
}

void TFormTriggerList::BuildControls()
{
    setFixedSize(717, 108);
    formbuilder::Build(
        this, "FormTriggerList", ControlRows,
        formbuilder::Handlers(formbuilder::Handler("ComboBox1Change", &TFormTriggerList::ComboBox1Change),
                              formbuilder::Handler("RadioButton2MouseDown", &TFormTriggerList::RadioButton2MouseDown),
                              formbuilder::Handler("RadioButton2Click", &TFormTriggerList::RadioButton2Click),
                              formbuilder::Handler("BitBtn1Click", &TFormTriggerList::BitBtn1Click),
                              formbuilder::Handler("ComboBox002Change", &TFormTriggerList::ComboBox002Change),
                              formbuilder::Handler("ComboBox001Change", &TFormTriggerList::ComboBox001Change),
                              formbuilder::Handler("ComboBox001DblClick", &TFormTriggerList::ComboBox001DblClick),
                              formbuilder::Handler("BuySellCorrect", &TFormTriggerList::BuySellCorrect),
                              formbuilder::Handler("ComboBox003Change", &TFormTriggerList::ComboBox003Change),
                              formbuilder::Handler("ComboBox004Change", &TFormTriggerList::ComboBox004Change),
                              formbuilder::Handler("ComboBox004Exit", &TFormTriggerList::ComboBox004Exit),
                              formbuilder::Handler("Edit001Click", &TFormTriggerList::Edit001Click),
                              formbuilder::Handler("ComboBox101Change", &TFormTriggerList::ComboBox101Change),
                              formbuilder::Handler("ComboBox101DblClick", &TFormTriggerList::ComboBox101DblClick),
                              formbuilder::Handler("ComboBox102Change", &TFormTriggerList::ComboBox102Change),
                              formbuilder::Handler("ComboBox102Exit", &TFormTriggerList::ComboBox102Exit),
                              formbuilder::Handler("Edit101Click", &TFormTriggerList::Edit101Click),
                              formbuilder::Handler("Edit102Change", &TFormTriggerList::Edit102Change),
                              formbuilder::Handler("ComboBox103DrawItem", &TFormTriggerList::ComboBox103DrawItem),
                              formbuilder::Handler("ComboBox211Change", &TFormTriggerList::ComboBox211Change),
                              formbuilder::Handler("Edit202Change", &TFormTriggerList::Edit202Change),
                              formbuilder::Handler("ComboBox203DrawItem", &TFormTriggerList::ComboBox203DrawItem),
                              formbuilder::Handler("ComboBox203KeyPress", &TFormTriggerList::ComboBox203KeyPress),
                              formbuilder::Handler("ComboBox300Change", &TFormTriggerList::ComboBox300Change),
                              formbuilder::Handler("ComboBox302Change", &TFormTriggerList::ComboBox302Change),
                              formbuilder::Handler("ComboBox303Change", &TFormTriggerList::ComboBox303Change),
                              formbuilder::Handler("ComboBox304Change", &TFormTriggerList::ComboBox304Change),
                              formbuilder::Handler("RadioButton9Click", &TFormTriggerList::RadioButton9Click),
                              formbuilder::Handler("RadioButton10Click", &TFormTriggerList::RadioButton10Click),
                              formbuilder::Handler("SpeedButton2Click", &TFormTriggerList::SpeedButton2Click),
                              formbuilder::Handler("SBtnRefPriceFClick", &TFormTriggerList::SBtnRefPriceFClick),
                              formbuilder::Handler("SBtnRefPriceOClick", &TFormTriggerList::SBtnRefPriceOClick),
                              formbuilder::Handler("SBtnRefPriceI301Click", &TFormTriggerList::SBtnRefPriceI301Click),
                              formbuilder::Handler("SBtnRefPriceI302Click", &TFormTriggerList::SBtnRefPriceI302Click),
                              formbuilder::Handler("TopPanelKeyDown", &TFormTriggerList::TopPanelKeyDown)));
    BitBtn1->setDefault(true);
    PanelMain->setAutoFillBackground(true);
    for (TPanel* panel : {PanelStock, PanelFuture, PanelOption, PanelIntFut, Panel3})
        panel->setAutoFillBackground(true);
    // Until a panel is set up only Enter is taken here, so it never presses OK by accident.
    OnShortCut = [](WORD key, TShiftState, bool& handled) {
        if (key == VK_RETURN)
            handled = true;
    };
}

int TFormTriggerList::ShowBox(const std::string& text, const std::string& caption, UINT flags)
{
    return MessageBox(Handle(), text.c_str(), caption.c_str(), flags | MB_TOPMOST);
}

void TFormTriggerList::CreateBindings()
{
    if (!FPlatform)
        FPlatform = std::make_unique<TVantoroPlatform>(std::string());
    const std::string folder = PlatformFolder(12);
    if (!FQuote)
        FQuote = std::make_unique<TQuoteInterface>(folder);
    if (!FOrderLink)
        FOrderLink = std::make_unique<TOrderInterface>(folder);
    // Registered for this dialog: BookKeep relays the order notices to it.
    if (!FBookKeep)
        FBookKeep = std::make_unique<TBookKeepInterface>(this, Application);
    if (!FTicketKit)
        FTicketKit = std::make_unique<TTicketKitInterface>();
}

std::int32_t TFormTriggerList::PrepareAndShow(TComponent* owner, records::TQuoteSymbolRecord* symbol,
                                              std::intptr_t ownerValue, records::TriggerOrderRequest* request)
{
    QPointer<TFormTriggerList> self(this);
    // A request to change a kept order brings its callback, account and order.
    if (request) {
        FCallback = request->Callback;
        FHeader = request->Header;
        FOrder = request->Order;
    }
    FOwnerValue = ownerValue;
    FOwnerForm = dynamic_cast<TForm*>(owner);
    const auto fail = [this] {
        FPairs.clear();
        FAccounts.clear();
        SetModalResult(records::TriggerOrderRemoved);
        TCloseAction action = caFree;
        FormClose(action);
        Release();
        return records::TriggerOrderRemoved;
    };
    if (!symbol)
        return fail();
    // The bindings, then the symbol and the market's log-in.
    CreateBindings();
    if (!CheckRequestSymbol(symbol) || !CheckMarketLogin(FSymbol))
        return fail();
    // The panel by the symbol's market.
    const int exchange = FSymbol->Key.exc;
    const int second = static_cast<std::int16_t>(FSymbol->Key.sexc);
    if (exchange == 1)
        FKind = KindStock;
    else if (exchange == 2 && (second == 2 || second == 5 || second == 6 || second == 7))
        FKind = KindFuture;
    else if (exchange == 2 && second == 3)
        FKind = KindOption;
    else if (exchange != 2)
        FKind = KindIntFut;
    else
        FKind = KindNone;
    // The accounts that may trade the symbol.
    if (!LoadAccounts(FSymbol))
        return fail();
    // The order settings, then the box in the screen's centre.
    if (!FCfgCover)
        FCfgCover = std::make_unique<COrderCfgTypeCover>(1);
    if (Screen)
        move((Screen->Width() - width()) / 2, (Screen->Height() - height()) / 2);
    const TModalResult result = ShowModal();
    return self ? static_cast<std::int32_t>(result) : records::TriggerOrderRemoved;
}

bool TFormTriggerList::CheckRequestSymbol(records::TQuoteSymbolRecord* symbol)
{
    records::TSymbolKey key{};
    key.exc = static_cast<std::uint16_t>(FOrder.Exchange);
    key.sexc = static_cast<std::uint16_t>(FOrder.SubExchange);
    std::memcpy(key.sno, FOrder.Symbol, sizeof key.sno);
    key.sno[sizeof key.sno - 1] = 0;
    records::TQuoteSymbolRecord* found =
        FOrder.Exchange != 0 && pricelink::FindSymbol ? pricelink::FindSymbol(&key) : nullptr;
    if (!found)
        found = symbol;
    const std::uint32_t type = TSymbol(found).GetTypeCode();
    if (type == 243 || type == 244)
        return false;
    records::TSymbolKey orderKey = found->Key;
    orderKey.sexc = 0xFFFF;
    if (brokerlink::FindOrderSymbol && brokerlink::FindOrderSymbol(&orderKey)) {
        FSymbol = found;
        return true;
    }
    if (!FBookKeep->GetErrMsgStatus()) {
        FBookKeep->SetErrMsgStatus(1);
        ShowBox("無交易商品！", "下單訊息(M) - 加入商品失敗");
        FBookKeep->SetErrMsgStatus(0);
    }
    return false;
}

bool TFormTriggerList::CheckMarketLogin(records::TQuoteSymbolRecord* symbol)
{
    const std::int16_t exchange = static_cast<std::int16_t>(symbol->Key.exc);
    for (records::AccountPairRecord* pair : ListOf<records::AccountPairRecord>(brokerlink::ListAccountPair))
        if (FBookKeep->bCheckAcctPairValid(pair, exchange))
            return true;
    const char* market = exchange == 1 ? "證券" : exchange == 2 ? "期權" : "國外期貨";
    ShowBox(std::string("請先登入") + market + "帳號", "下單訊息(M) - 無法下警示單");
    return false;
}

bool TFormTriggerList::LoadAccounts(records::TQuoteSymbolRecord* symbol)
{
    FAccounts = ListOf<records::AccountRecord>(brokerlink::ListOrderAccount);
    FPairs = ListOf<records::AccountPairRecord>(brokerlink::ListAccountPair);
    if (FAccounts.empty() || FPairs.empty())
        return false;
    ComboBox1->Clear();
    const int exchange = symbol->Key.exc;
    for (records::AccountPairRecord* pair : FPairs) {
        const char kind = TAcctPair(pair).GetAccountType();
        if ((exchange == 1 && kind != 'T') || (exchange == 2 && kind != 'F'))
            continue;
        ComboBox1->AddItem(FormatAccountPairText(pair), pair);
    }
    ComboBox1->SetItemIndex(ComboBox1->ItemCount() > 0 ? 0 : -1);
    return SelectAccountForSymbol(symbol);
}

bool TFormTriggerList::SelectAccountForSymbol(records::TQuoteSymbolRecord* symbol)
{
    const std::int16_t exchange = static_cast<std::int16_t>(symbol->Key.exc);
    const auto valid = [&](int index) {
        return FBookKeep->bCheckAcctPairValid(static_cast<records::AccountPairRecord*>(ComboBox1->ItemObject(index)),
                                              exchange) != 0;
    };
    int chosen = ComboBox1->ItemIndex();
    if (chosen < 0 || !valid(chosen)) {
        chosen = -1;
        for (int i = 0; i < ComboBox1->ItemCount() && chosen < 0; ++i)
            if (valid(i))
                chosen = i;
    }
    if (chosen < 0)
        return false;
    ComboBox1->SetItemIndex(chosen);
    ComboBox1->SetTag(reinterpret_cast<std::intptr_t>(ComboBox1->ItemObject(chosen)));
    return true;
}

std::string TFormTriggerList::FormatAccountPairText(records::AccountPairRecord* pair) const
{
    const TAcctPair p(pair);
    records::AccountHeader key = p.GetAccountKey();
    const TOrderAcct own(brokerlink::OrderAccount ? brokerlink::OrderAccount(&key) : nullptr);
    const char kind = own.GetAccountType() ? own.GetAccountType() : p.GetAccountType();
    char text[200];
    std::snprintf(text, sizeof text, "(%s)%s-%07d %s", MarketName(kind).c_str(), p.GetBranchCode().c_str(),
                  std::atoi(p.GetAccountNo().c_str()), plat::Cp950ToUtf8(own.GetHolderName().bytes).c_str());
    std::string result = text;
    const records::AccountHeader& linked = p.GetPairedKey();
    if (!p.GetPairKeyAccount().empty()) {
        std::snprintf(text, sizeof text, " (%s)%s-%07d", MarketName(linked.AccountType).c_str(),
                      records::FieldString(linked.BranchCode).c_str(),
                      std::atoi(records::FieldString(linked.AccountNo).c_str()));
        result += text;
    }
    return result;
}

void TFormTriggerList::ComboBox1Change()
{
    ComboBox1->SetTag(reinterpret_cast<std::intptr_t>(ComboBox1->SelectedObject()));
}

void TFormTriggerList::FormShow()
{
    if (FKind == KindNone)
        return;
    RadioButton1->SetChecked(true);
    CreateBindings();
    LoadColors();
    InitPanel(FSymbol, FKind);
    ShowPanel(FKind);
}

void TFormTriggerList::InitPanel(records::TQuoteSymbolRecord* symbol, int kind)
{
    FWindowStatus = deskapi::GetMDIChildStatus ? static_cast<std::uint16_t>(deskapi::GetMDIChildStatus(this)) : 0;
    if (kind == KindStock)
        InitStockPanel(symbol);
    else if (kind == KindFuture)
        InitFuturesPanel(symbol);
    else if (kind == KindOption)
        InitOptionPanel(symbol);
    else if (kind == KindIntFut)
        InitForeignPanel(symbol);
    OnShortCut = [this](WORD key, TShiftState shift, bool& handled) { KeyDownHandled(key, shift, handled); };
    const bool notice = triggersettings::ShowAlertNotice();
    LabelNotice1->SetVisible(notice);
    LabelNotice2->SetVisible(notice);
}

void TFormTriggerList::ShowPanel(int kind)
{
    TPanel* panel = kind == KindStock ? PanelStock
        : kind == KindFuture          ? PanelFuture
        : kind == KindOption          ? PanelOption
        : kind == KindIntFut          ? PanelIntFut
                                      : nullptr;
    if (panel == FCurrentPanel)
        return;
    for (TPanel* each : {PanelStock, PanelFuture, PanelOption, PanelIntFut})
        each->SetEnabled(false);
    FCurrentPanel = panel;
    if (panel) {
        panel->SetEnabled(true);
        panel->raise();
    }
}

void TFormTriggerList::LoadColors()
{
    TOrderConfigInterface config;
    KMWCOLOR* table = config.GetKMWCOLORPtr();
    for (const TColorSlot& slot : ColorSlots) {
        const std::int32_t color = FBookKeep->GetSystemColor(slot.Name, slot.Kind);
        if (table)
            table->Slots[slot.Slot] = color;
        if (slot.Kind == 'B')
            FBackColors[slot.Slot] = color;
    }
    if (table)
        for (int slot : {3, SlotBuy, SlotSell, 9, 11})
            FBackColors[slot] = table->Slots[slot];
}

TColor TFormTriggerList::GetSideColor(int index) const
{
    return static_cast<TColor>(FBackColors[index == 1 ? SlotSell : SlotBuy]);
}

TColor TFormTriggerList::BackColor(int slot) const
{
    return static_cast<TColor>(FBackColors[slot]);
}

LRESULT TFormTriggerList::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_BOOKKEEPNOTICE) {
        HandleOrderNotice(wParam, lParam);
        return 0;
    }
    return TForm::WndProc(msg, wParam, lParam);
}

void TFormTriggerList::HandleOrderNotice(WPARAM kind, LPARAM value)
{
    if (NoticeCategory(kind) != 9)
        return;
    switch (NoticeFunction(kind)) {
    case 1:
        if (value == -1 && FSymbol) {
            FPairs.clear();
            FAccounts.clear();
            LoadAccounts(FSymbol);
            FCurrentPanel = nullptr;
            InitPanel(FSymbol, FKind);
            ShowPanel(FKind);
        }
        break;
    case 2:
    case 3:
    case 4:
    case 5:
    case 9:
        if (value != 0 && ListOf<records::AccountRecord>(brokerlink::ListOrderAccount).empty()) {
            ClearAll();
            FBookKeep->RemoveMsgBox(0);
        }
        break;
    default:
        break;
    }
}

void TFormTriggerList::ClearAll()
{
    for (TComboBox* combo : findChildren<TComboBox*>()) {
        combo->Clear();
        combo->SetTag(0);
    }
    FPairs.clear();
    FAccounts.clear();
}

void TFormTriggerList::RadioButton2MouseDown()
{
    SetModalResult(records::TriggerOrderRemoved);
}

void TFormTriggerList::RadioButton2Click()
{
    RadioButton1->SetChecked(true);
}

void TFormTriggerList::BitBtn1Click()
{
    // An order needs the order link.
    if (!brokerlink::OnLine || !brokerlink::OnLine()) {
        ShowBox("請先登入下單！", NoLoginCaption);
        return;
    }
    // Removing the alert order needs no ticket.
    if (RadioButton2->Checked()) {
        SetModalResult(records::TriggerOrderRemoved);
        return;
    }
    // The chosen account.
    auto* pair = reinterpret_cast<records::AccountPairRecord*>(ComboBox1->Tag());
    if (!pair)
        return;
    FHeader = TAcctPair(pair).GetAccountKey();
    records::AccountRecord* account = brokerlink::OrderAccount ? brokerlink::OrderAccount(&FHeader) : nullptr;
    // The ticket, composed from the panel of the symbol's market.
    FTicket = std::make_unique<TOrderForm>();
    if (!bookkeep::CheckAccountTypebySymbolA || !bookkeep::CheckAccountTypebySymbolA(account, FSymbol) ||
        !ComposeOrder(FKind, FTicket.get(), pair, account)) {
        raise();
        return;
    }
    // A ticket whose text does not fit the record is refused rather than cut.
    records::TOrderRecord composed{};
    if (!FTicket->ToOrderRecord(composed)) {
        ShowBox("委託資料欄位過長，無法下單。", NoLoginCaption);
        raise();
        return;
    }
    FOrder = composed;
    SetModalResult(records::TriggerOrderDefined);
}

void TFormTriggerList::FormKeyDown(WORD& key, TShiftState)
{
    if (key == VK_ESCAPE) {
        key = 0;
        SetModalResult(records::TriggerOrderRemoved);
    }
}

void TFormTriggerList::FormClose(TCloseAction& action)
{
    action = caFree;
    if (FormTriggerList == this)
        FormTriggerList = nullptr;
    if (FCalledBack)
        return;
    FCalledBack = true;
    FResult =
        ModalResult() == records::TriggerOrderDefined ? records::TriggerOrderDefined : records::TriggerOrderRemoved;
    if (FCallback)
        FCallback(&FHeader, &FOrder, &FResult, FOwnerForm, FOwnerValue);
}

void TFormTriggerList::FormDestroy()
{
    // The price tables and references go first: none may write into an edit that is going.
    if (FPopupOwner) {
        TComponent* owner = FPopupOwner;
        FPopupOwner = nullptr;
        owner->Free();
    }
    if (FBookKeep) {
        FBookKeep->RemoveMsgBox(0);
        FBookKeep->RemoveFormPtr(this);
    }
    if (FRegistered && pricelink::CloseSymbol)
        pricelink::CloseSymbol(Handle(), FRegistered);
    FRegistered = nullptr;
    FPairs.clear();
    FAccounts.clear();
    FCfgCover.reset();
    FTicketKit.reset();
    FBookKeep.reset();
    FOrderLink.reset();
    FQuote.reset();
    FPlatform.reset();
    if (FormTriggerList == this)
        FormTriggerList = nullptr;
}
