// The control table of the alert-order form: every control with its kind (the type of its
// member), its parent, its design place and size, its design properties and the names of the
// handlers its events call. The product panels carry the order form's control names.
#include "modules/triggerpad/orderalertform.h"
#include "modules/triggerpad/alertaccounts.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/shared/productlists.h"
#include "modules/triggerpad/alerthints.h"
#include "modules/tradepad/shared/orderpanels.h"
#include "modules/triggerpad/alertinput.h"
#include "modules/triggerpad/alertmessages.h"
#include "modules/triggerpad/alertoptionpanel.h"
#include "modules/triggerpad/alertprices.h"
#include "modules/triggerpad/alertsides.h"
#include "modules/triggerpad/alertsymbols.h"
#include "modules/tradepad/shared/stocktab.h"

#include "components/controls/pages.h"
#include "components/forms/formbuilder.h"
#include "common/orders/orderexch.h"
#include "common/records/codepagetext.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "platform/ui/updown.h"

#include <QtGui/QFont>

#include <functional>

namespace {

using TAlertControlRow = formbuilder::TControlRow<TOrderAlertForm, TPanel, TLabel, TEdit, TComboBox, TBitBtn,
                                                  TSpeedButton, TUpDown, TRadioButton, TPageControles, TTabSheetes>;

// Rows whose parent is the form come with it; a row's parent comes before the row.
const TAlertControlRow ControlRows[] = {
    {"PanelTop", &TOrderAlertForm::PanelTop, "OrderAlertForm", 0, 0, 1157, 46, "Align=alTop\nBevelOuter=bvNone", ""},
    {"RadioButton1", &TOrderAlertForm::RadioButton1, "PanelTop", 8, 4, 84, 18, "Caption=確認下單\nChecked=True", ""},
    {"RadioButton2", &TOrderAlertForm::RadioButton2, "PanelTop", 100, 4, 84, 18, "Caption=取消下單",
     "OnMouseDown=RadioButton2MouseDown"},
    {"LabelNotice1", &TOrderAlertForm::LabelNotice1, "PanelTop", 8, 26, 430, 16,
     "Caption=量價條件觸價機制易受網路品質影響，不能保證下單絕無風險，\nFontColor=clRed", ""},
    {"LabelNotice2", &TOrderAlertForm::LabelNotice2, "PanelTop", 440, 26, 270, 16,
     "Caption=請客戶於委託前評估可承擔之風險。\nFontColor=clRed", ""},
    {"PanelAccountGroup", &TOrderAlertForm::PanelAccountGroup, "OrderAlertForm", 0, 46, 1157, 25,
     "Align=alTop\nBevelOuter=bvNone", ""},
    {"Label9", &TOrderAlertForm::Label9, "PanelAccountGroup", 8, 5, 40, 15, "Caption=登入者", ""},
    {"ComboBoxLeader", &TOrderAlertForm::ComboBoxLeader, "PanelAccountGroup", 50, 2, 150, 21,
     "Style=csDropDownList\nEnabled=False", "OnChange=ComboBoxLeaderChange"},
    {"Label19", &TOrderAlertForm::Label19, "PanelAccountGroup", 210, 5, 40, 15, "Caption=群組別", ""},
    {"ComboBoxGroup", &TOrderAlertForm::ComboBoxGroup, "PanelAccountGroup", 252, 2, 150, 21, "Style=csDropDownList",
     "OnChange=ComboBoxGroupChange"},
    {"PanelOrder", &TOrderAlertForm::PanelOrder, "OrderAlertForm", 0, 71, 1157, 389,
     "Align=alClient\nColor=clSkyBlue\nEnabled=False\nBevelOuter=bvNone", ""},
    {"Panel5", &TOrderAlertForm::Panel5, "PanelOrder", 0, 0, 233, 51, "Align=alCustom\nColor=clSkyBlue", ""},
    {"PageControl1", &TOrderAlertForm::PageControl1, "Panel5", -2, 4, 235, 22, "OwnerDraw=True\nStyle=tsButtons",
     "OnChange=PageControl1Change\nOnChanging=PageControl1Changing\nOnEnter=PageControl1Enter\nOnExit="
     "PageControl1Exit\nOnGetImageIndex=PageControl1GetImageIndex"},
    {"TabSheet1", &TOrderAlertForm::TabSheet1, "PageControl1", 0, 0, 0, 0, "Caption=證券", ""},
    {"TabSheet5", &TOrderAlertForm::TabSheet5, "PageControl1", 0, 0, 0, 0, "Caption=興櫃\nTabVisible=False", ""},
    {"TabSheet2", &TOrderAlertForm::TabSheet2, "PageControl1", 0, 0, 0, 0, "Caption=期貨", ""},
    {"TabSheet3", &TOrderAlertForm::TabSheet3, "PageControl1", 0, 0, 0, 0, "Caption=選擇權", ""},
    {"TabSheet4", &TOrderAlertForm::TabSheet4, "PageControl1", 0, 0, 0, 0, "Caption=外期", ""},
    {"TabSheet6", &TOrderAlertForm::TabSheet6, "PageControl1", 0, 0, 0, 0, "Caption=外選\nTabVisible=False", ""},
    {"TabSheet7", &TOrderAlertForm::TabSheet7, "PageControl1", 0, 0, 0, 0, "Caption=零股", ""},
    {"ComboBoxAccount", &TOrderAlertForm::ComboBoxAccount, "Panel5", 1, 27, 230, 20, "Style=csDropDownList",
     "OnChange=ComboBoxAccountChange\nOnKeyDown=TopPanelKeyDown"},
    {"Edit1", &TOrderAlertForm::Edit1, "Panel5", 2, 27, 198, 21, "Visible=False",
     "OnExit=Edit1Exit\nOnKeyDown=Edit1KeyDown"},
    {"Panel3", &TOrderAlertForm::Panel3, "PanelOrder", 233, 0, 44, 51,
     "Tag=3\nAlign=alCustom\nColor=clSkyBlue\nVisible=False", ""},
    {"RadioButtonSimple", &TOrderAlertForm::RadioButtonSimple, "Panel3", -1, 7, 42, 18, "Caption=單式\nChecked=True",
     "OnClick=RadioButtonSimpleClick\nOnKeyDown=TopPanelKeyDown"},
    {"RadioButtonComplex", &TOrderAlertForm::RadioButtonComplex, "Panel3", -1, 29, 42, 19,
     "Tag=1\nCaption=複式\nVisible=False", "OnClick=RadioButtonSimpleClick\nOnKeyDown=TopPanelKeyDown"},
    {"PanelStock", &TOrderAlertForm::PanelStock, "PanelOrder", 233, 0, 706, 52, "Align=alCustom\nEnabled=False",
     "OnResize=PanelStockResize"},
    {"KVSpeedButton3", &TOrderAlertForm::KVSpeedButton3, "PanelStock", 4, 3, 47, 21, "Caption=買進",
     "OnClick=KVSpeedButton3Click\nOnKeyDown=TopPanelKeyDown"},
    {"KVSpeedButton4", &TOrderAlertForm::KVSpeedButton4, "PanelStock", 4, 29, 47, 21, "Tag=1\nCaption=賣出",
     "OnClick=KVSpeedButton4Click\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox002", &TOrderAlertForm::ComboBox002, "PanelStock", 57, 2, 80, 21, "Style=csDropDownList",
     "OnChange=ComboBox002Change\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox003", &TOrderAlertForm::ComboBox003, "PanelStock", 138, 2, 70, 21,
     "Style=csOwnerDrawFixed\nMaxLength=1\nItems=現股|融資|融券",
     "OnChange=ComboBox003Change\nOnDrawItem=ComboBox003DrawItem\nOnKeyDown=TopPanelKeyDown"},
    {"Label4", &TOrderAlertForm::Label4, "PanelStock", 211, 5, 32, 15, "Caption=股票", ""},
    {"ComboBox004", &TOrderAlertForm::ComboBox004, "PanelStock", 244, 2, 175, 21,
     "AutoComplete=False\nCharCase=ecUpperCase\nDropDownCount=10",
     "OnChange=ComboBox004Change\nOnExit=ComboBox004Exit\nOnKeyUp=ComboBox004KeyUp\nOnSelect="
     "ComboBox004Select\nOnKeyDown=TopPanelKeyDown"},
    {"KVSpeedButton10", &TOrderAlertForm::KVSpeedButton10, "PanelStock", 420, 2, 26, 21, "",
     "OnClick=KVSpeedButton10Click"},
    {"ComboBox005", &TOrderAlertForm::ComboBox005, "PanelStock", 447, 2, 50, 21,
     "Style=csOwnerDrawFixed\nMaxLength=1\nItems=ROD|IOC|FOK",
     "OnChange=ComboBox005Change\nOnDrawItem=ComboBox005DrawItem\nOnKeyDown=TopPanelKeyDown"},
    {"Label17", &TOrderAlertForm::Label17, "PanelStock", 501, 5, 32, 15, "Caption=單位", ""},
    {"Edit001", &TOrderAlertForm::Edit001, "PanelStock", 531, 1, 31, 21, "MaxLength=4\nText=1",
     "OnDblClick=Edit001DblClick\nOnExit=Edit001Exit\nOnMouseUp=Edit001MouseUp\nOnKeyDown=TopPanelKeyDown"},
    {"UpDown001", &TOrderAlertForm::UpDown001, "PanelStock", 562, 1, 16, 21,
     "Associate=Edit001\nMin=0\nMax=999\nPosition=1", ""},
    {"Edit002", &TOrderAlertForm::Edit002, "PanelStock", 581, 2, 86, 21, "MaxLength=9",
     "OnClick=Edit002Click\nOnKeyDown=TopPanelKeyDown"},
    {"SpeedButton2", &TOrderAlertForm::SpeedButton2, "PanelStock", 667, 3, 14, 20, "Hint=參考價\nCaption=▼",
     "OnClick=SpeedButton2Click"},
    {"Label6", &TOrderAlertForm::Label6, "PanelStock", 684, 5, 16, 15, "Caption=元", ""},
    {"SpeedButton4", &TOrderAlertForm::SpeedButton4, "PanelStock", 272, 24, 23, 25, "Flat=True\nVisible=False",
     "OnClick=SpeedButton4Click"},
    {"SpeedButton5", &TOrderAlertForm::SpeedButton5, "PanelStock", 296, 24, 23, 25, "Flat=True\nVisible=False",
     "OnClick=SpeedButton5Click"},
    {"SpeedButton6", &TOrderAlertForm::SpeedButton6, "PanelStock", 320, 24, 23, 25, "Flat=True\nVisible=False",
     "OnClick=SpeedButton6Click"},
    {"SpeedButton7", &TOrderAlertForm::SpeedButton7, "PanelStock", 344, 24, 23, 25, "Flat=True\nVisible=False",
     "OnClick=SpeedButton7Click"},
    {"LabelReferencePrice", &TOrderAlertForm::LabelReferencePrice, "PanelStock", 55, 27, 655, 25,
     "Caption=買價:\nVisible=False", ""},
    {"LabelRiskControlA", &TOrderAlertForm::LabelRiskControlA, "PanelStock", 55, 27, 655, 24,
     "Caption=風控:\nVisible=False", ""},
    {"PanelFutureA", &TOrderAlertForm::PanelFutureA, "PanelOrder", 233, 0, 523, 52, "Align=alCustom\nEnabled=False",
     ""},
    {"KVSpeedButton7A", &TOrderAlertForm::KVSpeedButton7A, "PanelFutureA", 4, 3, 37, 21, "Caption=買進",
     "OnClick=KVSpeedButton7Click\nOnKeyDown=TopPanelKeyDown"},
    {"KVSpeedButton8A", &TOrderAlertForm::KVSpeedButton8A, "PanelFutureA", 4, 27, 37, 21, "Tag=1\nCaption=賣出",
     "OnClick=KVSpeedButton8Click\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox105", &TOrderAlertForm::ComboBox105, "PanelFutureA", 48, 2, 121, 21,
     "Style=csDropDownList\nItems=新倉|平倉", "OnChange=ComboBox105Change\nOnKeyDown=TopPanelKeyDown"},
    {"Label3", &TOrderAlertForm::Label3, "PanelFutureA", 173, 5, 32, 15, "Caption=商品", ""},
    {"ComboBox102", &TOrderAlertForm::ComboBox102, "PanelFutureA", 207, 2, 156, 21, "Items=台指|電子|金融|小台",
     "OnChange=ComboBox102Change\nOnExit=ComboBox102Exit\nOnKeyDown=TopPanelKeyDown"},
    {"KVSpeedButton9", &TOrderAlertForm::KVSpeedButton9, "PanelFutureA", 365, 2, 27, 21, "",
     "OnClick=KVSpeedButton9Click"},
    {"Label2", &TOrderAlertForm::Label2, "PanelFutureA", 413, 5, 32, 15, "Caption=口數", ""},
    {"Edit101A", &TOrderAlertForm::Edit101A, "PanelFutureA", 444, 2, 49, 21, "MaxLength=5\nText=0",
     "OnChange=Edit101AChange\nOnDblClick=Edit101DblClick\nOnExit=Edit101AExit\nOnMouseUp=Edit101AMouseUp\nOnKeyDown="
     "TopPanelKeyDown"},
    {"UpDown101A", &TOrderAlertForm::UpDown101A, "PanelFutureA", 493, 2, 16, 21, "Associate=Edit101A\nPosition=0", ""},
    {"ComboBox104A", &TOrderAlertForm::ComboBox104A, "PanelFutureA", 47, 27, 110, 21,
     "Style=csDropDownList\nItems=新倉|平倉", "OnKeyDown=TopPanelKeyDown"},
    {"ComboBox101A", &TOrderAlertForm::ComboBox101A, "PanelFutureA", 158, 27, 234, 21,
     "Style=csOwnerDrawFixed\nItems=新倉|平倉", "OnDrawItem=ComboBox101ADrawItem\nOnKeyDown=TopPanelKeyDown"},
    {"Label1", &TOrderAlertForm::Label1, "PanelFutureA", 412, 32, 32, 15, "Caption=價位", ""},
    {"Edit102A", &TOrderAlertForm::Edit102A, "PanelFutureA", 444, 28, 54, 21, "Tag=1\nMaxLength=10\nText=0",
     "OnChange=Edit102Change\nOnClick=Edit102Click\nOnKeyDown=TopPanelKeyDown"},
    {"SBtnRefPriceFA", &TOrderAlertForm::SBtnRefPriceFA, "PanelFutureA", 497, 29, 12, 20,
     "Tag=1\nHint=參考價\nCaption=▼", "OnClick=SBtnRefPriceClick"},
    {"PanelFutureB", &TOrderAlertForm::PanelFutureB, "PanelOrder", 233, 0, 643, 52, "Enabled=False", ""},
    {"KVSpeedButton7B", &TOrderAlertForm::KVSpeedButton7B, "PanelFutureB", 4, 3, 37, 21, "Caption=買進",
     "OnClick=KVSpeedButton7Click\nOnKeyDown=TopPanelKeyDown"},
    {"KVSpeedButton8B", &TOrderAlertForm::KVSpeedButton8B, "PanelFutureB", 4, 27, 37, 21, "Tag=1\nCaption=賣出",
     "OnClick=KVSpeedButton8Click\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox105B", &TOrderAlertForm::ComboBox105B, "PanelFutureB", 48, 2, 139, 21,
     "Style=csDropDownList\nItems=新倉|平倉", "OnChange=ComboBox105BChange\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox107B", &TOrderAlertForm::ComboBox107B, "PanelFutureB", 191, 2, 57, 21, "Items=指數|股票",
     "OnChange=ComboBox107BChange\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox102B", &TOrderAlertForm::ComboBox102B, "PanelFutureB", 250, 1, 131, 21, "Style=csOwnerDrawFixed",
     "OnChange=ComboBox102BChange\nOnDrawItem=ComboBox102BDrawItem\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox103", &TOrderAlertForm::ComboBox103, "PanelFutureB", 383, 1, 130, 21,
     "Style=csDropDownList\nItems=台指|電子|金融|小台", "OnChange=ComboBox103Change\nOnKeyDown=TopPanelKeyDown"},
    {"SpeedButton1", &TOrderAlertForm::SpeedButton1, "PanelFutureB", 515, 1, 16, 21, "Caption=…\nVisible=False",
     "OnClick=SpeedButton1Click"},
    {"Label22", &TOrderAlertForm::Label22, "PanelFutureB", 520, 4, 32, 15, "Caption=口數", ""},
    {"Edit101B", &TOrderAlertForm::Edit101B, "PanelFutureB", 551, 1, 65, 21, "MaxLength=5\nText=0",
     "OnChange=Edit101BChange\nOnDblClick=Edit101DblClick\nOnExit=Edit101BExit\nOnMouseUp=Edit101BMouseUp\nOnKeyDown="
     "TopPanelKeyDown"},
    {"UpDown101B", &TOrderAlertForm::UpDown101B, "PanelFutureB", 616, 1, 17, 21, "Associate=Edit101B\nPosition=0", ""},
    {"ComboBox104B", &TOrderAlertForm::ComboBox104B, "PanelFutureB", 48, 25, 139, 21,
     "Style=csDropDownList\nItems=新倉|平倉", "OnKeyDown=TopPanelKeyDown"},
    {"ComboBox101B", &TOrderAlertForm::ComboBox101B, "PanelFutureB", 191, 25, 322, 19,
     "Style=csOwnerDrawFixed\nItems=新倉|平倉",
     "OnChange=ComboBox101BChange\nOnDrawItem=ComboBox101BDrawItem\nOnKeyDown=TopPanelKeyDown"},
    {"Label21", &TOrderAlertForm::Label21, "PanelFutureB", 520, 28, 32, 15, "Caption=價位", ""},
    {"Edit102B", &TOrderAlertForm::Edit102B, "PanelFutureB", 551, 25, 66, 21, "Tag=1\nMaxLength=10\nText=0",
     "OnChange=Edit102Change\nOnClick=Edit102Click\nOnKeyDown=TopPanelKeyDown"},
    {"SBtnRefPriceFB", &TOrderAlertForm::SBtnRefPriceFB, "PanelFutureB", 617, 25, 13, 20,
     "Tag=1\nHint=參考價\nCaption=▼", "OnClick=SBtnRefPriceClick"},
    {"PanelOption", &TOrderAlertForm::PanelOption, "PanelOrder", 233, 0, 623, 52, "Enabled=False", ""},
    {"SpeedButton16", &TOrderAlertForm::SpeedButton16, "PanelOption", 2, 3, 60, 21, "Caption=買進Call",
     "OnClick=SpeedButton16Click"},
    {"SpeedButton17", &TOrderAlertForm::SpeedButton17, "PanelOption", 2, 27, 60, 21, "Tag=1\nCaption=買進Put",
     "OnClick=SpeedButton17Click"},
    {"SpeedButton18", &TOrderAlertForm::SpeedButton18, "PanelOption", 66, 3, 60, 21, "Tag=2\nCaption=賣出Call",
     "OnClick=SpeedButton18Click"},
    {"SpeedButton19", &TOrderAlertForm::SpeedButton19, "PanelOption", 66, 27, 60, 21, "Tag=3\nCaption=賣出Put",
     "OnClick=SpeedButton19Click"},
    {"ComboBox201", &TOrderAlertForm::ComboBox201, "PanelOption", 127, 2, 57, 21,
     "Style=csDropDownList\nItems=指數|股票", "OnChange=ComboBox201Change\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox200", &TOrderAlertForm::ComboBox200, "PanelOption", 186, 2, 130, 21, "Style=csOwnerDrawFixed",
     "OnChange=ComboBox200Change\nOnDrawItem=ComboBox200DrawItem\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox212", &TOrderAlertForm::ComboBox212, "PanelOption", 317, 2, 82, 21, "Style=csDropDownList",
     "OnChange=ComboBox212Change\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox213", &TOrderAlertForm::ComboBox213, "PanelOption", 401, 2, 63, 21, "Style=csDropDownList",
     "OnChange=ComboBox213Change\nOnKeyDown=TopPanelKeyDown"},
    {"KVSpeedButton20", &TOrderAlertForm::KVSpeedButton20, "PanelOption", 469, 2, 25, 21, "",
     "OnClick=KVSpeedButton20Click"},
    {"Label16", &TOrderAlertForm::Label16, "PanelOption", 500, 3, 37, 20, "Caption=口數", ""},
    {"Edit201", &TOrderAlertForm::Edit201, "PanelOption", 537, 2, 59, 21, "MaxLength=5\nText=0",
     "OnChange=Edit201Change\nOnDblClick=Edit201DblClick\nOnExit=Edit201Exit\nOnMouseUp=Edit201MouseUp\nOnKeyDown="
     "TopPanelKeyDown"},
    {"UpDown201", &TOrderAlertForm::UpDown201, "PanelOption", 596, 2, 16, 21, "Associate=Edit201\nPosition=0", ""},
    {"Label171", &TOrderAlertForm::Label171, "PanelOption", 138, 31, 32, 15, "Caption=倉別", ""},
    {"ComboBox202", &TOrderAlertForm::ComboBox202, "PanelOption", 186, 27, 130, 21, "Style=csDropDownList",
     "OnKeyDown=TopPanelKeyDown"},
    {"ComboBox203", &TOrderAlertForm::ComboBox203, "PanelOption", 317, 27, 178, 19, "Style=csOwnerDrawFixed",
     "OnChange=ComboBox203Change\nOnDrawItem=ComboBox203DrawItem\nOnKeyDown=TopPanelKeyDown"},
    {"Label18", &TOrderAlertForm::Label18, "PanelOption", 498, 29, 39, 20, "Caption=價位", ""},
    {"Edit202", &TOrderAlertForm::Edit202, "PanelOption", 537, 27, 62, 21, "Tag=2\nMaxLength=10",
     "OnChange=Edit202Change\nOnClick=Edit202Click\nOnEnter=Edit202Enter\nOnKeyDown=TopPanelKeyDown"},
    {"SBtnRefPriceO", &TOrderAlertForm::SBtnRefPriceO, "PanelOption", 599, 27, 11, 22, "Tag=2\nHint=參考價\nCaption=▼",
     "OnClick=SBtnRefPriceClick"},
    {"PanelOptComplex", &TOrderAlertForm::PanelOptComplex, "PanelOrder", 233, 0, 659, 52,
     "Color=clSkyBlue\nEnabled=False", ""},
    {"ComboBox501", &TOrderAlertForm::ComboBox501, "PanelOptComplex", 0, 2, 89, 21,
     "Tag=1\nStyle=csDropDownList\nItems=一般單式|價格價差|跨月價差|跨式組合|勒式組合|逆轉/轉換",
     "OnChange=ComboBox501Change\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox504", &TOrderAlertForm::ComboBox504, "PanelOptComplex", 89, 2, 114, 21, "Style=csDropDownList",
     "OnChange=ComboBox504Change\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox599", &TOrderAlertForm::ComboBox599, "PanelOptComplex", 204, 2, 98, 21, "Items=指數|股票",
     "OnChange=ComboBox599Change\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox503", &TOrderAlertForm::ComboBox503, "PanelOptComplex", -1, 27, 154, 21, "Style=csOwnerDrawFixed",
     "OnDrawItem=ComboBox503DrawItem\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox502", &TOrderAlertForm::ComboBox502, "PanelOptComplex", 153, 27, 50, 21,
     "Style=csDropDownList\nItems=新倉|平倉", "OnKeyDown=TopPanelKeyDown"},
    {"ComboBox500", &TOrderAlertForm::ComboBox500, "PanelOptComplex", 203, 27, 105, 19, "Style=csOwnerDrawFixed",
     "OnChange=ComboBox500Change\nOnDrawItem=ComboBox500DrawItem\nOnExit=ComboBox500Exit\nOnKeyDown=TopPanelKeyDown"},
    {"PanelComplex", &TOrderAlertForm::PanelComplex, "PanelOptComplex", 304, -2, 236, 27, "Color=clSkyBlue", ""},
    {"ComboBox511", &TOrderAlertForm::ComboBox511, "PanelComplex", 5, 4, 38, 21,
     "Tag=5\nStyle=csDropDownList\nMaxLength=1\nItems=買|賣",
     "OnChange=ComboBox511Change\nOnExit=BuySellCorrect\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox512", &TOrderAlertForm::ComboBox512, "PanelComplex", 43, 4, 80, 21, "Style=csDropDownList",
     "OnChange=ComboBox512Change\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox513", &TOrderAlertForm::ComboBox513, "PanelComplex", 123, 4, 58, 21, "Style=csDropDownList",
     "OnChange=ComboBox513Change\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox514", &TOrderAlertForm::ComboBox514, "PanelComplex", 180, 4, 53, 21,
     "Tag=2\nStyle=csDropDownList\nItems=Call|Put", "OnChange=ComboBox511Change\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox521", &TOrderAlertForm::ComboBox521, "PanelOptComplex", 308, 27, 38, 21,
     "Tag=1\nStyle=csDropDownList\nMaxLength=1\nItems=買|賣",
     "OnChange=ComboBox511Change\nOnExit=BuySellCorrect\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox522", &TOrderAlertForm::ComboBox522, "PanelOptComplex", 346, 27, 80, 21, "Tag=1\nStyle=csDropDownList",
     "OnChange=ComboBox512Change\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox523", &TOrderAlertForm::ComboBox523, "PanelOptComplex", 426, 27, 57, 21, "Tag=1\nStyle=csDropDownList",
     "OnChange=ComboBox513Change\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox524", &TOrderAlertForm::ComboBox524, "PanelOptComplex", 483, 27, 53, 21,
     "Tag=3\nStyle=csDropDownList\nItems=Call|Put", "OnChange=ComboBox511Change\nOnKeyDown=TopPanelKeyDown"},
    {"Label5", &TOrderAlertForm::Label5, "PanelOptComplex", 538, 3, 33, 20, "Caption=口數", ""},
    {"Edit501", &TOrderAlertForm::Edit501, "PanelOptComplex", 571, 2, 61, 21, "MaxLength=5\nText=0",
     "OnChange=Edit501Change\nOnDblClick=Edit501DblClick\nOnExit=Edit501Exit\nOnMouseUp=Edit501MouseUp\nOnKeyDown="
     "TopPanelKeyDown"},
    {"UpDown501", &TOrderAlertForm::UpDown501, "PanelOptComplex", 632, 2, 16, 21, "Associate=Edit501\nPosition=0", ""},
    {"Label7", &TOrderAlertForm::Label7, "PanelOptComplex", 536, 29, 36, 20, "Caption=差/和", ""},
    {"Edit502", &TOrderAlertForm::Edit502, "PanelOptComplex", 571, 26, 67, 21, "Tag=5\nMaxLength=10",
     "OnChange=Edit202Change\nOnClick=Edit202Click\nOnEnter=Edit202Enter\nOnKeyDown=TopPanelKeyDown"},
    {"SpeedButton3", &TOrderAlertForm::SpeedButton3, "PanelOptComplex", 636, 27, 13, 21,
     "Tag=2\nHint=參考價\nCaption=▼", "OnClick=SBtnRefPriceClick"},
    {"PanelIntFut", &TOrderAlertForm::PanelIntFut, "PanelOrder", 233, 0, 627, 52, "Enabled=False", ""},
    {"RadioButton9", &TOrderAlertForm::RadioButton9, "PanelIntFut", 0, 6, 47, 17, "Caption=買進\nChecked=True",
     "OnClick=RadioButton9Click\nOnExit=RadioButton9Exit\nOnKeyDown=TopPanelKeyDown"},
    {"RadioButton10", &TOrderAlertForm::RadioButton10, "PanelIntFut", 0, 30, 47, 17, "Tag=1\nCaption=賣出",
     "OnClick=RadioButton10Click\nOnExit=RadioButton10Exit\nOnKeyDown=TopPanelKeyDown"},
    {"Label10", &TOrderAlertForm::Label10, "PanelIntFut", 47, 4, 32, 15, "Caption=商品", ""},
    {"ComboBox300", &TOrderAlertForm::ComboBox300, "PanelIntFut", 80, 1, 82, 21, "Style=csDropDownList",
     "OnChange=ComboBox300Change\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox302", &TOrderAlertForm::ComboBox302, "PanelIntFut", 163, 1, 92, 21, "Style=csDropDownList",
     "OnChange=ComboBox302Change\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox303", &TOrderAlertForm::ComboBox303, "PanelIntFut", 256, 1, 76, 21, "Style=csDropDownList",
     "OnChange=ComboBox303Change\nOnKeyDown=TopPanelKeyDown"},
    {"KVSpeedButton15", &TOrderAlertForm::KVSpeedButton15, "PanelIntFut", 332, 2, 25, 20, "Visible=False",
     "OnClick=KVSpeedButton15Click"},
    {"Label11", &TOrderAlertForm::Label11, "PanelIntFut", 365, 4, 32, 15, "Caption=口數", ""},
    {"Edit301", &TOrderAlertForm::Edit301, "PanelIntFut", 395, 1, 29, 21, "MaxLength=5\nText=1",
     "OnDblClick=Edit301DblClick\nOnExit=Edit301Exit\nOnMouseUp=Edit301MouseUp\nOnKeyDown=TopPanelKeyDown"},
    {"UpDown301", &TOrderAlertForm::UpDown301, "PanelIntFut", 424, 1, 16, 21, "Associate=Edit301\nPosition=1", ""},
    {"Label12", &TOrderAlertForm::Label12, "PanelIntFut", 444, 4, 32, 15, "Caption=價位", ""},
    {"Edit303", &TOrderAlertForm::Edit303, "PanelIntFut", 476, 1, 54, 21, "Tag=3\nMaxLength=10",
     "OnKeyDown=TopPanelKeyDown"},
    {"SBtnRefPriceI301", &TOrderAlertForm::SBtnRefPriceI301, "PanelIntFut", 530, 1, 12, 21,
     "Tag=3\nHint=參考價\nCaption=▼", "OnClick=SBtnRefPriceClick"},
    {"Label13", &TOrderAlertForm::Label13, "PanelIntFut", 47, 30, 32, 15, "Caption=方式", ""},
    {"ComboBox306", &TOrderAlertForm::ComboBox306, "PanelIntFut", 80, 27, 61, 21, "Style=csDropDownList",
     "OnKeyDown=TopPanelKeyDown"},
    {"ComboBox304", &TOrderAlertForm::ComboBox304, "PanelIntFut", 142, 27, 161, 21,
     "Style=csDropDownList\nItems=FAK 成交後取消原委託單|FOK 成交否則取消|MIT 觸價轉市價|MTL 最佳委託價|ROD "
     "當日有效|SLO 停損限價",
     "OnChange=ComboBox304Change\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox305", &TOrderAlertForm::ComboBox305, "PanelIntFut", 304, 27, 135, 21, "Style=csDropDownList",
     "OnKeyDown=TopPanelKeyDown"},
    {"Label15", &TOrderAlertForm::Label15, "PanelIntFut", 444, 30, 32, 15, "Caption=觸價", ""},
    {"Edit304", &TOrderAlertForm::Edit304, "PanelIntFut", 476, 27, 54, 21, "Tag=4\nMaxLength=10",
     "OnKeyDown=TopPanelKeyDown"},
    {"SBtnRefPriceI302", &TOrderAlertForm::SBtnRefPriceI302, "PanelIntFut", 530, 27, 12, 21,
     "Tag=4\nHint=參考價\nCaption=▼\nVisible=False", "OnClick=SBtnRefPriceClick"},
    {"Edit305", &TOrderAlertForm::Edit305, "PanelIntFut", 543, 1, 41, 21, "Tag=1\nVisible=False",
     "OnKeyDown=TopPanelKeyDown"},
    {"Edit306", &TOrderAlertForm::Edit306, "PanelIntFut", 543, 27, 41, 21, "Tag=2\nVisible=False",
     "OnKeyDown=TopPanelKeyDown"},
    {"LabelDenominator1", &TOrderAlertForm::LabelDenominator1, "PanelIntFut", 585, 6, 25, 13,
     "Caption=/\nVisible=False", ""},
    {"LabelDenominator2", &TOrderAlertForm::LabelDenominator2, "PanelIntFut", 585, 32, 25, 13,
     "Caption=/\nVisible=False", ""},
    {"PanelButton", &TOrderAlertForm::PanelButton, "PanelOrder", 985, 0, 170, 51, "Color=clSkyBlue", ""},
    {"BtnOrder", &TOrderAlertForm::BtnOrder, "PanelButton", 9, 3, 40, 21, "Caption=OK", "OnClick=BtnOrderClick"},
    {"BtnClear", &TOrderAlertForm::BtnClear, "PanelButton", 51, 3, 40, 21, "Caption=清除", "OnClick=BtnClearClick"},
    {"BtnMarket", &TOrderAlertForm::BtnMarket, "PanelButton", 9, 27, 40, 21, "Caption=市價", "OnClick=BtnMarketClick"},
    {"BtnMktToLmt", &TOrderAlertForm::BtnMktToLmt, "PanelButton", 51, 27, 64, 21, "Caption=範圍市價",
     "OnClick=BtnMktToLmtClick"},
    {"LabelDisabledOrder", &TOrderAlertForm::LabelDisabledOrder, "PanelOrder", 240, 8, 600, 24,
     "Caption=\nFontColor=clWhite\nVisible=False", ""},
    {"StopLostBefPanel", &TOrderAlertForm::StopLostBefPanel, "PanelOrder", 0, 366, 1157, 23,
     "Align=alBottom\nBevelOuter=bvNone", ""},
    {"LabelRiskControlB", &TOrderAlertForm::LabelRiskControlB, "StopLostBefPanel", 0, 0, 1157, 23,
     "Align=alClient\nFontColor=clBlue", ""},
};

} // namespace

