// The control table of the order form: every published control with its kind (the type of its
// member), its parent, its design place and size, its design properties and the names of the
// handlers its events call. The form builds its controls from this table alone.
#include "modules/tradepad/accountform.h"
#include "modules/tradepad/ordersymbolresolver.h"
#include "modules/tradepad/foreignorderlists.h"
#include "modules/tradepad/orderproductlists.h"
#include "modules/tradepad/orderformkeys.h"
#include "modules/tradepad/shared/orderpanels.h"
#include "modules/tradepad/conditionbar.h"
#include "modules/tradepad/emergingtab.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/ordersidebuttons.h"
#include "modules/tradepad/panelclear.h"
#include "modules/tradepad/quantityedits.h"
#include "modules/tradepad/scaleorderbar.h"
#include "modules/tradepad/shared/stocktab.h"
#include "modules/tradepad/shared/tabpages.h"
#include "modules/tradepad/orderformaccounts.h"
#include "modules/tradepad/orderformbatch.h"
#include "modules/tradepad/orderformcombos.h"
#include "modules/tradepad/orderformmargin.h"
#include "modules/tradepad/orderformtexts.h"

#include "components/colorbutton.h"
#include "components/forms/formbuilder.h"
#include "components/controls/pages.h"
#include "platform/net/nmhttp.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/findcomponent.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/updown.h"

#include <QtGui/QFont>

#include <string_view>

namespace {

using TAccountControlRow =
    formbuilder::TControlRow<TTAccountForm, TPanel, TLabel, TEdit, TComboBox, TBitBtn, TSpeedButton, TUpDown,
                             TRadioButton, TCheckBox, TColorButton, TPageControles, TTabSheetes, TNMHTTP>;

// Rows whose parent is the form come with it; a row's parent may come later in the table.
const TAccountControlRow ControlRows[] = {
    {"Panel4", &TTAccountForm::Panel4, "TAccountForm", 0, 51, 1294, 661,
     "Align=alClient\nColor=clSkyBlue\nEnabled=False", ""},
    {"PanelOption", &TTAccountForm::PanelOption, "Panel4", 288, 277, 623, 52, "Enabled=False", ""},
    {"Label14", &TTAccountForm::Label14, "PanelOption", 138, 6, 32, 15, "Caption=商品", ""},
    {"KVSpeedButton20", &TTAccountForm::KVSpeedButton20, "PanelOption", 469, 2, 25, 21, "",
     "OnClick=KVSpeedButton20Click"},
    {"Label16", &TTAccountForm::Label16, "PanelOption", 500, 3, 37, 20, "Caption=口數", ""},
    {"Label171", &TTAccountForm::Label171, "PanelOption", 138, 31, 46, 15, "Caption=倉別", ""},
    {"SBtnRefPriceO", &TTAccountForm::SBtnRefPriceO, "PanelOption", 599, 27, 11, 22, "Tag=2\nHint=參考價\nCaption=▼",
     "OnClick=SBtnRefPriceClick"},
    {"Label18", &TTAccountForm::Label18, "PanelOption", 498, 29, 39, 20, "Caption=價位", ""},
    {"ComboBox200", &TTAccountForm::ComboBox200, "PanelOption", 186, 2, 130, 21,
     "Style=csDropDownList\nItems=台指|南亞|中鋼|聯電|台積電|富邦金",
     "OnChange=ComboBox200Change\nOnDrawItem=ComboBox200DrawItem\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox212", &TTAccountForm::ComboBox212, "PanelOption", 317, 2, 82, 21, "Style=csDropDownList",
     "OnChange=ComboBox212Change\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox213", &TTAccountForm::ComboBox213, "PanelOption", 401, 2, 63, 21, "Style=csDropDownList",
     "OnChange=ComboBox213Change\nOnKeyDown=TopPanelKeyDown"},
    {"UpDown201", &TTAccountForm::UpDown201, "PanelOption", 596, 2, 16, 21, "Associate=Edit201\nPosition=0",
     "OnClick=UpDownClickEx"},
    {"Edit202", &TTAccountForm::Edit202, "PanelOption", 537, 27, 62, 21, "Tag=2\nMaxLength=10",
     "OnChange=Edit202Change\nOnClick=Edit202Click\nOnEnter=Edit202Enter\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox203", &TTAccountForm::ComboBox203, "PanelOption", 317, 27, 178, 19,
     "Style=csOwnerDrawFixed\nItems=台指|南亞|中鋼|聯電|台積電|富邦金",
     "OnDrawItem=ComboBox203DrawItem\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox202", &TTAccountForm::ComboBox202, "PanelOption", 186, 27, 130, 21,
     "Style=csDropDownList\nItems=台指|南亞|中鋼|聯電|台積電|富邦金", "OnKeyDown=TopPanelKeyDown"},
    {"Edit201", &TTAccountForm::Edit201, "PanelOption", 537, 2, 59, 21, "MaxLength=5\nText=0",
     "OnChange=Edit201Change\nOnDblClick=Edit101DblClick\nOnExit=Edit201Exit\nOnKeyDown=TopPanelKeyDown\nOnMouseUp="
     "Edit201MouseUp"},
    {"SpeedButton16", &TTAccountForm::SpeedButton16, "PanelOption", 2, 3, 60, 21, "Caption=買進Call",
     "OnClick=SpeedButton16Click"},
    {"SpeedButton17", &TTAccountForm::SpeedButton17, "PanelOption", 2, 27, 60, 21, "Tag=1\nCaption=買進Put",
     "OnClick=SpeedButton17Click"},
    {"SpeedButton18", &TTAccountForm::SpeedButton18, "PanelOption", 66, 3, 60, 21, "Tag=2\nCaption=賣出Call",
     "OnClick=SpeedButton17Click"},
    {"SpeedButton19", &TTAccountForm::SpeedButton19, "PanelOption", 66, 27, 60, 21, "Tag=3\nCaption=賣出Put",
     "OnClick=SpeedButton17Click"},
    {"ComboBox299", &TTAccountForm::ComboBox299, "PanelOption", 127, 2, 57, 21, "Items=指數|股票|夜盤",
     "OnChange=ComboBox299Change\nOnKeyDown=TopPanelKeyDown"},
    {"PanelIntFut", &TTAccountForm::PanelIntFut, "Panel4", 288, 420, 627, 52, "Enabled=False", ""},
    {"Label10", &TTAccountForm::Label10, "PanelIntFut", 47, 4, 32, 15, "Caption=商品", ""},
    {"Label13", &TTAccountForm::Label13, "PanelIntFut", 47, 30, 32, 15, "Caption=方式", ""},
    {"Label15", &TTAccountForm::Label15, "PanelIntFut", 444, 30, 32, 15, "Caption=觸價", ""},
    {"SBtnRefPriceI302", &TTAccountForm::SBtnRefPriceI302, "PanelIntFut", 530, 27, 12, 21,
     "Tag=4\nHint=參考價\nCaption=▼\nVisible=False", "OnClick=SBtnRefPriceClick"},
    {"Label11", &TTAccountForm::Label11, "PanelIntFut", 365, 4, 32, 15, "Caption=口數", ""},
    {"Label12", &TTAccountForm::Label12, "PanelIntFut", 444, 4, 32, 15, "Caption=價位", ""},
    {"SBtnRefPriceI301", &TTAccountForm::SBtnRefPriceI301, "PanelIntFut", 530, 1, 12, 21,
     "Tag=3\nHint=參考價\nCaption=▼", "OnClick=SBtnRefPriceClick"},
    {"KVSpeedButton15", &TTAccountForm::KVSpeedButton15, "PanelIntFut", 332, 2, 25, 20, "Visible=False",
     "OnClick=KVSpeedButton15Click"},
    {"LabelDenominator1", &TTAccountForm::LabelDenominator1, "PanelIntFut", 585, 6, 25, 13, "Caption=/\nVisible=False",
     ""},
    {"LabelDenominator2", &TTAccountForm::LabelDenominator2, "PanelIntFut", 585, 32, 25, 13, "Caption=/\nVisible=False",
     ""},
    {"ComboBox302", &TTAccountForm::ComboBox302, "PanelIntFut", 163, 1, 92, 21, "Style=csDropDownList\nItems=摩台|日經",
     "OnChange=ComboBox302Change\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox304", &TTAccountForm::ComboBox304, "PanelIntFut", 142, 27, 161, 21,
     "Style=csDropDownList\nItems=FAK 成交後取消原委託單|FOK 成交否則取消|MIT 觸價轉市價|MTL 最佳委託價|ROD "
     "當日有效|SLO 停損限價",
     "OnChange=ComboBox304Change\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox305", &TTAccountForm::ComboBox305, "PanelIntFut", 304, 27, 135, 21, "Style=csDropDownList",
     "OnKeyDown=TopPanelKeyDown"},
    {"Edit304", &TTAccountForm::Edit304, "PanelIntFut", 476, 27, 54, 21, "Tag=4\nMaxLength=10",
     "OnKeyDown=TopPanelKeyDown"},
    {"Edit301", &TTAccountForm::Edit301, "PanelIntFut", 395, 1, 29, 21, "MaxLength=5\nText=1",
     "OnDblClick=Edit301DblClick\nOnExit=Edit301Exit\nOnKeyDown=TopPanelKeyDown\nOnMouseUp=Edit301MouseUp"},
    {"UpDown301", &TTAccountForm::UpDown301, "PanelIntFut", 424, 1, 16, 21, "Associate=Edit301\nPosition=1",
     "OnClick=UpDownClickEx"},
    {"Edit303", &TTAccountForm::Edit303, "PanelIntFut", 476, 1, 54, 21, "Tag=3\nMaxLength=10",
     "OnKeyDown=TopPanelKeyDown"},
    {"ComboBox306", &TTAccountForm::ComboBox306, "PanelIntFut", 80, 27, 61, 21, "Style=csDropDownList",
     "OnKeyDown=TopPanelKeyDown"},
    {"ComboBox303", &TTAccountForm::ComboBox303, "PanelIntFut", 256, 1, 76, 21, "Style=csDropDownList",
     "OnChange=ComboBox303Change\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox300", &TTAccountForm::ComboBox300, "PanelIntFut", 80, 1, 82, 21, "Style=csDropDownList\nItems=摩台|日經",
     "OnChange=ComboBox300Change\nOnKeyDown=TopPanelKeyDown"},
    {"RadioButton9", &TTAccountForm::RadioButton9, "PanelIntFut", 0, 6, 47, 17, "Caption=買進\nChecked=True",
     "OnClick=RadioButton9Click\nOnExit=RadioButton9Exit\nOnKeyDown=TopPanelKeyDown"},
    {"RadioButton10", &TTAccountForm::RadioButton10, "PanelIntFut", 0, 30, 47, 17, "Tag=1\nCaption=賣出",
     "OnClick=RadioButton10Click\nOnExit=RadioButton10Exit\nOnKeyDown=TopPanelKeyDown"},
    {"Edit305", &TTAccountForm::Edit305, "PanelIntFut", 543, 1, 41, 21, "Tag=1\nVisible=False",
     "OnKeyDown=TopPanelKeyDown"},
    {"Edit306", &TTAccountForm::Edit306, "PanelIntFut", 543, 27, 41, 21, "Tag=2\nVisible=False",
     "OnKeyDown=TopPanelKeyDown"},
    {"PanelNtcStk", &TTAccountForm::PanelNtcStk, "Panel4", 288, 68, 617, 57,
     "Align=alCustom\nColor=clSkyBlue\nVisible=False", ""},
    {"lblName1", &TTAccountForm::lblName1, "PanelNtcStk", 150, 7, 32, 15, "Caption=代碼", ""},
    {"lblUnit1", &TTAccountForm::lblUnit1, "PanelNtcStk", 339, 6, 32, 15, "Caption=單位", ""},
    {"lbl3", &TTAccountForm::lbl3, "PanelNtcStk", 306, 31, 64, 15, "Caption=推薦券商\nVisible=False", ""},
    {"lblPrice1", &TTAccountForm::lblPrice1, "PanelNtcStk", 448, 6, 30, 15, "Caption=價格", ""},
    {"lblDollar1", &TTAccountForm::lblDollar1, "PanelNtcStk", 597, 6, 16, 15, "Caption=元", ""},
    {"SpeedButton4", &TTAccountForm::SpeedButton4, "PanelNtcStk", 577, 3, 14, 20,
     "Tag=7\nHint=參考價\nCaption=▼\nVisible=False", "OnClick=SpeedButton4Click"},
    {"LabelReferencePrice2", &TTAccountForm::LabelReferencePrice2, "PanelNtcStk", 8, 27, 557, 25,
     "Caption=買價:\nVisible=False", ""},
    {"cbbShare1", &TTAccountForm::cbbShare1, "PanelNtcStk", 8, 3, 73, 21, "Style=csOwnerDrawFixed",
     "OnChange=cbbShare1Change\nOnKeyDown=TopPanelKeyDown"},
    {"cbbBS1", &TTAccountForm::cbbBS1, "PanelNtcStk", 87, 3, 57, 21, "Style=csOwnerDrawFixed",
     "OnChange=cbbBS1Change\nOnKeyDown=TopPanelKeyDown"},
    {"cbbName1", &TTAccountForm::cbbName1, "PanelNtcStk", 189, 3, 145, 21, "AutoComplete=False\nCharCase=ecUpperCase",
     "OnChange=cbbName1Change\nOnExit=cbbName1Exit\nOnKeyDown=TopPanelKeyDown\nOnSelect=cbbName1Select"},
    {"cbbHolder1", &TTAccountForm::cbbHolder1, "PanelNtcStk", 418, 27, 174, 21, "Style=csDropDownList\nVisible=False",
     "OnKeyDown=TopPanelKeyDown"},
    {"edtUnit1", &TTAccountForm::edtUnit1, "PanelNtcStk", 375, 3, 49, 21, "Text=1",
     "OnDblClick=edtUnit1DblClick\nOnExit=edtUnit1Exit\nOnKeyDown=TopPanelKeyDown\nOnMouseUp=edtUnit1MouseUp"},
    {"edtPrice1", &TTAccountForm::edtPrice1, "PanelNtcStk", 486, 3, 91, 21, "",
     "OnClick=edtPrice1Click\nOnExit=edtPrice1Exit\nOnKeyDown=TopPanelKeyDown"},
    {"udNtcQty", &TTAccountForm::udNtcQty, "PanelNtcStk", 424, 3, 16, 21, "Associate=edtUnit1\nPosition=1",
     "OnClick=UpDownClickEx"},
    {"PanelFutureA", &TTAccountForm::PanelFutureA, "Panel4", 288, 137, 523, 59, "Align=alCustom\nEnabled=False", ""},
    {"Label1", &TTAccountForm::Label1, "PanelFutureA", 412, 32, 32, 15, "Caption=價位", ""},
    {"SBtnRefPriceFA", &TTAccountForm::SBtnRefPriceFA, "PanelFutureA", 497, 29, 12, 20, "Tag=1\nHint=參考價\nCaption=▼",
     "OnClick=SBtnRefPriceClick"},
    {"Label2", &TTAccountForm::Label2, "PanelFutureA", 413, 5, 32, 15, "Caption=口數", ""},
    {"Label3", &TTAccountForm::Label3, "PanelFutureA", 173, 5, 32, 15, "Caption=商品", ""},
    {"KVSpeedButton9", &TTAccountForm::KVSpeedButton9, "PanelFutureA", 365, 2, 27, 21, "",
     "OnClick=KVSpeedButton9Click"},
    {"Edit102A", &TTAccountForm::Edit102A, "PanelFutureA", 444, 28, 54, 21, "Tag=1\nMaxLength=10\nText=0",
     "OnChange=Edit102Change\nOnClick=Edit102Click\nOnKeyDown=TopPanelKeyDown"},
    {"UpDown101A", &TTAccountForm::UpDown101A, "PanelFutureA", 493, 2, 16, 21, "Associate=Edit101A\nPosition=0",
     "OnClick=UpDownClickEx"},
    {"Edit101A", &TTAccountForm::Edit101A, "PanelFutureA", 444, 2, 49, 21, "MaxLength=5\nText=0",
     "OnChange=Edit101AChange\nOnDblClick=Edit101DblClick\nOnExit=Edit101AExit\nOnKeyDown=TopPanelKeyDown\nOnMouseUp="
     "Edit101AMouseUp"},
    {"ComboBox102", &TTAccountForm::ComboBox102, "PanelFutureA", 207, 2, 156, 21, "Items=台指|電子|金融|小台",
     "OnChange=ComboBox102Change\nOnExit=ComboBox102Exit\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox104A", &TTAccountForm::ComboBox104A, "PanelFutureA", 47, 27, 110, 21,
     "Style=csDropDownList\nItems=新倉|平倉", "OnKeyDown=TopPanelKeyDown"},
    {"ComboBox105", &TTAccountForm::ComboBox105, "PanelFutureA", 48, 2, 121, 21,
     "Style=csDropDownList\nItems=新倉|平倉", "OnChange=ComboBox105Change\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox101A", &TTAccountForm::ComboBox101A, "PanelFutureA", 158, 27, 234, 21,
     "Style=csOwnerDrawFixed\nItems=新倉|平倉", "OnDrawItem=ComboBox101ADrawItem\nOnKeyDown=TopPanelKeyDown"},
    {"KVSpeedButton7A", &TTAccountForm::KVSpeedButton7A, "PanelFutureA", 4, 3, 37, 21, "Caption=買進",
     "OnClick=KVSpeedButton7Click"},
    {"KVSpeedButton8A", &TTAccountForm::KVSpeedButton8A, "PanelFutureA", 4, 27, 37, 21, "Tag=1\nCaption=賣出",
     "OnClick=KVSpeedButton8Click"},
    {"PanelOptComplex", &TTAccountForm::PanelOptComplex, "Panel4", 288, 357, 659, 52, "Color=clSkyBlue\nEnabled=False",
     ""},
    {"Label5", &TTAccountForm::Label5, "PanelOptComplex", 538, 3, 33, 20, "Caption=口數", ""},
    {"SpeedButton3", &TTAccountForm::SpeedButton3, "PanelOptComplex", 636, 27, 13, 21, "Tag=2\nHint=參考價\nCaption=▼",
     "OnClick=SBtnRefPriceClick"},
    {"Label7", &TTAccountForm::Label7, "PanelOptComplex", 536, 29, 36, 20, "Caption=差/和", ""},
    {"Label8", &TTAccountForm::Label8, "PanelOptComplex", 236, 7, 32, 15, "Caption=商品", ""},
    {"ComboBox503", &TTAccountForm::ComboBox503, "PanelOptComplex", -1, 27, 154, 21,
     "Style=csDropDownList\nItems=台指|南亞|中鋼|聯電|台積電|富邦金",
     "OnDrawItem=ComboBox503DrawItem\nOnKeyDown=TopPanelKeyDown"},
    {"Edit501", &TTAccountForm::Edit501, "PanelOptComplex", 571, 2, 61, 21, "MaxLength=5\nText=0",
     "OnChange=Edit501Change\nOnDblClick=Edit501DblClick\nOnExit=Edit501Exit\nOnKeyDown=TopPanelKeyDown\nOnMouseUp="
     "Edit501MouseUp"},
    {"Edit502", &TTAccountForm::Edit502, "PanelOptComplex", 571, 26, 67, 21, "Tag=5\nMaxLength=10",
     "OnChange=Edit202Change\nOnClick=Edit202Click\nOnEnter=Edit202Enter\nOnKeyDown=TopPanelKeyDown"},
    {"UpDown501", &TTAccountForm::UpDown501, "PanelOptComplex", 632, 2, 16, 21, "Associate=Edit501\nPosition=0",
     "OnClick=UpDownClickEx"},
    {"ComboBox501", &TTAccountForm::ComboBox501, "PanelOptComplex", 0, 2, 89, 21,
     "Tag=1\nStyle=csDropDownList\nItems=一般單式|價格價差|跨月價差|跨式組合|勒式組合|逆轉/轉換",
     "OnChange=ComboBox501Change\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox502", &TTAccountForm::ComboBox502, "PanelOptComplex", 153, 27, 50, 21,
     "Style=csDropDownList\nItems=新倉|平倉", "OnKeyDown=TopPanelKeyDown"},
    {"ComboBox504", &TTAccountForm::ComboBox504, "PanelOptComplex", 89, 2, 114, 21,
     "Style=csDropDownList\nItems=台指|南亞|中鋼|聯電|台積電|富邦金",
     "OnChange=ComboBox504Change\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox500", &TTAccountForm::ComboBox500, "PanelOptComplex", 203, 27, 105, 19,
     "Style=csOwnerDrawFixed\nItems=台指|南亞|中鋼|聯電|台積電|富邦金",
     "OnChange=ComboBox500Change\nOnDrawItem=ComboBox500DrawItem\nOnExit=ComboBox500Exit\nOnKeyDown=TopPanelKeyDown"},
    {"PanelComplex", &TTAccountForm::PanelComplex, "PanelOptComplex", 304, -2, 236, 27, "Color=clSkyBlue", ""},
    {"ComboBox511", &TTAccountForm::ComboBox511, "PanelComplex", 5, 4, 38, 21,
     "Tag=5\nStyle=csDropDownList\nMaxLength=1\nItems=買|賣",
     "OnChange=ComboBox511Change\nOnExit=BuySellCorrect\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox512", &TTAccountForm::ComboBox512, "PanelComplex", 43, 4, 80, 21, "Style=csDropDownList",
     "OnChange=ComboBox512Change\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox513", &TTAccountForm::ComboBox513, "PanelComplex", 123, 4, 58, 21, "Style=csDropDownList",
     "OnChange=ComboBox513Change\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox514", &TTAccountForm::ComboBox514, "PanelComplex", 180, 4, 53, 21,
     "Tag=2\nStyle=csDropDownList\nItems=Call|Put", "OnChange=ComboBox511Change\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox521", &TTAccountForm::ComboBox521, "PanelOptComplex", 308, 27, 38, 21,
     "Tag=1\nStyle=csDropDownList\nMaxLength=1\nItems=買|賣",
     "OnChange=ComboBox511Change\nOnExit=BuySellCorrect\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox522", &TTAccountForm::ComboBox522, "PanelOptComplex", 346, 27, 80, 21, "Tag=1\nStyle=csDropDownList",
     "OnChange=ComboBox512Change\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox523", &TTAccountForm::ComboBox523, "PanelOptComplex", 426, 27, 57, 21, "Tag=1\nStyle=csDropDownList",
     "OnChange=ComboBox513Change\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox524", &TTAccountForm::ComboBox524, "PanelOptComplex", 483, 27, 53, 21,
     "Tag=3\nStyle=csDropDownList\nItems=Call|Put", "OnChange=ComboBox511Change\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox599", &TTAccountForm::ComboBox599, "PanelOptComplex", 204, 2, 98, 21, "Items=指數|股票|夜盤",
     "OnChange=ComboBox599Change\nOnKeyDown=TopPanelKeyDown"},
    {"PanelFutureB", &TTAccountForm::PanelFutureB, "Panel4", 288, 211, 643, 52, "Enabled=False", ""},
    {"Label21", &TTAccountForm::Label21, "PanelFutureB", 520, 28, 32, 15, "Caption=價位", ""},
    {"SBtnRefPriceFB", &TTAccountForm::SBtnRefPriceFB, "PanelFutureB", 617, 25, 13, 20, "Tag=1\nHint=參考價\nCaption=▼",
     "OnClick=SBtnRefPriceClick"},
    {"Label22", &TTAccountForm::Label22, "PanelFutureB", 520, 4, 32, 15, "Caption=口數", ""},
    {"Edit102B", &TTAccountForm::Edit102B, "PanelFutureB", 551, 25, 66, 21, "Tag=1\nMaxLength=10\nText=0",
     "OnChange=Edit102Change\nOnClick=Edit102Click\nOnKeyDown=TopPanelKeyDown"},
    {"UpDown101B", &TTAccountForm::UpDown101B, "PanelFutureB", 616, 1, 17, 21, "Associate=Edit101B\nPosition=0",
     "OnClick=UpDownClickEx"},
    {"Edit101B", &TTAccountForm::Edit101B, "PanelFutureB", 551, 1, 65, 21, "MaxLength=5\nText=0",
     "OnChange=Edit101BChange\nOnDblClick=Edit101DblClick\nOnExit=Edit101BExit\nOnKeyDown=TopPanelKeyDown\nOnMouseUp="
     "Edit101BMouseUp"},
    {"ComboBox102B", &TTAccountForm::ComboBox102B, "PanelFutureB", 250, 1, 131, 21,
     "Style=csDropDownList\nItems=台指|電子|金融|小台",
     "OnChange=ComboBox102BChange\nOnDrawItem=ComboBox102BDrawItem\nOnExit=ComboBox102BExit\nOnKeyDown="
     "TopPanelKeyDown"},
    {"ComboBox104B", &TTAccountForm::ComboBox104B, "PanelFutureB", 48, 25, 139, 21,
     "Style=csDropDownList\nItems=新倉|平倉", "OnKeyDown=TopPanelKeyDown"},
    {"ComboBox105B", &TTAccountForm::ComboBox105B, "PanelFutureB", 48, 2, 139, 21,
     "Style=csDropDownList\nItems=新倉|平倉", "OnChange=ComboBox105BChange\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox101B", &TTAccountForm::ComboBox101B, "PanelFutureB", 191, 25, 322, 19,
     "Style=csOwnerDrawFixed\nItems=新倉|平倉", "OnDrawItem=ComboBox101BDrawItem\nOnKeyDown=TopPanelKeyDown"},
    {"KVSpeedButton7B", &TTAccountForm::KVSpeedButton7B, "PanelFutureB", 4, 3, 37, 21, "Caption=買進",
     "OnClick=KVSpeedButton7Click"},
    {"KVSpeedButton8B", &TTAccountForm::KVSpeedButton8B, "PanelFutureB", 4, 27, 37, 21, "Tag=1\nCaption=賣出",
     "OnClick=KVSpeedButton8Click"},
    {"ComboBox103", &TTAccountForm::ComboBox103, "PanelFutureB", 383, 1, 130, 21,
     "Style=csDropDownList\nItems=台指|電子|金融|小台", "OnChange=ComboBox103Change\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox107B", &TTAccountForm::ComboBox107B, "PanelFutureB", 191, 2, 57, 21, "Items=指數|股票|夜盤",
     "OnChange=ComboBox107BChange\nOnKeyDown=TopPanelKeyDown"},
    {"Panel5", &TTAccountForm::Panel5, "Panel4", 0, 0, 244, 51, "Align=alCustom\nColor=clSkyBlue", ""},
    {"Edit1", &TTAccountForm::Edit1, "Panel5", 2, 27, 198, 21, "Visible=False",
     "OnExit=Edit1Exit\nOnKeyDown=Edit1KeyDown"},
    {"ComboBox1", &TTAccountForm::ComboBox1, "Panel5", 1, 27, 232, 20, "Style=csDropDownList",
     "OnChange=ComboBox1Change\nOnKeyDown=TopPanelKeyDown"},
    {"PageControl1", &TTAccountForm::PageControl1, "Panel5", -2, 4, 245, 22, "OwnerDraw=True\nStyle=tsButtons",
     "OnChange=PageControl1Change\nOnChanging=PageControl1Changing\nOnEnter=PageControl1Enter\nOnExit="
     "PageControl1Exit\nOnGetImageIndex=PageControl1GetImageIndex"},
    {"TabSheet1", &TTAccountForm::TabSheet1, "PageControl1", 0, 0, 0, 0, "Caption=證券", ""},
    {"TabSheet5", &TTAccountForm::TabSheet5, "PageControl1", 0, 0, 0, 0, "Caption=興櫃", ""},
    {"TabSheet2", &TTAccountForm::TabSheet2, "PageControl1", 0, 0, 0, 0, "Tag=1\nCaption=期貨", ""},
    {"TabSheet3", &TTAccountForm::TabSheet3, "PageControl1", 0, 0, 0, 0, "Tag=2\nCaption=選擇權", ""},
    {"TabSheet4", &TTAccountForm::TabSheet4, "PageControl1", 0, 0, 0, 0, "Tag=3\nCaption=外期\nTabVisible=False", ""},
    {"TabSheet6", &TTAccountForm::TabSheet6, "PageControl1", 0, 0, 0, 0, "Caption=外選\nTabVisible=False", ""},
    {"TabSheet7", &TTAccountForm::TabSheet7, "PageControl1", 0, 0, 0, 0, "Caption=零股", ""},
    {"Panel3", &TTAccountForm::Panel3, "Panel4", 245, 1, 44, 51,
     "Tag=3\nAlign=alCustom\nColor=clSkyBlue\nVisible=False", ""},
    {"RadioButtonSimple", &TTAccountForm::RadioButtonSimple, "Panel3", -1, 7, 42, 18, "Caption=單式\nChecked=True",
     "OnClick=RadioButtonSimpleClick\nOnKeyDown=TopPanelKeyDown"},
    {"RadioButtonComplex", &TTAccountForm::RadioButtonComplex, "Panel3", -1, 29, 42, 19,
     "Tag=1\nCaption=複式\nVisible=False", "OnClick=RadioButtonSimpleClick\nOnKeyDown=TopPanelKeyDown"},
    {"PanelButton", &TTAccountForm::PanelButton, "Panel4", 990, 1, 305, 51,
     "Align=alCustom\nColor=clSkyBlue\nVisible=False", ""},
    {"BtnBatchAdvOption", &TTAccountForm::BtnBatchAdvOption, "PanelButton", 158, 3, 63, 20,
     "Caption=批次設定\nVisible=False", "OnClick=BtnBatchAdvOptionClick"},
    {"LabelTradeUnit", &TTAccountForm::LabelTradeUnit, "PanelButton", 85, 28, 113, 18, "Caption=交易單位：1000股", ""},
    {"BtnCndOrder", &TTAccountForm::BtnCndOrder, "PanelButton", 82, 3, 61, 21, "Caption=條件下單",
     "OnClick=BtnCndOrderClick"},
    {"BtnBulkTicket", &TTAccountForm::BtnBulkTicket, "PanelButton", 82, 3, 34, 22, "Caption=加入",
     "OnClick=BtnBulkTicketClick"},
    {"CheckBoxCond", &TTAccountForm::CheckBoxCond, "PanelButton", 185, 28, 72, 17, "Caption=條件下單",
     "OnClick=CheckBoxCondClick"},
    {"BtnClear", &TTAccountForm::BtnClear, "PanelButton", 45, 3, 35, 21, "Caption=清除", "OnClick=BtnClearClick"},
    {"BtnOrderFast", &TTAccountForm::BtnOrderFast, "PanelButton", 45, 27, 34, 21, "Caption=市價",
     "OnClick=BtnOrderFastClick"},
    {"ComboBoxPacket", &TTAccountForm::ComboBoxPacket, "PanelButton", 116, 3, 35, 21, "", ""},
    {"BtnOrder", &TTAccountForm::BtnOrder, "PanelButton", 9, 3, 34, 21, "Caption=下單", "OnClick=BtnOrderClick"},
    {"BtnRefresh", &TTAccountForm::BtnRefresh, "PanelButton", 9, 27, 34, 21, "Hint=回報更新\nCaption=更新",
     "OnClick=BtnRefreshClick"},
    {"BtnMktToLmt", &TTAccountForm::BtnMktToLmt, "PanelButton", 116, 27, 64, 21, "Caption=範圍市價\nVisible=False",
     "OnClick=BtnMktToLmtClick"},
    {"PanelScaleOrder", &TTAccountForm::PanelScaleOrder, "PanelButton", 221, 0, 75, 51, "Visible=False", ""},
    {"BtnScaleSetup", &TTAccountForm::BtnScaleSetup, "PanelScaleOrder", 38, 26, 34, 21, "Caption=設定",
     "OnClick=BtnScaleSetupClick"},
    {"ComboBoxScaleItem", &TTAccountForm::ComboBoxScaleItem, "PanelScaleOrder", 2, 3, 69, 21, "Style=csDropDownList",
     "OnChange=ComboBoxScaleItemChange"},
    {"BitBtnScaleOrder", &TTAccountForm::BitBtnScaleOrder, "PanelScaleOrder", 3, 26, 34, 21, "Caption=下單",
     "OnClick=BitBtnScaleOrderClick"},
    {"StopLostBefPanel", &TTAccountForm::StopLostBefPanel, "Panel4", 0, 638, 1294, 23, "Align=alBottom", ""},
    {"LabelRiskControlB", &TTAccountForm::LabelRiskControlB, "StopLostBefPanel", 0, 0, 1294, 23, "Align=alClient", ""},
    {"pnlINTOPT", &TTAccountForm::pnlINTOPT, "Panel4", 288, 492, 619, 52, "Enabled=False", ""},
    {"KVSpeedButton21", &TTAccountForm::KVSpeedButton21, "pnlINTOPT", 469, 2, 25, 21, "Visible=False",
     "OnClick=KVSpeedButton20Click"},
    {"Label24", &TTAccountForm::Label24, "pnlINTOPT", 497, 3, 37, 20, "Caption=口數", ""},
    {"Label25", &TTAccountForm::Label25, "pnlINTOPT", 138, 31, 32, 15, "Caption=倉別", ""},
    {"spbtnRefIntOpt", &TTAccountForm::spbtnRefIntOpt, "pnlINTOPT", 589, 27, 11, 22, "Tag=8\nHint=參考價\nCaption=▼",
     "OnClick=SBtnRefPriceClick"},
    {"Label26", &TTAccountForm::Label26, "pnlINTOPT", 495, 29, 39, 20, "Caption=價位", ""},
    {"cbx600", &TTAccountForm::cbx600, "pnlINTOPT", 217, 2, 99, 21, "Style=csDropDownList",
     "OnChange=cbx600Change\nOnDrawItem=ComboBox200DrawItem\nOnKeyDown=TopPanelKeyDown"},
    {"cbx612", &TTAccountForm::cbx612, "pnlINTOPT", 317, 2, 82, 21, "Style=csDropDownList",
     "OnChange=cbx612Change\nOnKeyDown=TopPanelKeyDown"},
    {"cbx613", &TTAccountForm::cbx613, "pnlINTOPT", 401, 2, 63, 21, "Style=csDropDownList",
     "OnChange=cbx613Change\nOnKeyDown=TopPanelKeyDown"},
    {"UpDown601", &TTAccountForm::UpDown601, "pnlINTOPT", 589, 2, 16, 21, "Associate=edt601\nPosition=1",
     "OnClick=UpDownClickEx"},
    {"edt602", &TTAccountForm::edt602, "pnlINTOPT", 534, 27, 55, 21, "Tag=8\nMaxLength=10",
     "OnChange=edt602Change\nOnEnter=Edit202Enter\nOnKeyDown=TopPanelKeyDown"},
    {"cbx603", &TTAccountForm::cbx603, "pnlINTOPT", 316, 27, 181, 19,
     "Style=csOwnerDrawFixed\nItems=台指|南亞|中鋼|聯電|台積電|富邦金",
     "OnChange=cbx603Change\nOnDrawItem=ComboBox203DrawItem\nOnKeyDown=TopPanelKeyDown"},
    {"cbx602", &TTAccountForm::cbx602, "pnlINTOPT", 171, 27, 145, 21,
     "Style=csDropDownList\nItems=台指|南亞|中鋼|聯電|台積電|富邦金",
     "OnChange=cbx602Change\nOnKeyDown=TopPanelKeyDown"},
    {"edt601", &TTAccountForm::edt601, "pnlINTOPT", 534, 2, 55, 21, "MaxLength=5\nText=1",
     "OnDblClick=Edit101DblClick\nOnExit=Edit201Exit\nOnKeyDown=TopPanelKeyDown\nOnMouseUp=Edit201MouseUp"},
    {"spbtnBC", &TTAccountForm::spbtnBC, "pnlINTOPT", 2, 3, 60, 21, "Caption=買進Call", "OnClick=spbtnBCClick"},
    {"spbtnBP", &TTAccountForm::spbtnBP, "pnlINTOPT", 2, 27, 60, 21, "Tag=1\nCaption=買進Put", "OnClick=spbtnBCClick"},
    {"spbtnSC", &TTAccountForm::spbtnSC, "pnlINTOPT", 66, 3, 60, 21, "Tag=2\nCaption=賣出Call", "OnClick=spbtnBCClick"},
    {"spbtnSP", &TTAccountForm::spbtnSP, "pnlINTOPT", 66, 27, 60, 21, "Tag=3\nCaption=賣出Put", "OnClick=spbtnBCClick"},
    {"cbx620", &TTAccountForm::cbx620, "pnlINTOPT", 136, 2, 76, 21, "Style=csDropDownList", "OnChange=cbx620Change"},
    {"pnlINTOPTComplex", &TTAccountForm::pnlINTOPTComplex, "Panel4", 288, 558, 647, 52,
     "Color=clSkyBlue\nEnabled=False\nVisible=False", ""},
    {"Label23", &TTAccountForm::Label23, "pnlINTOPTComplex", 556, 3, 33, 20, "Caption=口數", ""},
    {"spbtnRefIntOptComplex", &TTAccountForm::spbtnRefIntOptComplex, "pnlINTOPTComplex", 624, 27, 13, 21,
     "Tag=9\nHint=參考價\nCaption=▼", "OnClick=SBtnRefPriceClick"},
    {"Label27", &TTAccountForm::Label27, "pnlINTOPTComplex", 554, 29, 36, 20, "Caption=差/和", ""},
    {"cbx703", &TTAccountForm::cbx703, "pnlINTOPTComplex", -1, 27, 154, 21,
     "Style=csDropDownList\nItems=台指|南亞|中鋼|聯電|台積電|富邦金",
     "OnChange=cbx703Change\nOnDrawItem=ComboBox503DrawItem\nOnKeyDown=TopPanelKeyDown"},
    {"edt701", &TTAccountForm::edt701, "pnlINTOPTComplex", 589, 2, 31, 21, "MaxLength=5\nText=0",
     "OnDblClick=Edit501DblClick\nOnExit=Edit501Exit\nOnKeyDown=TopPanelKeyDown\nOnMouseUp=Edit501MouseUp"},
    {"edt702", &TTAccountForm::edt702, "pnlINTOPTComplex", 589, 26, 37, 21, "Tag=5\nMaxLength=10",
     "OnChange=Edit202Change\nOnClick=Edit202Click\nOnEnter=Edit202Enter\nOnKeyDown=TopPanelKeyDown"},
    {"UpDown1", &TTAccountForm::UpDown1, "pnlINTOPTComplex", 620, 2, 16, 21, "Associate=edt701\nPosition=0",
     "OnClick=UpDownClickEx"},
    {"cbx701", &TTAccountForm::cbx701, "pnlINTOPTComplex", 0, 2, 89, 21,
     "Tag=1\nStyle=csDropDownList\nItems=一般單式|價格價差|跨月價差|跨式組合|勒式組合|逆轉/轉換",
     "OnChange=cbx701Change\nOnKeyDown=TopPanelKeyDown"},
    {"cbx702", &TTAccountForm::cbx702, "pnlINTOPTComplex", 153, 27, 50, 21, "Style=csDropDownList\nItems=新倉|平倉",
     "OnKeyDown=TopPanelKeyDown"},
    {"cbx704", &TTAccountForm::cbx704, "pnlINTOPTComplex", 89, 2, 114, 21,
     "Style=csDropDownList\nItems=台指|南亞|中鋼|聯電|台積電|富邦金",
     "OnChange=cbx704Change\nOnKeyDown=TopPanelKeyDown"},
    {"cbx700", &TTAccountForm::cbx700, "pnlINTOPTComplex", 203, 27, 123, 21,
     "Style=csDropDownList\nItems=台指|南亞|中鋼|聯電|台積電|富邦金",
     "OnChange=ComboBox500Change\nOnDrawItem=ComboBox500DrawItem\nOnExit=ComboBox500Exit\nOnKeyDown=TopPanelKeyDown"},
    {"Panel2", &TTAccountForm::Panel2, "pnlINTOPTComplex", 322, -2, 236, 27, "Color=clSkyBlue", ""},
    {"cbx711", &TTAccountForm::cbx711, "Panel2", 4, 4, 38, 21, "Tag=5\nStyle=csDropDownList\nMaxLength=1\nItems=買|賣",
     "OnExit=BuySellCorrect\nOnKeyDown=TopPanelKeyDown"},
    {"cbx712", &TTAccountForm::cbx712, "Panel2", 42, 4, 80, 21, "Style=csDropDownList",
     "OnChange=ComboBox512Change\nOnKeyDown=TopPanelKeyDown"},
    {"cbx713", &TTAccountForm::cbx713, "Panel2", 122, 4, 58, 21, "Style=csDropDownList",
     "OnChange=ComboBox513Change\nOnKeyDown=TopPanelKeyDown"},
    {"cbx714", &TTAccountForm::cbx714, "Panel2", 179, 4, 53, 21, "Tag=2\nStyle=csDropDownList\nItems=Call|Put",
     "OnChange=ComboBox511Change\nOnKeyDown=TopPanelKeyDown"},
    {"cbx721", &TTAccountForm::cbx721, "pnlINTOPTComplex", 326, 27, 38, 21,
     "Tag=1\nStyle=csDropDownList\nMaxLength=1\nItems=買|賣", "OnExit=BuySellCorrect\nOnKeyDown=TopPanelKeyDown"},
    {"cbx722", &TTAccountForm::cbx722, "pnlINTOPTComplex", 364, 27, 80, 21, "Tag=1\nStyle=csDropDownList",
     "OnChange=ComboBox512Change\nOnKeyDown=TopPanelKeyDown"},
    {"cbx723", &TTAccountForm::cbx723, "pnlINTOPTComplex", 444, 27, 57, 21, "Tag=1\nStyle=csDropDownList",
     "OnChange=ComboBox513Change\nOnKeyDown=TopPanelKeyDown"},
    {"cbx724", &TTAccountForm::cbx724, "pnlINTOPTComplex", 501, 27, 53, 21,
     "Tag=3\nStyle=csDropDownList\nItems=Call|Put", "OnChange=ComboBox511Change\nOnKeyDown=TopPanelKeyDown"},
    {"cbx732", &TTAccountForm::cbx732, "pnlINTOPTComplex", 203, 2, 123, 21,
     "Style=csDropDownList\nItems=台指|南亞|中鋼|聯電|台積電|富邦金",
     "OnChange=ComboBox500Change\nOnDrawItem=ComboBox500DrawItem\nOnExit=ComboBox500Exit\nOnKeyDown=TopPanelKeyDown"},
    {"PanelStock", &TTAccountForm::PanelStock, "Panel4", 288, 0, 706, 52, "Align=alCustom\nEnabled=False",
     "OnResize=PanelStockResize"},
    {"LabelRiskControlA", &TTAccountForm::LabelRiskControlA, "PanelStock", 55, 27, 655, 24,
     "Caption=風控:\nVisible=False", ""},
    {"LabelReferencePrice", &TTAccountForm::LabelReferencePrice, "PanelStock", 55, 27, 655, 25,
     "Caption=買價:\nVisible=False", ""},
    {"Label4", &TTAccountForm::Label4, "PanelStock", 211, 5, 32, 15, "Caption=股票", ""},
    {"Label17", &TTAccountForm::Label17, "PanelStock", 501, 5, 32, 15, "Caption=單位", ""},
    {"SpeedButton2", &TTAccountForm::SpeedButton2, "PanelStock", 667, 3, 14, 20, "Hint=參考價\nCaption=▼",
     "OnClick=SpeedButton2Click"},
    {"Label6", &TTAccountForm::Label6, "PanelStock", 684, 5, 16, 15, "Caption=元", ""},
    {"KVSpeedButton10", &TTAccountForm::KVSpeedButton10, "PanelStock", 420, 2, 26, 21, "",
     "OnClick=KVSpeedButton10Click"},
    {"SpeedButton5", &TTAccountForm::SpeedButton5, "PanelStock", 296, 24, 23, 25, "Flat=True\nVisible=False",
     "OnClick=SpeedButton5Click"},
    {"SpeedButton6", &TTAccountForm::SpeedButton6, "PanelStock", 320, 24, 23, 25, "Flat=True\nVisible=False",
     "OnClick=SpeedButton6Click"},
    {"SpeedButton7", &TTAccountForm::SpeedButton7, "PanelStock", 344, 24, 23, 25, "Flat=True\nVisible=False",
     "OnClick=SpeedButton7Click"},
    {"SpeedButton8", &TTAccountForm::SpeedButton8, "PanelStock", 401, 27, 23, 25, "Caption=現\nVisible=False",
     "OnClick=SpeedButton8Click"},
    {"SpeedButton9", &TTAccountForm::SpeedButton9, "PanelStock", 425, 27, 23, 25, "Caption=資\nVisible=False",
     "OnClick=SpeedButton9Click"},
    {"SpeedButton10", &TTAccountForm::SpeedButton10, "PanelStock", 449, 27, 23, 25, "Caption=券\nVisible=False",
     "OnClick=SpeedButton10Click"},
    {"SpeedButton20", &TTAccountForm::SpeedButton20, "PanelStock", 368, 24, 23, 25, "Flat=True\nVisible=False",
     "OnClick=SpeedButton20Click"},
    {"ComboBox004", &TTAccountForm::ComboBox004, "PanelStock", 244, 2, 175, 21,
     "AutoComplete=False\nCharCase=ecUpperCase\nDropDownCount=10",
     "OnChange=ComboBox004Change\nOnExit=ComboBox004Exit\nOnKeyDown=TopPanelKeyDown\nOnKeyUp="
     "ComboBox004KeyUp\nOnSelect=ComboBox004Select"},
    {"Edit001", &TTAccountForm::Edit001, "PanelStock", 531, 1, 31, 21, "MaxLength=4\nText=0",
     "OnDblClick=Edit001DblClick\nOnExit=Edit001Exit\nOnKeyDown=TopPanelKeyDown\nOnMouseDown="
     "Edit001MouseDown\nOnMouseUp=Edit001MouseUp"},
    {"UpDown001", &TTAccountForm::UpDown001, "PanelStock", 562, 1, 16, 21, "Associate=Edit001\nMax=999\nPosition=0",
     "OnClick=UpDownClickEx"},
    {"Edit002", &TTAccountForm::Edit002, "PanelStock", 581, 2, 86, 21, "MaxLength=9",
     "OnClick=Edit002Click\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox002", &TTAccountForm::ComboBox002, "PanelStock", 57, 2, 80, 21, "Style=csOwnerDrawFixed\nItems=普|定|零",
     "OnChange=ComboBox002Change\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox003", &TTAccountForm::ComboBox003, "PanelStock", 138, 2, 70, 21,
     "Style=csOwnerDrawFixed\nMaxLength=1\nItems=現股|融資|融券",
     "OnChange=ComboBox003Change\nOnDrawItem=ComboBox003DrawItem\nOnKeyDown=TopPanelKeyDown"},
    {"KVSpeedButton3", &TTAccountForm::KVSpeedButton3, "PanelStock", 4, 3, 47, 21, "Caption=買進",
     "OnClick=KVSpeedButton3Click\nOnKeyDown=TopPanelKeyDown"},
    {"KVSpeedButton4", &TTAccountForm::KVSpeedButton4, "PanelStock", 4, 29, 47, 21, "Tag=1\nCaption=賣出",
     "OnClick=KVSpeedButton4Click\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox005", &TTAccountForm::ComboBox005, "PanelStock", 447, 2, 50, 21,
     "Style=csOwnerDrawFixed\nMaxLength=1\nItems=ROD|IOC|FOK",
     "OnChange=ComboBox005Change\nOnDrawItem=ComboBox005DrawItem\nOnKeyDown=TopPanelKeyDown"},
    {"PanelMargin", &TTAccountForm::PanelMargin, "Panel4", 1000, 69, 98, 48, "Visible=False", ""},
    {"SBtnMargin", &TTAccountForm::SBtnMargin, "PanelMargin", 61, 4, 34, 22, "Caption=試算", "OnClick=SBtnMarginClick"},
    {"LabelMargin", &TTAccountForm::LabelMargin, "PanelMargin", 7, 26, 86, 18, "Caption=--", ""},
    {"LabelMarginType", &TTAccountForm::LabelMarginType, "PanelMargin", 7, 6, 53, 20, "Caption=保證金", ""},
    {"PanelUnselectBuySell", &TTAccountForm::PanelUnselectBuySell, "Panel4", 1117, 68, 58, 49, "", ""},
    {"ColorButtonBuy", &TTAccountForm::ColorButtonBuy, "PanelUnselectBuySell", 5, 2, 44, 22,
     "Caption=買進\nBackColor=clRed\nForeColor=clWhite\nHoverColor=clRed", "OnClick=ColorButtonBuyClick"},
    {"ColorButtonSell", &TTAccountForm::ColorButtonSell, "PanelUnselectBuySell", 5, 23, 44, 22,
     "Caption=賣出\nBackColor=clGreen\nForeColor=clWhite\nHoverColor=clGreen", "OnClick=ColorButtonSellClick"},
    {"PanelCndOrder", &TTAccountForm::PanelCndOrder, "TAccountForm", 0, 23, 1294, 28, "Align=alTop\nColor=clSkyBlue",
     ""},
    {"Label9", &TTAccountForm::Label9, "PanelCndOrder", 6, 8, 16, 15, "Caption=當", ""},
    {"SpeedButton601", &TTAccountForm::SpeedButton601, "PanelCndOrder", 310, 4, 23, 21, "",
     "OnClick=SpeedButton601Click"},
    {"SpeedButton602", &TTAccountForm::SpeedButton602, "PanelCndOrder", 480, 4, 77, 21, "Caption=e-mail通知",
     "OnClick=SpeedButton602Click"},
    {"ComboBox601", &TTAccountForm::ComboBox601, "PanelCndOrder", 80, 4, 81, 21, "Style=csDropDownList\nColor=clBlack",
     "OnKeyDown=TopPanelKeyDown"},
    {"ComboBox602", &TTAccountForm::ComboBox602, "PanelCndOrder", 164, 4, 145, 21, "Color=clBlack",
     "OnExit=ComboBox602Exit\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox603", &TTAccountForm::ComboBox603, "PanelCndOrder", 336, 4, 65, 21, "Style=csDropDownList\nColor=clBlack",
     "OnKeyDown=TopPanelKeyDown"},
    {"Edit601", &TTAccountForm::Edit601, "PanelCndOrder", 404, 4, 73, 21, "Color=clBlack", "OnKeyDown=TopPanelKeyDown"},
    {"ComboBox604", &TTAccountForm::ComboBox604, "PanelCndOrder", 24, 4, 54, 21,
     "Style=csDropDownList\nColor=clBlack\nEnabled=False", "OnKeyDown=TopPanelKeyDown"},
    {"PanelAccount", &TTAccountForm::PanelAccount, "TAccountForm", 0, 0, 1294, 23, "Align=alTop\nColor=clSkyBlue", ""},
    {"Label19", &TTAccountForm::Label19, "PanelAccount", 8, 5, 48, 15, "Caption=登入者", ""},
    {"Label20", &TTAccountForm::Label20, "PanelAccount", 263, 5, 48, 15, "Caption=群組別", ""},
    {"ComboBox2", &TTAccountForm::ComboBox2, "PanelAccount", 56, 1, 201, 20, "Style=csDropDownList",
     "OnChange=ComboBox2Change\nOnKeyDown=TopPanelKeyDown"},
    {"ComboBox3", &TTAccountForm::ComboBox3, "PanelAccount", 315, 1, 169, 20, "Style=csDropDownList",
     "OnChange=ComboBox3Change\nOnKeyDown=TopPanelKeyDown"},
    {"Button99", &TTAccountForm::Button99, "PanelAccount", 491, 2, 124, 20, "Caption=單一帳號輸入(F11)",
     "OnClick=Button99Click"},
    {"NMHttpQuery", &TTAccountForm::NMHttpQuery, "TAccountForm", 0, 0, 0, 0,
     "Port=0\nReportLevel=0\nBody=Default.htm\nHeader=Head.txt\nInputFileMode=False\nOutputFileMode=False\nProxyPort=0",
     ""},
};

} // namespace