// Builds the form in a fixed order. The clear button and tab pages are made first, then Build
// creates the controls from ControlRows and ties their events to handlers. The stock tab and the
// symbol pickers follow because they copy control pointers that Build has to fill first. The
// typing rule, the fonts and the default button come last, since they too work on finished
// controls. A step that touches a control must stay below the Build call.
void TOrderAlertForm::CreateControls()
{
    using F = TOrderAlertForm;
    // Made before Build, so no control from the table exists yet. The links given here must
    // therefore reach the controls when the button is used; a control pointer copied at this point
    // would be taken before Build sets it. Its BtnClearClick is the handler of the clear button on
    // PanelButton.
    FClearButton = std::make_unique<orderpanels::TClearButton>(AlertFormClearLinks());
    // Also made ahead of the controls, under the same rule for its links. Two paths lead to this
    // object: PageControl1Change when the user picks another tab, and the stock tab's
    // SessionApplied link, which calls UpdateCurrentExchange on it. It has to be in place before
    // either can run.
    FTabPages =
        std::make_unique<orderpanels::TTabPages>(AlertFormTabPagesLinks(), orderpanels::AlertFormTabPagesStyle());
    // Rows and handlers meet only through strings. The name given here must equal the parent text
    // of PanelTop, PanelAccountGroup and PanelOrder, and a handler name must be spelt alike in its
    // row and in this list. Several names may share one method: SpeedButton17Click,
    // SpeedButton18Click and SpeedButton19Click all run TOptionTab::SpeedButton17Click, and their
    // buttons differ by Tag 1, 2 and 3, so keep those tags. Events that need no work here are
    // still listed, with NoAction. The panels are given as pointers to members, which lets
    // FStockPanel and FSymbolPickers be assigned after this call.
    formbuilder::Build(
        this, "OrderAlertForm", ControlRows,
        formbuilder::Handlers(
            formbuilder::Handler("RadioButton2MouseDown", &F::RadioButton2MouseDown),
            formbuilder::PanelHandlers(
                &F::FInput, &triggerpad::TAlertInput::TabEnter,
                formbuilder::Handler("PageControl1Enter", &orderpanels::TTabEnter::PageControl1Enter)),
            formbuilder::Handler("Edit001DblClick", &orderpanels::PickQuantity),
            formbuilder::Handler("Edit101DblClick", &orderpanels::PickQuantity),
            formbuilder::Handler("Edit201DblClick", &orderpanels::PickQuantity),
            formbuilder::Handler("Edit501DblClick", &orderpanels::PickQuantity),
            formbuilder::Handler("BtnOrderClick", &F::BtnOrderClick),
            formbuilder::PanelHandlers(
                &F::FProductLists,
                formbuilder::Handler("ComboBox212Change", &orderpanels::TProductLists::ComboBox212Change)),
            formbuilder::Handler("PageControl1Exit", &orderpanels::LeaveTabs),
            formbuilder::PanelHandlers(
                &F::FHints, &triggerpad::TAlertHints::StockEntry,
                formbuilder::Handler("ComboBox004Change", &orderpanels::TStockEntryChange::ComboBox004Change)),
            formbuilder::PanelHandlers(
                &F::FClearButton, formbuilder::Handler("BtnClearClick", &orderpanels::TClearButton::BtnClearClick)),
            // The complex and simple option panels and the foreign futures panel.
            formbuilder::Handler("Edit301DblClick", &orderpanels::ShowQuantityPicker),
            // The product tabs, the side buttons, the stock entry and the option
            // and foreign panels' own handlers.
            formbuilder::PanelHandlers(
                &F::FTabPages, formbuilder::Handler("PageControl1Change", &orderpanels::TTabPages::PageControl1Change)),
            formbuilder::Handler("ComboBox201Change", &F::FillOptionProducts),
            formbuilder::Handler("ComboBox599Change", &F::FillComplexOptionProducts),
            formbuilder::Handler("PageControl1GetImageIndex", &orderpanels::NoTabImage),
            formbuilder::Handler("PanelStockResize", &F::PanelStockResize),
            // The tabs' symbol-list buttons.
            formbuilder::PanelHandlers(
                &F::FSymbolPickers,
                formbuilder::Handler("KVSpeedButton10Click", &orderpanels::TSymbolPickers::KVSpeedButton10Click),
                formbuilder::Handler("KVSpeedButton9Click", &orderpanels::TSymbolPickers::KVSpeedButton9Click),
                formbuilder::Handler("KVSpeedButton20Click", &orderpanels::TSymbolPickers::KVSpeedButton20Click),
                formbuilder::Handler("KVSpeedButton15Click", &orderpanels::TSymbolPickers::KVSpeedButton15Click)),
            // The foreign futures tab's lists and sides are the shared tab's.
            formbuilder::PanelHandlers(
                &F::FForeignFuturesTab, formbuilder::Handler("RadioButton9Exit", &orderpanels::NoAction),
                formbuilder::Handler("RadioButton10Exit", &orderpanels::NoAction),
                formbuilder::Handler("RadioButton9Click", &orderpanels::TForeignFuturesTab::RadioButton9Click),
                formbuilder::Handler("RadioButton10Click", &orderpanels::TForeignFuturesTab::RadioButton9Click),
                formbuilder::Handler("ComboBox300Change", &orderpanels::TForeignFuturesTab::ComboBox300Change),
                formbuilder::Handler("ComboBox302Change", &orderpanels::TForeignFuturesTab::ComboBox302Change),
                formbuilder::Handler("ComboBox304Change", &orderpanels::TForeignFuturesTab::ComboBox304Change)),
            formbuilder::PanelHandlers(
                &F::FForeignFuturesTab, &orderpanels::TForeignFuturesTab::ContractBox,
                formbuilder::Handler("ComboBox303Change", &orderpanels::TForeignContractBox::ComboBox303Change)),
            formbuilder::PanelHandlers(&F::FFuturesPanel,
                                       formbuilder::Handler("ComboBox105Change", &TFuturesTab::ComboBox105Change),
                                       formbuilder::Handler("ComboBox102BChange", &TFuturesTab::ComboBox102BChange),
                                       formbuilder::Handler("ComboBox103Change", &TFuturesTab::ComboBox103Change),
                                       formbuilder::Handler("ComboBox102Exit", &TFuturesTab::ComboBox102Exit),
                                       formbuilder::Handler("KVSpeedButton7Click", &TFuturesTab::KVSpeedButton7Click),
                                       formbuilder::Handler("KVSpeedButton8Click", &TFuturesTab::KVSpeedButton7Click),
                                       formbuilder::Handler("Edit102Change", &TFuturesTab::Edit102Change),
                                       formbuilder::Handler("Edit102Click", &orderpanels::NoAction)),
            // The price words, the price pick-up and the quantity edits' selection are the prices'.
            formbuilder::PanelHandlers(
                &F::FPrices, formbuilder::Handler("BtnMarketClick", &triggerpad::TAlertPrices::BtnMarketClick),
                formbuilder::Handler("BtnMktToLmtClick", &triggerpad::TAlertPrices::BtnMktToLmtClick),
                formbuilder::Handler("ComboBox101BChange", &triggerpad::TAlertPrices::ComboBox101BChange),
                formbuilder::Handler("ComboBox203Change", &triggerpad::TAlertPrices::ComboBox203Change),
                formbuilder::Handler("Edit101AMouseUp", &triggerpad::TAlertPrices::SelectEditOnce),
                formbuilder::Handler("Edit101BMouseUp", &triggerpad::TAlertPrices::SelectEditOnce),
                formbuilder::Handler("Edit201MouseUp", &triggerpad::TAlertPrices::SelectEditOnce),
                formbuilder::Handler("Edit301MouseUp", &triggerpad::TAlertPrices::SelectEditOnce),
                formbuilder::Handler("Edit501MouseUp", &triggerpad::TAlertPrices::SelectEditOnce),
                formbuilder::Handler("Edit101AExit", &triggerpad::TAlertPrices::ClearEditSelectMark),
                formbuilder::Handler("Edit101BExit", &triggerpad::TAlertPrices::ClearEditSelectMark),
                formbuilder::Handler("Edit201Exit", &triggerpad::TAlertPrices::ClearEditSelectMark),
                formbuilder::Handler("Edit301Exit", &triggerpad::TAlertPrices::ClearEditSelectMark),
                formbuilder::Handler("Edit501Exit", &triggerpad::TAlertPrices::ClearEditSelectMark)),
            formbuilder::PanelHandlers(
                &F::FPrices, &triggerpad::TAlertPrices::PriceTables,
                formbuilder::Handler("SBtnRefPriceClick", &orderpanels::TPriceTableOpeners::SBtnRefPriceClick),
                formbuilder::Handler("SpeedButton2Click", &orderpanels::TPriceTableOpeners::SBtnRefPriceClick),
                formbuilder::Handler("Edit202Enter", &orderpanels::TPriceTableOpeners::Edit202Enter)),
            // The futures and option quantities' per-order caps are the order form's.
            formbuilder::PanelHandlers(
                &F::QuantityCaps, formbuilder::Handler("Edit101AChange", &orderpanels::TQuantityCaps::Edit101AChange),
                formbuilder::Handler("Edit101BChange", &orderpanels::TQuantityCaps::Edit101BChange),
                formbuilder::Handler("Edit201Change", &orderpanels::TQuantityCaps::Edit201Change),
                formbuilder::Handler("Edit501Change", &orderpanels::TQuantityCaps::Edit501Change)),
            // A complex leg's side check is the sides'.
            formbuilder::PanelHandlers(
                &F::FSides, formbuilder::Handler("BuySellCorrect", &triggerpad::TAlertSides::BuySellCorrect)),
            // The simple option tab's sides, product, strike, quantity and price are its panel's.
            formbuilder::PanelHandlers(
                &F::FOptionPanel, formbuilder::Handler("SpeedButton16Click", &TOptionTab::SpeedButton16Click),
                formbuilder::Handler("SpeedButton17Click", &TOptionTab::SpeedButton17Click),
                formbuilder::Handler("ComboBox200Change", &TOptionTab::ComboBox200Change),
                formbuilder::Handler("ComboBox213Change", &TOptionTab::ComboBox213Change),
                formbuilder::Handler("Edit202Change", &TOptionTab::Edit202Change),
                formbuilder::Handler("Edit202Click", &TOptionTab::Edit202Click),
                formbuilder::Handler("SpeedButton18Click", &TOptionTab::SpeedButton17Click),
                formbuilder::Handler("SpeedButton19Click", &TOptionTab::SpeedButton17Click),
                formbuilder::Handler("RadioButtonSimpleClick", &TOptionTab::RadioButtonSimpleClick)),
            // The account strip, the account search and the futures kinds are the accounts'.
            formbuilder::PanelHandlers(
                &F::FAccounts,
                formbuilder::Handler("ComboBoxLeaderChange", &triggerpad::TAlertAccounts::ComboBoxLeaderChange),
                formbuilder::Handler("ComboBoxGroupChange", &triggerpad::TAlertAccounts::ComboBoxGroupChange),
                formbuilder::Handler("ComboBoxAccountChange", &triggerpad::TAlertAccounts::ComboBoxAccountChange)),
            formbuilder::PanelHandlers(
                &F::FAccounts, &triggerpad::TAlertAccounts::SearchEdit,
                formbuilder::Handler("Edit1KeyDown", &orderaccounts::TAccountSearchEdit::Edit1KeyDown),
                formbuilder::Handler("Edit1Exit", &orderaccounts::TAccountSearchEdit::Edit1Exit)),
            // Layout A's contract box keeps a typed quantity (the futures tab's style).
            formbuilder::PanelHandlers(
                &F::FFuturesPanel, &TFuturesTab::ContractBox,
                formbuilder::Handler("ComboBox102Change", &orderpanels::TFuturesContractBox::ComboBox102Change)),
            // The panels' keys are the input's.
            formbuilder::PanelHandlers(
                &F::FInput, formbuilder::Handler("TopPanelKeyDown", &triggerpad::TAlertInput::TopPanelKeyDown)),
            formbuilder::PanelHandlers(
                &F::FMessages, &triggerpad::TAlertMessages::TabWalk,
                formbuilder::Handler("PageControl1Changing", &orderpanels::TTabWalk::PageControl1Changing)),
            // The futures layout B lists, the tab moves and the owner-drawn lists are the messages'.
            formbuilder::PanelHandlers(
                &F::FMessages,
                formbuilder::Handler("ComboBox105BChange", &triggerpad::TAlertMessages::ComboBox105BChange),
                formbuilder::Handler("ComboBox107BChange", &triggerpad::TAlertMessages::ComboBox107BChange),
                formbuilder::Handler("SpeedButton1Click", &triggerpad::TAlertMessages::SpeedButton1Click),
                formbuilder::Handler("ComboBox500Change", &triggerpad::TAlertMessages::ComboBox500Change),
                formbuilder::Handler("ComboBox101ADrawItem", &triggerpad::TAlertMessages::PaintRowItem),
                formbuilder::Handler("ComboBox101BDrawItem", &triggerpad::TAlertMessages::PaintRowItem),
                formbuilder::Handler("ComboBox102BDrawItem", &triggerpad::TAlertMessages::PaintRowItem),
                formbuilder::Handler("ComboBox200DrawItem", &triggerpad::TAlertMessages::PaintRowItem),
                formbuilder::Handler("ComboBox203DrawItem", &triggerpad::TAlertMessages::PaintRowItem),
                formbuilder::Handler("ComboBox500DrawItem", &triggerpad::TAlertMessages::PaintRowItem),
                formbuilder::Handler("ComboBox503DrawItem", &triggerpad::TAlertMessages::PaintRowItem)),
            // The stock tab's price buttons, symbol entry, sessions and sides are its own.
            formbuilder::PanelHandlers(
                &F::FStockPanel, formbuilder::Handler("ComboBox004Select", &orderpanels::TStockTab::ComboBox004Select),
                formbuilder::Handler("ComboBox003DrawItem", &orderpanels::TStockPanel::ComboBox003DrawItem),
                formbuilder::Handler("ComboBox004KeyUp", &orderpanels::TStockPanel::ComboBox004KeyUp),
                formbuilder::Handler("Edit001MouseUp", &orderpanels::TStockTab::Edit001MouseUp),
                formbuilder::Handler("Edit001Exit", &orderpanels::TStockTab::Edit001Exit),
                formbuilder::Handler("KVSpeedButton3Click", &orderpanels::TStockTab::KVSpeedButton3Click),
                formbuilder::Handler("ComboBox002Change", &orderpanels::TStockTab::ComboBox002Change),
                formbuilder::Handler("ComboBox003Change", &orderpanels::TStockTab::ComboBox003Change),
                formbuilder::Handler("ComboBox005Change", &orderpanels::NoAction),
                formbuilder::Handler("ComboBox005DrawItem", &orderpanels::TStockPanel::ComboBox005DrawItem),
                formbuilder::Handler("Edit002Click", &orderpanels::NoAction),
                formbuilder::Handler("KVSpeedButton4Click", &orderpanels::TStockTab::KVSpeedButton3Click),
                formbuilder::Handler("SpeedButton4Click", &orderpanels::TStockTab::PutLimitUp),
                formbuilder::Handler("SpeedButton5Click", &orderpanels::TStockPanel::PutLastPrice),
                formbuilder::Handler("SpeedButton6Click", &orderpanels::TStockTab::PutLimitDown),
                formbuilder::Handler("SpeedButton7Click", &orderpanels::TStockPanel::PutMarketWord),
                formbuilder::Handler("ComboBox004Exit", &orderpanels::TStockTab::ComboBox004Exit)),
            // The complex option tab's kinds, strategies and legs are its panel's.
            formbuilder::PanelHandlers(
                &F::FOptionPanel, &TOptionTab::FComplexOptionPanel,
                formbuilder::Handler("ComboBox501Change", &orderpanels::TComplexOptionPanel::KindChanged),
                formbuilder::Handler("ComboBox504Change", &orderpanels::TComplexOptionPanel::StrategyChanged),
                formbuilder::Handler("ComboBox511Change", &orderpanels::TComplexOptionPanel::LegChanged),
                formbuilder::Handler("ComboBox500Exit", &orderpanels::TComplexOptionPanel::ProductTyped)),
            formbuilder::PanelHandlers(
                &F::FOptionPanel, &TOptionTab::FComplexLegLists,
                formbuilder::Handler("ComboBox512Change", &orderpanels::TFirstItemLegLists::MonthChanged),
                formbuilder::Handler("ComboBox513Change", &orderpanels::TFirstItemLegLists::StrikeChanged))));
    // The stock tab, with the controls its handlers work on.
    FStockPanel = MakeStockTab();
    // Has to follow Build because ComboBox200, the product list of the simple option panel, is
    // handed over here as a control. The four symbol-list buttons were tied to this member in the
    // handler list above, so it must be filled before the user can click one of them. It is given
    // the form itself and is owned by the form, so the two share one lifetime.
    FSymbolPickers = std::make_unique<orderpanels::TSymbolPickers>(*this, TicketKitLink, ChildStatus, ComboBox200,
                                                                   orderpanels::TSymbolPickerStyle{6});

    // The order type of a foreign order is picked from its list, never typed on line.
    orderpanels::RefuseTypingOnLine(ComboBox304);

    // The resource's fonts: the risk line in bold blue Arial, the disabled-order label large.
    QFont risk(QStringLiteral("Arial"));
    // The size is in pixels, not points, so it does not follow the screen's resolution setting. It
    // is matched to the design height of the strip: 19 pixels of text inside StopLostBefPanel,
    // which is 23 high. A larger value needs a taller strip in the table as well.
    risk.setPixelSize(19);
    risk.setBold(true);
    // Replaces the whole font the label had after Build. The blue is not part of a QFont; it comes
    // from FontColor=clBlue in the label's row, so a change of colour belongs in the table and a
    // change of face or weight belongs here.
    LabelRiskControlB->setFont(risk);
    // Starts from a copy of the label's present font, unlike the risk line, which gets a new one.
    // Family and weight therefore stay as Build left them and only the size differs.
    QFont large = LabelDisabledOrder->font();
    // Again in pixels, to fit the label's design height of 24. The label's row has an empty
    // caption and Visible=False, so the size shows only once the label is given a text and made
    // visible.
    large.setPixelSize(19);
    // QFont is a value, so the new size stays in the local copy until it is set back on the label.
    // Without this line the change above would have no effect.
    LabelDisabledOrder->setFont(large);
    // In a Qt dialog the default button is the one Enter presses when the focused control does not
    // use the key itself, so Enter can reach BtnOrderClick. The button stands on PanelButton
    // inside PanelOrder, whose row starts with Enabled=False, and a disabled parent keeps its
    // children from being pressed. Keep this in mind before enabling PanelOrder earlier or moving
    // the button to another parent.
    BtnOrder->setDefault(true);
}

// Gathers what the stock tab needs and hands the finished tab to the caller. First come the
// controls, then the links through which the tab asks the form for prices, sides, hints and
// messages, and last two callbacks set on the tab itself. It must run after Build, since the
// control pointers are copied as they stand at the call. The links capture the form and look up
// FPrices, FSides, FMessages, FHints, FInput and FSymbols when they are called, so those must
// exist by the first event, and the tab must not outlive the form.
std::unique_ptr<orderpanels::TStockTab> TOrderAlertForm::MakeStockTab()
{
    // A plain bundle of pointers to the form's controls. The entries under Panel are used twice:
    // as part of the whole bundle and alone, when the tab's style is made from c.Panel. Fill them
    // all before the tab is constructed further down.
    orderpanels::TStockTabControls c;
    // The session list. Its position matters beyond the tab: the SessionChanged link below shows
    // the market price button only while item 0 is chosen, so a change in the order of the list's
    // items changes that rule too. FPrices is given this same box when an order amount is checked.
    c.Panel.Session = ComboBox002;
    // Its row lists 現股, 融資 and 融券, that is cash, margin purchase and short sale, at positions 0, 1
    // and 2. The box is owner-drawn, so its items are painted by the stock panel's
    // ComboBox003DrawItem; a new item in the row has to suit that painter as well.
    c.Panel.TradeType = ComboBox003;
    // The symbol box takes typed text as well as a choice from its list, with upper-case entry and
    // automatic completion off. Its events are split between two objects: ComboBox004Change goes
    // to the stock entry under FHints, while Select, KeyUp and Exit go to the stock tab. Text can
    // therefore stand in the box before the tab has resolved it, which is why a resolver is set at
    // the end of this method.
    c.Panel.Symbol = ComboBox004;
    // Holds ROD, IOC and FOK at positions 0, 1 and 2, painted by the stock panel. Its change event
    // is tied to NoAction, so a new choice triggers nothing at that moment; whoever needs the
    // condition has to read the box.
    c.Panel.Condition = ComboBox005;
    // The quantity is text. The edit admits four characters while its up-down runs from 0 to 999,
    // so the range of the arrows does not bound what can be typed: 1500 fits the edit but lies
    // beyond the arrows. Code that reads the quantity should not take 999 as its upper bound.
    c.Panel.Quantity = Edit001;
    // The price is kept as text of at most nine characters. Clicking the box is tied to NoAction
    // on this form. The same edit goes to CheckOrderAmount together with the session, symbol and
    // quantity controls, so all four must stay those of one panel.
    c.Panel.Price = Edit002;
    // These four buttons must agree with the handler list in CreateControls: SpeedButton4 runs
    // PutLimitUp, SpeedButton5 PutLastPrice, SpeedButton6 PutLimitDown and SpeedButton7
    // PutMarketWord. Swapping two fields here without swapping their handlers would leave the tab
    // holding one button while the click does the work of another. All four start hidden, and they
    // overlap the places of the reference price and risk labels.
    c.Panel.LimitUp = SpeedButton4;
    c.Panel.Last = SpeedButton5;
    c.Panel.LimitDown = SpeedButton6;
    c.Panel.Market = SpeedButton7;
    // The account box is not on the stock panel. It stands on Panel5 under the product tabs, where
    // the other product panels use it too, and its change event belongs to FAccounts. The stock
    // tab shares this control and must not treat it as its own.
    c.Account = ComboBoxAccount;
    // Tied to Edit001 by the Associate property in its row, which is why the edit's row comes
    // first in the table. Both start at 1. Replacing the quantity edit means changing the Quantity
    // entry above, the Associate text and this pairing together.
    c.UpDown001 = UpDown001;
    // The caption beside the quantity, 單位 (unit) in its row. The one after the price, 元 (dollars),
    // follows. The tab gets pointers to the form's own labels, so whatever it does to them shows
    // directly on the form.
    c.Label17 = Label17;
    c.Label6 = Label6;
    // The tab gets this arrow button as a control only. Its click does not come to the stock tab:
    // SpeedButton2Click runs the price table openers' SBtnRefPriceClick, the same method as the
    // arrows of the futures, option and foreign futures panels.
    c.SpeedButton2 = SpeedButton2;
    // The buy button, and the sell button after it. Both clicks run
    // TStockTab::KVSpeedButton3Click, so the method name does not tell which side was pressed. The
    // rows tell them apart: the sell button has Tag=1 and the buy button names no tag. The
    // MarkSideButtons link passes that tag on as the side, so the tags are part of the logic, not
    // decoration.
    c.KVSpeedButton3 = KVSpeedButton3;
    c.KVSpeedButton4 = KVSpeedButton4;
    // The tab also asks for the active page through the ActivePageNumber link. Pages are created
    // in row order, which is not the order of the member numbers: TabSheet1, TabSheet5, TabSheet2,
    // TabSheet3, TabSheet4, TabSheet6, TabSheet7. Counting from 0 over all pages, futures
    // (TabSheet2) is thus 2 and odd lots (TabSheet7) is 6. Moving a row shifts these numbers.
    c.PageControl1 = PageControl1;
    // The panel's colour also carries the side: the PaintSide link recolours it and then paints
    // its surroundings to match. Its design colour is therefore not lasting.
    c.PanelStock = PanelStock;
    // The tab's way back into the form. The entries are designated initializers, which C++ accepts
    // only in the order the struct declares them, so a new link goes at its declared place and not
    // at the end. Those written as {} are left at their default value because this form supplies
    // nothing for them. The lambdas hold just the form pointer and read its members at each call,
    // so they see later changes of ClearingItems, ClearUsed and the panels.
    orderpanels::TStockTabLinks links{
        .Bindings = *this,
        .Text = {},
        .ActivePageNumber = [this] { return PageControl1->ActivePageIndex(); },
        .ClearInProgress = [this] { return ClearingItems; },
        .StartClear = [this] { ClearingItems = true; },
        .SessionStart = {},
        .SessionLimits = {},
        .SessionApplied = [this] { FTabPages->UpdateCurrentExchange(); },
        .SessionChanged =
            [this] {
                // Must stay first, because the next line reads through CfgCover. The RefreshHint
                // link below keeps the same order.
                EnsureConfigCovers();
                // Both conditions must hold. With item 0 chosen and GetCeilFloorButton false, the
                // button is shown. With item 0 and GetCeilFloorButton true it is hidden, and with
                // item 1 it is hidden whatever the setting. An empty selection, position -1, hides
                // it as well, and in these last cases the setting is not even asked. Since the
                // result is set both ways, returning to item 0 can bring the button back.
                BtnMarket->SetVisible(ComboBox002->ItemIndex() == 0 && !CfgCover->GetCeilFloorButton());
                // Runs at each call of this link, whether the button was just shown or hidden, so
                // keep it outside any condition on the button.
                BroadcastAccountSync(false);
            },
        .ConditionLast = {},
        // The hint line as a quote relay refreshes it; the risk-management hints come with the
        // method.
        .RefreshHint =
            [this] {
                // Needed on this path too, since a hint refresh can come without a session change
                // before it, and the test below reads CfgCover.
                EnsureConfigCovers();
                // The hint type picks one of two sources, and exactly one runs. Type 4 has the
                // stock hints show the risk notes; any other value, say 0 or 3, goes to the
                // input's quote relay. The type is asked for at each refresh rather than kept, so
                // this link holds no state of its own. A further type that needs its own text must
                // be tested before the else.
                if (CfgCover->GetHintType() == 4)
                    FHints->StockHints.ShowStockRiskNotes();
                else
                    FInput->HandleQuoteRelay();
            },
        .AmountWithinLimit = [this] { return FPrices->CheckOrderAmount(ComboBox002, ComboBox004, Edit002, Edit001); },
        .MarkSideButtons = [this](TBitBtn* button) { FSides->PressSideHooks(0, button->Tag()); },
        .PaintSide =
            [this](std::int32_t side) {
                // The panel itself takes the colour of the given side first. The colour is asked
                // from FSides rather than written here, so the side colours are kept in one place
                // for this link.
                PanelStock->SetColor(FSides->GetSideColor(side, false));
                // Reads the colour back from the panel, so it must follow SetColor. In the reverse
                // order the surroundings would get the colour of the side shown before, for
                // example the buy colour just after a switch to sell.
                FSides->PaintAroundPanel(PanelStock->Color());
            },
        .DefaultOrderPrice = [this](records::SymbolRecord* symbol,
                                    char side) { return FPrices->GetDefaultOrderPrice(symbol, side); },
        .SymbolChosen =
            [this](records::SymbolRecord*) {
                // The chosen record is passed to this link but not used: neither call here
                // receives it. The form's own state must therefore already reflect the new symbol
                // when the tab calls this link.
                FMessages->OwnerCaption.NotifyOwnerCaption(0);
                // The hint is refreshed after the owner's caption. EntryTaken further down makes
                // the same two calls in the opposite order, so the two links are not
                // interchangeable as they stand.
                FHints->StockHints.RefreshStockHint();
            },
        .SymbolChoiceDone =
            [this] {
                // Raises the same flag that StartClear sets and ClearInProgress reports. The link
                // never lowers it: if ClearUsed is false, ClearingItems keeps the value it had.
                // After a choice made while ClearUsed is true, the tab's next question through
                // ClearInProgress is answered with true, unless the flag has been lowered in
                // between.
                if (ClearUsed)
                    ClearingItems = true;
            },
        .OrderBox =
            [this](const std::string& text, const std::string& caption, UINT flags, bool) {
                // Tests one bit rather than comparing the whole value, so icon bits in the flags
                // do not disturb it. MB_OKCANCEL is 1: with a warning icon the flags are 0x31, and
                // 0x31 & 1 is 1, so the user is asked and the answer is returned. A plain OK box
                // with the same icon is 0x30, which gives 0 and goes on to the message below.
                if (flags & MB_OKCANCEL)
                    return FSymbols->AskOrderMessage(text, caption);
                // Reached when there is nothing to decide. Only text and caption are passed on;
                // the flags, with any icon they name, are dropped here, and the link's last
                // parameter is unnamed and unused in both branches.
                ShowOrderMessage(text, caption);
                // A plain message offers no refusal, so the tab is told OK. This gives both
                // branches an answer of the same kind, and a caller that goes on only after IDOK
                // is not stopped by a mere notice.
                return IDOK;
            },
        .QuoteSlot = [this]() -> records::TQuoteSymbolRecord*& { return FSymbols->CurrentSymbol; },
        .NextControl = [this](bool forward) { NextControl(forward); },
        .RefuseEmerging =
            [this](records::SymbolRecord* symbol) {
                // Wraps the record to get the product's name, while the code in the message is
                // read from the record's key directly. The record must not be null, since
                // symbol->Key is read without a test.
                TOrdSym orderSymbol(symbol);
                // Tells the user that alert orders do not take emerging-board products, with the
                // code and name in the brackets. Both come from the record as code page 950 text,
                // while the message itself is UTF-8, so each is converted before it is put in;
                // unconverted Chinese names would come out garbled. A code 1234 with the name 甲乙
                // ends the sentence with （1234 甲乙）. The link only informs: it changes no control
                // and returns nothing to the tab.
                ShowOrderMessage(Format("警示下單不支援委託興櫃商品（%s %s）。",
                                        plat::Cp950ToUtf8(records::FieldString(symbol->Key.sno)),
                                        plat::Cp950ToUtf8(orderSymbol.GetName().bytes)),
                                 "下單訊息 - 商品錯誤");
            },
        .TakeEmerging = {},
        .SymbolEntered = {},
        .EntryTaken =
            [this] {
                // Runs when the tab reports a taken entry, and does the same two things as
                // SymbolChosen with the hint first. A change to what follows a new symbol usually
                // has to be made in both links, because typing and choosing reach the form
                // separately.
                FHints->StockHints.RefreshStockHint();
                FMessages->OwnerCaption.NotifyOwnerCaption(0);
            },
        .SideConvertMode = {},
        .SkipSymbolExit = {}};
    // The controls are passed as c, not moved, because the style in the same call also reads
    // c.Panel; moving c would make the result depend on the order in which the arguments are
    // evaluated. The links are moved, so the local variable must not be used after this statement.
    // Anything more the tab needs has to go through its setters, as below.
    auto tab =
        std::make_unique<orderpanels::TStockTab>(c, orderpanels::AlertFormStockTabStyle(c.Panel), std::move(links));
    // A symbol typed but not yet resolved is resolved before a price word.
    tab->SetSymbolResolver([this] {
        // An empty box is left alone, so there is no attempt to resolve nothing. Otherwise the
        // tab's own exit handler is run as if the focus had left the box, with no sender. It is
        // reached through FStockPanel rather than the local tab, because the local pointer gives
        // up the object on return. FStockPanel is assigned only when CreateControls receives the
        // result, so the resolver must not be called before then.
        if (!ComboBox004->Text().empty())
            FStockPanel->ComboBox004Exit(nullptr);
    });
    // Hands the tab's force flag to the stock hints unchanged and returns their answer to the tab,
    // so the decision whether a hint may be cleared stays with FHints. Like the links, it looks up
    // FHints when called and not here.
    tab->SetHintClearer([this](bool force) { return FHints->StockHints.ClearStockHints(force); });
    // Ownership goes to the caller, which stores the tab in FStockPanel. No raw pointer to the tab
    // is kept in the callbacks, so they stay valid after the move; what they do depend on is the
    // form, through the captured this.
    return tab;
}