void TTAccountForm::CreateControls()
{
    // The tab control's own style names are the one property the builder does not know.
    formbuilder::CreateControls(
        this, "TAccountForm", ControlRows, [](auto* control, std::string_view key, std::string_view value) {
            if constexpr (std::is_same_v<std::remove_pointer_t<decltype(control)>, TPageControles>) {
                if (key == "Style") {
                    control->SetStyle(value == "tsButtons" ? tsButtons : tsTabs);
                    return true;
                }
            }
            return false;
        });
    // Every up-down starts at minimum 0 without wrapping.
    for (const TAccountControlRow& row : ControlRows)
        if (auto* upDown = dynamic_cast<TUpDown*>(::FindComponent(this, row.Name))) {
            upDown->SetMin(0);
            upDown->SetWrap(false);
        }
    AuxCombo = new TComboBox(this, this);
    AuxCombo->SetVisible(false);
    controlsBuilt_ = true;
    ApplyDesignFonts();
    BindHandlers();
}

void TTAccountForm::ApplyDesignFonts()
{
    const auto fontOf = [](const char* family, int pixels, bool bold) {
        QFont font(QString::fromUtf8(family));
        font.setPixelSize(pixels);
        font.setBold(bold);
        return font;
    };
    QFont base(QStringLiteral("MS Sans Serif"));
    base.setPixelSize(11);
    setFont(base);
    const QWidget* productPanels[] = {PanelOption,     PanelIntFut,  PanelNtcStk, PanelFutureA,
                                      PanelOptComplex, PanelFutureB, pnlINTOPT,   pnlINTOPTComplex,
                                      PanelStock,      PanelComplex, Panel2};
    for (const TAccountControlRow& row : ControlRows) {
        TComponent* component = ::FindComponent(this, row.Name);
        if (auto* label = dynamic_cast<TLabel*>(component)) {
            for (const QWidget* panel : productPanels)
                if (label->parentWidget() == panel) {
                    label->setFont(fontOf("細明體", 15, false));
                    label->SetFontColor(clWhite);
                }
        } else if (auto* edit = dynamic_cast<TEdit*>(component)) {
            edit->setFont(fontOf("細明體", 13, false));
        } else if (auto* combo = dynamic_cast<TComboBox*>(component)) {
            const bool account = combo == ComboBox1 || combo == ComboBox2 || combo == ComboBox3;
            combo->setFont(fontOf("細明體", account ? 12 : 13, false));
        } else if (auto* button = dynamic_cast<TBitBtn*>(component)) {
            button->setFont(fontOf("細明體", 13, false));
        }
    }
    // The conditional-order bar: black fields with yellow text.
    for (TComboBox* combo : {ComboBox601, ComboBox602, ComboBox603, ComboBox604})
        combo->SetFontColor(clYellow);
    Edit601->SetFontColor(clYellow);
    LabelRiskControlB->setFont(fontOf("Arial", 19, true));
    LabelRiskControlB->SetFontColor(clBlue);
    for (TLabel* label : {LabelMargin, LabelMarginType}) {
        label->setFont(fontOf("細明體", 13, true));
        label->SetFontColor(clBlack);
    }
    // The tabs of the product tab control.
    for (int i = 0; i < PageControl1->PageCount(); ++i) {
        TCustomTabSheetes* sheet = PageControl1->Pages(i);
        sheet->SetTabColor(clBtnFace);
        for (auto set :
             {&TCustomTabSheetes::SetTabFontColor, &TCustomTabSheetes::SetHotColor, &TCustomTabSheetes::SetHotFontColor,
              &TCustomTabSheetes::SetActiveColor, &TCustomTabSheetes::SetActiveFontColor})
            (sheet->*set)(clBlack);
    }
}

void TTAccountForm::BindHandlers()
{
    // The handlers written so far; the table's other events stay unbound and are listed by the
    // form's tests.
    using F = TTAccountForm;
    using FO = orderpanels::TForeignOptionPanel;
    using FL = TForeignOrderLists;
    using FS = TOrderSymbolResolver;
    using SB = TOrderSideButtons;
    using QE = TQuantityEdits;
    using FC = orderpanels::TComplexOptionPanel;
    using FA = TOrderFormAccounts;
    using FB = TOrderFormBatch;
    using FCB = TOrderFormCombos;
    using FM = TOrderFormMargin;
    // The panels the table binds handlers to stand before the events come.
    ForeignOptionPanel();
    FOptionTab = std::make_unique<TOptionTab>(OptionTabLinks(), MakeComplexServices(*this));
    FOptionTab->FComplexOptionPanel = std::make_unique<orderpanels::TComplexOptionPanel>(ComplexOptionPanel());
    FConditionBar = std::make_unique<TConditionBar>(ConditionBarLinks());
    FPanelClear = std::make_unique<TPanelClear>(PanelClearLinks());
    FFuturesTab = std::make_unique<TFuturesTab>(FuturesTabLinks());
    FStockTab =
        std::make_unique<orderpanels::TStockTab>(StockTabControls(), orderpanels::TStockTabStyle{}, StockTabLinks());
    FStockTab->SetHintClearer([this](bool force) { return FTexts->StockHints.ClearStockHints(force); });
    FEmergingTab = std::make_unique<TEmergingTab>(EmergingTabLinks());
    orderpanels::TTabPagesStyle tabPagesStyle;
    tabPagesStyle.IntradayOddLotAfterSession = [this] { return CfgCover->GetStkTradeMode() != 1; };
    FTabPages = std::make_unique<orderpanels::TTabPages>(TabPagesLinks(), std::move(tabPagesStyle));
    formbuilder::BindEvents(
        this, "TAccountForm", ControlRows,
        formbuilder::Handlers(
            formbuilder::PanelHandlers(&F::FAccounts, formbuilder::Handler("ComboBox1Change", &FA::ComboBox1Change),
                                       formbuilder::Handler("ComboBox2Change", &FA::ComboBox2Change),
                                       formbuilder::Handler("ComboBox3Change", &FA::ComboBox3Change),
                                       formbuilder::Handler("BtnRefreshClick", &FA::BtnRefreshClick),
                                       formbuilder::Handler("Button99Click", &FA::Button99Click)),
            formbuilder::PanelHandlers(
                &F::FAccounts, &FA::SearchEdit,
                formbuilder::Handler("Edit1KeyDown", &orderaccounts::TAccountSearchEdit::Edit1KeyDown),
                formbuilder::Handler("Edit1Exit", &orderaccounts::TAccountSearchEdit::Edit1Exit)),
            formbuilder::PanelHandlers(
                &F::FAccounts, &FA::TabWalk,
                formbuilder::Handler("PageControl1Changing", &orderpanels::TTabWalk::PageControl1Changing)),
            formbuilder::Handler("BtnOrderClick", &F::BtnOrderClick),
            formbuilder::PanelHandlers(
                &F::FPanelClear, &TPanelClear::Button,
                formbuilder::Handler("BtnClearClick", &orderpanels::TClearButton::BtnClearClick)),
            formbuilder::PanelHandlers(&F::FSideButtons,
                                       formbuilder::Handler("ColorButtonBuyClick", &SB::ColorButtonBuyClick),
                                       formbuilder::Handler("ColorButtonSellClick", &SB::ColorButtonSellClick),
                                       // Leaving a foreign-futures side button keeps the side it set.
                                       formbuilder::Handler("RadioButton9Exit", &orderpanels::NoAction),
                                       formbuilder::Handler("RadioButton10Exit", &orderpanels::NoAction)),
            formbuilder::PanelHandlers(&F::FEmergingTab,
                                       formbuilder::Handler("cbbBS1Change", &TEmergingTab::cbbBS1Change),
                                       formbuilder::Handler("cbbShare1Change", &TEmergingTab::cbbShare1Change),
                                       formbuilder::Handler("cbbName1Change", &TEmergingTab::cbbName1Change),
                                       formbuilder::Handler("cbbName1Exit", &TEmergingTab::cbbName1Exit),
                                       formbuilder::Handler("cbbName1Select", &TEmergingTab::cbbName1Select),
                                       formbuilder::Handler("edtPrice1Exit", &TEmergingTab::edtPrice1Exit),
                                       formbuilder::Handler("edtPrice1Click", &TEmergingTab::edtPrice1Click),
                                       formbuilder::Handler("SpeedButton4Click", &TEmergingTab::SpeedButton4Click)),
            formbuilder::PanelHandlers(&F::FForeignLists, formbuilder::Handler("cbx602Change", &FL::cbx602Change),
                                       formbuilder::Handler("cbx603Change", &FL::cbx603Change),
                                       formbuilder::Handler("cbx701Change", &FL::cbx701Change),
                                       formbuilder::Handler("cbx703Change", &FL::cbx703Change),
                                       formbuilder::Handler("cbx704Change", &FL::cbx704Change)),
            // The foreign futures tab's sides, exchange, product and order type are the shared
            // tab's (RadioButton9Click serves both sides).
            formbuilder::PanelHandlers(
                &F::FForeignFuturesTab,
                formbuilder::Handler("RadioButton9Click", &orderpanels::TForeignFuturesTab::RadioButton9Click),
                formbuilder::Handler("RadioButton10Click", &orderpanels::TForeignFuturesTab::RadioButton9Click),
                formbuilder::Handler("ComboBox300Change", &orderpanels::TForeignFuturesTab::ComboBox300Change),
                formbuilder::Handler("ComboBox302Change", &orderpanels::TForeignFuturesTab::ComboBox302Change),
                formbuilder::Handler("ComboBox304Change", &orderpanels::TForeignFuturesTab::ComboBox304Change)),
            formbuilder::PanelHandlers(
                &F::FForeignFuturesTab, &orderpanels::TForeignFuturesTab::ContractBox,
                formbuilder::Handler("ComboBox303Change", &orderpanels::TForeignContractBox::ComboBox303Change)),
            formbuilder::PanelHandlers(
                &F::FProductLists, formbuilder::Handler("ComboBox212Change", &TOrderProductLists::ComboBox212Change)),
            // The option panel's strike and price edits, the panel switch.
            formbuilder::PanelHandlers(
                &F::FOptionTab, formbuilder::Handler("ComboBox200Change", &TOptionTab::ComboBox200Change),
                formbuilder::Handler("ComboBox213Change", &TOptionTab::ComboBox213Change),
                formbuilder::Handler("Edit202Change", &TOptionTab::Edit202Change),
                formbuilder::Handler("Edit202Click", &TOptionTab::Edit202Click),
                formbuilder::Handler("ComboBox299Change", &TOptionTab::FillOptionProductGroups),
                formbuilder::Handler("ComboBox599Change", &TOptionTab::FillOptionProductGroups),
                formbuilder::Handler("RadioButtonSimpleClick", &TOptionTab::RadioButtonSimpleClick),
                formbuilder::Handler("SpeedButton16Click", &TOptionTab::SpeedButton16Click),
                formbuilder::Handler("SpeedButton17Click", &TOptionTab::SpeedButton17Click)),
            formbuilder::PanelHandlers(
                &F::FSymbolResolver, &FS::PriceTables,
                formbuilder::Handler("SBtnRefPriceClick", &orderpanels::TPriceTableOpeners::SBtnRefPriceClick),
                formbuilder::Handler("Edit202Enter", &orderpanels::TPriceTableOpeners::Edit202Enter)),
            formbuilder::PanelHandlers(&F::FSymbolResolver,
                                       formbuilder::Handler("KVSpeedButton10Click", &FS::KVSpeedButton10Click),
                                       formbuilder::Handler("KVSpeedButton9Click", &FS::KVSpeedButton9Click),
                                       formbuilder::Handler("KVSpeedButton15Click", &FS::KVSpeedButton15Click),
                                       formbuilder::Handler("KVSpeedButton20Click", &FS::KVSpeedButton20Click)),
            formbuilder::PanelHandlers(&F::FOptionTab, &TOptionTab::FComplexOptionPanel,
                                       formbuilder::Handler("ComboBox500Change", &FC::ProductChanged),
                                       formbuilder::Handler("ComboBox501Change", &FC::KindChanged),
                                       formbuilder::Handler("ComboBox504Change", &FC::StrategyChanged),
                                       formbuilder::Handler("ComboBox511Change", &FC::LegChanged),
                                       formbuilder::Handler("ComboBox512Change", &FC::MonthChanged),
                                       formbuilder::Handler("ComboBox513Change", &FC::StrikeChanged),
                                       formbuilder::Handler("ComboBox500Exit", &FC::ProductTyped)),
            formbuilder::PanelHandlers(&F::FMargin, formbuilder::Handler("SBtnMarginClick", &FM::SBtnMarginClick)),
            formbuilder::PanelHandlers(&F::FForeignOptionTab, &TForeignOptionTab::FForeignOptionPanel,
                                       formbuilder::Handler("cbx600Change", &FO::ProductChanged),
                                       formbuilder::Handler("cbx612Change", &FO::MonthChanged),
                                       formbuilder::Handler("cbx613Change", &FO::StrikeChanged),
                                       formbuilder::Handler("cbx620Change", &FO::ExchangeChanged),
                                       formbuilder::Handler("edt602Change", &FO::PriceChanged),
                                       formbuilder::Handler("spbtnBCClick", &FO::SideClicked)),
            formbuilder::PanelHandlers(
                &F::FTabPages, formbuilder::Handler("PageControl1Change", &orderpanels::TTabPages::PageControl1Change)),
            formbuilder::PanelHandlers(
                &F::FKeys, &TOrderFormKeys::TabEnter,
                formbuilder::Handler("PageControl1Enter", &orderpanels::TTabEnter::PageControl1Enter)),
            formbuilder::PanelHandlers(
                &F::FKeys,
                // Leaving the tabs: a tab the next-tab key coloured keeps the colour only while it
                // is the active one. No product tab shows a picture.
                formbuilder::Handler("PageControl1Exit", &orderpanels::LeaveTabs),
                formbuilder::Handler("PageControl1GetImageIndex", &orderpanels::NoTabImage)),
            formbuilder::PanelHandlers(&F::FSideButtons,
                                       formbuilder::Handler("BtnOrderFastClick", &SB::BtnOrderFastClick),
                                       formbuilder::Handler("BtnMktToLmtClick", &SB::BtnMktToLmtClick),
                                       formbuilder::Handler("SpeedButton2Click", &SB::SpeedButton2Click),
                                       formbuilder::Handler("BuySellCorrect", &SB::BuySellCorrect)),
            // The quantity edits and their up-downs.
            formbuilder::PanelHandlers(&F::FQuantities, formbuilder::Handler("Edit001DblClick", &QE::Edit001DblClick),
                                       formbuilder::Handler("edtUnit1DblClick", &QE::edtUnit1DblClick),
                                       formbuilder::Handler("Edit101DblClick", &QE::Edit101DblClick),
                                       formbuilder::Handler("Edit501DblClick", &QE::Edit501DblClick),
                                       formbuilder::Handler("Edit301DblClick", &QE::Edit301DblClick),
                                       formbuilder::Handler("UpDownClickEx", &QE::UpDownClickEx),
                                       formbuilder::Handler("Edit001MouseUp", &QE::QuantityMouseUp),
                                       formbuilder::Handler("edtUnit1MouseUp", &QE::QuantityMouseUp),
                                       formbuilder::Handler("Edit101AMouseUp", &QE::QuantityMouseUp),
                                       formbuilder::Handler("Edit101BMouseUp", &QE::QuantityMouseUp),
                                       formbuilder::Handler("Edit301MouseUp", &QE::QuantityMouseUp),
                                       formbuilder::Handler("Edit201MouseUp", &QE::QuantityMouseUp),
                                       formbuilder::Handler("Edit501MouseUp", &QE::QuantityMouseUp),
                                       formbuilder::Handler("Edit001Exit", &QE::QuantityExit),
                                       formbuilder::Handler("edtUnit1Exit", &QE::QuantityExit),
                                       formbuilder::Handler("Edit101AExit", &QE::QuantityExit),
                                       formbuilder::Handler("Edit101BExit", &QE::QuantityExit),
                                       formbuilder::Handler("Edit301Exit", &QE::QuantityExit),
                                       formbuilder::Handler("Edit201Exit", &QE::QuantityExit),
                                       formbuilder::Handler("Edit501Exit", &QE::QuantityExit),
                                       formbuilder::Handler("Edit001MouseDown", &QE::Edit001MouseDown)),
            formbuilder::PanelHandlers(
                &F::FQuantities, &QE::Caps,
                formbuilder::Handler("Edit101AChange", &orderpanels::TQuantityCaps::Edit101AChange),
                formbuilder::Handler("Edit101BChange", &orderpanels::TQuantityCaps::Edit101BChange),
                formbuilder::Handler("Edit201Change", &orderpanels::TQuantityCaps::Edit201Change),
                formbuilder::Handler("Edit501Change", &orderpanels::TQuantityCaps::Edit501Change)),
            // Batch add, combo drawing, the condition bar, scale orders.
            formbuilder::PanelHandlers(&F::FBatch, formbuilder::Handler("BtnBulkTicketClick", &FB::BtnBulkTicketClick),
                                       formbuilder::Handler("BtnBatchAdvOptionClick", &FB::BtnBatchAdvOptionClick)),
            formbuilder::PanelHandlers(&F::FCombos, formbuilder::Handler("ComboBox500DrawItem", &FCB::DrawProductEntry),
                                       formbuilder::Handler("ComboBox200DrawItem", &FCB::DrawProductEntry),
                                       formbuilder::Handler("ComboBox102BDrawItem", &FCB::DrawProductEntry),
                                       formbuilder::Handler("ComboBox203DrawItem", &FCB::DrawConditionEntry),
                                       formbuilder::Handler("ComboBox503DrawItem", &FCB::DrawConditionEntry),
                                       formbuilder::Handler("ComboBox101ADrawItem", &FCB::DrawConditionEntry),
                                       formbuilder::Handler("ComboBox101BDrawItem", &FCB::DrawConditionEntry)),
            formbuilder::PanelHandlers(&F::FConditionBar,
                                       formbuilder::Handler("CheckBoxCondClick", &TConditionBar::CheckBoxCondClick),
                                       formbuilder::Handler("ComboBox602Exit", &TConditionBar::ComboBox602Exit),
                                       formbuilder::Handler("SpeedButton601Click", &TConditionBar::SpeedButton601Click),
                                       formbuilder::Handler("SpeedButton602Click", &TConditionBar::SpeedButton602Click),
                                       formbuilder::Handler("BtnCndOrderClick", &TConditionBar::BtnCndOrderClick)),
            formbuilder::PanelHandlers(
                &F::FScaleOrderBar,
                formbuilder::Handler("ComboBoxScaleItemChange", &TScaleOrderBar::ComboBoxScaleItemChange),
                formbuilder::Handler("BtnScaleSetupClick", &TScaleOrderBar::BtnScaleSetupClick),
                formbuilder::Handler("BitBtnScaleOrderClick", &TScaleOrderBar::BitBtnScaleOrderClick)),
            // The futures panels and the option groups.
            formbuilder::PanelHandlers(
                &F::FFuturesTab, &TFuturesTab::ContractBox,
                formbuilder::Handler("ComboBox102Change", &orderpanels::TFuturesContractBox::ComboBox102Change)),
            formbuilder::PanelHandlers(&F::FFuturesTab,
                                       // The sell buttons run the buy buttons' handler: the side
                                       // is the pressed button's.
                                       formbuilder::Handler("KVSpeedButton7Click", &TFuturesTab::KVSpeedButton7Click),
                                       formbuilder::Handler("KVSpeedButton8Click", &TFuturesTab::KVSpeedButton7Click),
                                       formbuilder::Handler("Edit102Change", &TFuturesTab::Edit102Change),
                                       formbuilder::Handler("ComboBox105Change", &TFuturesTab::ComboBox105Change),
                                       formbuilder::Handler("ComboBox102Exit", &TFuturesTab::ComboBox102Exit),
                                       formbuilder::Handler("ComboBox105BChange", &TFuturesTab::ComboBox105BChange),
                                       formbuilder::Handler("ComboBox107BChange", &TFuturesTab::ComboBox107BChange),
                                       formbuilder::Handler("ComboBox102BChange", &TFuturesTab::ComboBox102BChange),
                                       formbuilder::Handler("ComboBox102BExit", &TFuturesTab::ComboBox102BExit),
                                       formbuilder::Handler("ComboBox103Change", &TFuturesTab::ComboBox103Change),
                                       // The reference prices open from the arrow keys and the
                                       // price button, not from a click in the price edit.
                                       formbuilder::Handler("Edit102Click", &orderpanels::NoAction)),
            // The stock panel's buttons and symbol list.
            formbuilder::PanelHandlers(
                &F::FStockTab, formbuilder::Handler("ComboBox002Change", &orderpanels::TStockTab::ComboBox002Change),
                formbuilder::Handler("ComboBox003Change", &orderpanels::TStockTab::ComboBox003Change),
                formbuilder::Handler("SpeedButton5Click", &orderpanels::TStockTab::PutLimitUp),
                formbuilder::Handler("SpeedButton7Click", &orderpanels::TStockTab::PutLimitDown),
                formbuilder::Handler("SpeedButton8Click", &orderpanels::TStockTab::SpeedButton8Click),
                formbuilder::Handler("SpeedButton9Click", &orderpanels::TStockTab::SpeedButton9Click),
                formbuilder::Handler("SpeedButton10Click", &orderpanels::TStockTab::SpeedButton10Click),
                formbuilder::Handler("ComboBox004Select", &orderpanels::TStockTab::ComboBox004Select),
                formbuilder::Handler("ComboBox005DrawItem", &orderpanels::TStockPanel::ComboBox005DrawItem),
                formbuilder::Handler("KVSpeedButton3Click", &orderpanels::TStockTab::KVSpeedButton3Click),
                formbuilder::Handler("KVSpeedButton4Click", &orderpanels::TStockTab::KVSpeedButton3Click),
                formbuilder::Handler("SpeedButton6Click", &orderpanels::TStockPanel::PutLastPrice),
                formbuilder::Handler("SpeedButton20Click", &orderpanels::TStockPanel::PutMarketWord),
                formbuilder::Handler("ComboBox003DrawItem", &orderpanels::TStockPanel::ComboBox003DrawItem),
                formbuilder::Handler("ComboBox004KeyUp", &orderpanels::TStockPanel::ComboBox004KeyUp)),
            formbuilder::PanelHandlers(
                &F::FStockTab, formbuilder::Handler("ComboBox004Exit", &orderpanels::TStockTab::ComboBox004Exit)),
            formbuilder::PanelHandlers(&F::FSymbolResolver, formbuilder::Handler("Edit002Click", &FS::Edit002Click)),
            formbuilder::PanelHandlers(
                &F::FSymbolResolver, &FS::StockEntry,
                formbuilder::Handler("ComboBox004Change", &orderpanels::TStockEntryChange::ComboBox004Change)),
            // The stock order condition is read when the order is built.
            formbuilder::Handler("ComboBox005Change", &orderpanels::NoAction),
            formbuilder::PanelHandlers(&F::FKeys,
                                       formbuilder::Handler("TopPanelKeyDown", &TOrderFormKeys::TopPanelKeyDown)),
            formbuilder::PanelHandlers(
                &F::FStockTab,
                formbuilder::Handler("PanelStockResize", &orderpanels::TStockTab::ComboBox002ChangeEx))));
    FKeys->InstallKeyHandlers();
    OnShortCut = [this](WORD key, TShiftState shift, bool& handled) { FKeys->MDIChildShortCut(key, shift, handled); };
}
