// The form's texts from the language library: captions and hints, the message texts the handlers
// show, the names of the item lists' code tables, the font of the Chinese-text controls, and the
// long or one-word captions of the first product tabs.
#include "modules/tradepad/orderformtexts.h"

#include "modules/tradepad/shared/orderwindowlinks.h"

#include "common/bindings/bindingtypes.h"
#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/tongueboxinterface.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/riskcontrol.h"
#include "components/controls/pages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/findcomponent.h"
#include "platform/ui/label.h"

#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionComboBox>

#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

namespace {

// Captions by text number.
struct TCaptionRow {
    std::int32_t Text;
    std::initializer_list<const char*> Controls;
};
// Controls are found by these names at run time, so a control renamed on the form but not here
// silently keeps its old caption. The row of 34236 also serves ApplyLanguage as the list of
// controls that get the hint 3480.
const TCaptionRow CaptionRows[] = {
    {30731, {"Button99"}},
    {30728, {"SpeedButton602"}},
    {3843, {"TabSheet1"}},
    {30295, {"TabSheet5"}},
    {30252, {"TabSheet2"}},
    {30253, {"TabSheet3"}},
    {144, {"TabSheet4"}},
    {145, {"TabSheet6"}},
    {306, {"KVSpeedButton3", "KVSpeedButton7A", "KVSpeedButton7B", "RadioButton9"}},
    {307, {"KVSpeedButton4", "KVSpeedButton8A", "KVSpeedButton8B", "RadioButton10"}},
    {30242, {"SpeedButton16", "spbtnBC"}},
    {30243, {"SpeedButton17", "spbtnBP"}},
    {30244, {"SpeedButton18", "spbtnSC"}},
    {30245, {"SpeedButton19", "spbtnSP"}},
    {3068, {"BtnOrder", "BitBtnScaleOrder"}},
    {3535, {"BtnClear"}},
    {30725, {"BtnBulkTicket"}},
    {30724, {"BtnCndOrder", "CheckBoxCond"}},
    {3303, {"BtnBatchAdvOption"}},
    {3314, {"BtnRefresh"}},
    {3173, {"BtnOrderFast"}},
    {146, {"BtnMktToLmt"}},
    {3555, {"BtnScaleSetup"}},
    {34236,
     {"SpeedButton2", "SpeedButton4", "SBtnRefPriceFA", "SBtnRefPriceFB", "SBtnRefPriceO", "SpeedButton3",
      "SBtnRefPriceI301", "SBtnRefPriceI302", "spbtnRefIntOpt", "spbtnRefIntOptComplex"}},
    {30729, {"Label19"}},
    {30730, {"Label20"}},
    {30727, {"Label9"}},
    {3393, {"Label4", "lblName1"}},
    {30196, {"Label17", "lblUnit1"}},
    {30249, {"Label6", "lblDollar1"}},
    {30248, {"LabelRiskControlA"}},
    {30247, {"LabelReferencePrice", "LabelReferencePrice2"}},
    {30434, {"lblPrice1"}},
    {30440, {"lbl3"}},
    {3483, {"Label3", "Label14", "Label8", "Label10"}},
    {3092, {"Label2", "Label22", "Label16", "Label5", "Label11", "Label24", "Label23"}},
    {3733, {"Label1", "Label21", "Label18", "Label12", "Label26"}},
    {30241, {"Label171", "Label25"}},
    {30223, {"Label7", "Label27"}},
    {30246, {"Label13"}},
    {3854, {"Label15"}},
    {30251, {"RadioButtonSimple"}},
    {30250, {"RadioButtonComplex"}},
    // The stock panel's price-type and trade-method letters.
    {30238, {"SpeedButton5"}},
    {30239, {"SpeedButton6", "SpeedButton8"}},
    {34309, {"SpeedButton7"}},
    {33685, {"SpeedButton9"}},
    {32997, {"SpeedButton10"}},
};

// The message and word texts the form keeps, in the order they are fetched; the texts from 147
// to 177 follow them.
const std::int32_t KeptTextNumbers[] = {
    34248, 34249, 30205, 3078,  30097, 30173, 30137, 30170, 30138, 30171, 30133, 30712, 30713, 30714, 30176,
    30177, 20032, 30178, 30206, 3638,  30179, 20030, 30180, 30181, 30183, 20025, 30184, 30185, 30186, 30187,
    30188, 30189, 30190, 30182, 30191, 30192, 30193, 30194, 30195, 3372,  30196, 3373,  3388,  20036, 20037,
    30201, 30202, 30203, 30204, 30223, 3733,  344,   30135, 30715, 30208, 3063,  3696,  30209, 20038, 30210,
    30211, 20039, 30214, 30212, 30215, 30216, 30221, 20040, 30222, 30716, 30207, 30717, 30718, 30719, 30226,
    3624,  3574,  30227, 30228, 30720, 30407, 30721, 30229, 30230, 30722, 30723, 20041, 30237, 3401,  30238,
    30239, 34309, 3703,  343,   32450, 31170, 32484, 33685, 32997};
// Both ends are included, 31 texts in all. Their slots come straight after the 99 of
// KeptTextNumbers, so 147 has slot 99 and 177 slot 129.
constexpr std::int32_t KeptRunFirst = 147;
constexpr std::int32_t KeptRunLast = 177;
// The middle texts of the six composed texts (34248, middle, 34249).
const std::int32_t ComposedMiddles[] = {33310, 33310, 30165, 30166, 30167, 30168};

// The controls that show Chinese text in the language's font.
const char* const FontControls[] = {"SpeedButton2",
                                    "SpeedButton4",
                                    "SBtnRefPriceFA",
                                    "SBtnRefPriceFB",
                                    "SBtnRefPriceO",
                                    "SpeedButton3",
                                    "SBtnRefPriceI301",
                                    "SBtnRefPriceI302",
                                    "spbtnRefIntOpt",
                                    "spbtnRefIntOptComplex",
                                    "BtnMktToLmt",
                                    "Label19",
                                    "Label20",
                                    "Label9",
                                    "Label4",
                                    "Label17",
                                    "Label6",
                                    "LabelRiskControlA",
                                    "LabelReferencePrice",
                                    "lblName1",
                                    "lblUnit1",
                                    "lblPrice1",
                                    "lblDollar1",
                                    "LabelReferencePrice2",
                                    "lbl3",
                                    "Label3",
                                    "Label2",
                                    "Label1",
                                    "Label22",
                                    "Label21",
                                    "Label14",
                                    "Label16",
                                    "Label171",
                                    "Label18",
                                    "Label8",
                                    "Label5",
                                    "Label7",
                                    "Label10",
                                    "Label11",
                                    "Label12",
                                    "Label13",
                                    "Label15",
                                    "Label24",
                                    "Label25",
                                    "Label26",
                                    "Label23",
                                    "Label27",
                                    "ComboBox002",
                                    "ComboBox003",
                                    "cbbShare1",
                                    "cbbBS1",
                                    "ComboBox105",
                                    "ComboBox104A",
                                    "ComboBox101A",
                                    "ComboBox105B",
                                    "ComboBox202",
                                    "ComboBox502",
                                    "cbx602",
                                    "cbx702",
                                    "ComboBox203",
                                    "ComboBox501",
                                    "ComboBox504",
                                    "ComboBox511",
                                    "ComboBox503",
                                    "ComboBox521",
                                    "cbx704",
                                    "cbx711",
                                    "cbx714",
                                    "cbx721",
                                    "cbx724",
                                    "cbx703"};

// Returns whether the component is a T, not whether the text changed, so that SetCaptionOf can
// stop at the first type that fits.
template <class T>
bool SetCaptionAs(TComponent* component, const std::string& text)
{
    if (auto* control = dynamic_cast<T*>(component)) {
        control->SetCaption(text);
        return true;
    }
    return false;
}

// Knows the same six control types as SetCaptionOf; any other component gives an empty string. A
// type added to one must be added to the other, or its design text can't be put back.
std::string CaptionOf(TComponent* component)
{
    if (auto* c = dynamic_cast<TBitBtn*>(component))
        return c->Caption();
    if (auto* c = dynamic_cast<TSpeedButton*>(component))
        return c->Caption();
    if (auto* c = dynamic_cast<TLabel*>(component))
        return c->Caption();
    if (auto* c = dynamic_cast<TCheckBox*>(component))
        return c->Caption();
    if (auto* c = dynamic_cast<TRadioButton*>(component))
        return c->Caption();
    if (auto* c = dynamic_cast<TCustomTabSheetes*>(component))
        return c->Caption();
    return std::string();
}

void SetCaptionOf(TComponent* component, const std::string& text)
{
    // The chain of || ends at the first type that matches; a component of none of these types is
    // left alone.
    SetCaptionAs<TBitBtn>(component, text) || SetCaptionAs<TSpeedButton>(component, text) ||
        SetCaptionAs<TLabel>(component, text) || SetCaptionAs<TCheckBox>(component, text) ||
        SetCaptionAs<TRadioButton>(component, text) || SetCaptionAs<TCustomTabSheetes>(component, text);
}

// The character set a language's texts are shown in: Big5, GB2312, else the default.
int CharsetOfLanguage(WORD language)
{
    // The match is on the exact language identifier: another Chinese one, such as 3076, gets the
    // default 1.
    return language == 1028 ? 136 : language == 2052 ? 134 : 1;
}

} // namespace

// StockHints is set up from the parameter links, which is moved into links_ last; this needs
// links_ to be declared after StockHints. The functions that capture this read links_ when called,
// so they must not run before the constructor is done. HintType gives -1 while there is no
// configuration cover.
TOrderFormTexts::TOrderFormTexts(TOrderFormTextLinks links)
    : StockHints(
          {.Symbol = links.StockSymbol,
           .RiskLabel = links.RiskLabel,
           .QuoteLine = links.StockQuoteLine,
           .QuotePlaceholder = [this] { return QuoteLinePlaceholder(); },
           .Session = links.StockTradeType,
           .TradeType = links.StockMethod,
           .HintType = [this] { return links_.Bindings.CfgCover ? links_.Bindings.CfgCover->GetHintType() : -1; },
           .ChildStatus = [this] { return links_.ChildStatus; },
           .ShowRiskLine =
               [this](bool detailed) {
                   detailed ? StockHints.ShowRiskControlDetail() : StockHints.ShowRiskControlHint();
               },
           .ShowQuoteLine =
               [this] {
                   // The Tag of the stock symbol control holds the symbol record's address as an
                   // integer; 0 becomes a null record.
                   StockHints.ShowReferencePriceLine(
                       reinterpret_cast<records::SymbolRecord*>(links_.StockSymbol->Tag()));
               },
           .PromptAllowed = [this] { return links_.SyncDepth() == 0; },
           .AskRiskAlarms =
               [this] {
                   // The flag is lowered before the question, so whatever runs during
                   // ConfirmRiskAlarms finds it already down.
                   links_.StockHintFlag() = false;
                   ConfirmRiskAlarms();
               },
           .QuoteLabels =
               [this] {
                   // The same five texts, in the same order, make up the empty quote line in
                   // ApplyLanguage; a change to one belongs in the other. They are fetched anew at
                   // each call.
                   return std::array<std::string, 5>{links_.LanguageText(30201), links_.LanguageText(30202),
                                                     links_.LanguageText(30203), links_.LanguageText(30204),
                                                     links_.LanguageText(161)};
               },
           .ActivePage = [this] { return links_.ActivePage(); },
           .RiskWording = [this](bool credit) { return links_.LanguageText(credit ? 20037 : 20036); },
           .RiskLabelB = &links.RiskLabelB,
           .ClerkLogin =
               [this] {
                   // The selected object is read only when an item is selected; otherwise login
                   // stays null and the answer is false.
                   auto* login = links_.LoginAccount->ItemIndex() >= 0
                       ? static_cast<records::AccountRecord*>(links_.LoginAccount->SelectedObject())
                       : nullptr;
                   // Called before the link is tested, and the test is still needed: the link may
                   // be null even afterwards.
                   links_.Bindings.EnsureBookKeep();
                   return login && links_.Bindings.BookKeepLink && links_.Bindings.BookKeepLink->IsClerkAccount(login);
               }}),
      RiskOption(std::make_unique<TRCOption>()),
      links_(std::move(links))
{
}

TOrderFormTexts::~TOrderFormTexts() = default;

// Finds a kept text by its number, by working out the slot in which ApplyLanguage stored it. The
// slot arithmetic here and the order of the keep calls there must change together. Before
// ApplyLanguage has run, the slots have not been filled from the library.
std::string TOrderFormTexts::KeptText(std::int32_t number) const
{
    std::size_t slot = 0;
    for (std::int32_t kept : KeptTextNumbers) {
        if (kept == number)
            break;
        ++slot;
    }
    // Not in the list, so only the run is left. For 161 the slot is 99 + (161 - 147) = 113; a
    // number outside the run gives an empty string.
    if (slot == std::size(KeptTextNumbers)) {
        if (number < KeptRunFirst || number > KeptRunLast)
            return std::string();
        slot += static_cast<std::size_t>(number - KeptRunFirst);
    }
    // The slot counts through the three arrays as if they were one: each array passed takes its
    // size off the slot. The composed texts lie beyond the run, so no number leads to them.
    if (slot < messageTextsA_.size())
        return messageTextsA_[slot];
    slot -= messageTextsA_.size();
    if (slot < messageTextsB_.size())
        return messageTextsB_[slot];
    slot -= messageTextsB_.size();
    // A slot past the last array gives an empty string, matching keep, which drops a text that has
    // no room.
    return slot < messageTextsC_.size() ? messageTextsC_[slot] : std::string();
}

// Can be run again after a change of language: captions, kept texts and fonts are all fetched and
// set anew. The design captions are the one thing carried from run to run.
void TOrderFormTexts::ApplyLanguage()
{
    // A number the language has no text for keeps the control's design text: a blank button
    // would be worse than an untranslated one.
    const auto designed = [this](const char* name, TComponent* component) {
        // The design caption is saved the first time a control is met and never read again, since
        // by the next run the control may show a translation. A button designed as "Order" and
        // translated once still falls back to "Order", not to the earlier translation.
        const auto found = designCaptions_.find(name);
        if (found != designCaptions_.end())
            return found->second;
        return designCaptions_[name] = CaptionOf(component);
    };
    for (const TCaptionRow& row : CaptionRows) {
        const std::string text = links_.LanguageText(row.Text);
        for (const char* name : row.Controls) {
            TComponent* component = ::FindComponent(links_.Window, name);
            if (!component)
                continue;
            // Must come before SetCaptionOf, and also when there is a text: this is the only
            // chance to save the design caption before it is overwritten.
            const std::string design = designed(name, component);
            SetCaptionOf(component, text.empty() ? design : text);
        }
    }
    // Unlike a caption, a hint has no saved design text: when the language has none, the tooltip
    // stays as it is.
    const auto hint = [this](const char* name, const std::string& text) {
        if (text.empty())
            return;
        if (auto* control = dynamic_cast<QWidget*>(::FindComponent(links_.Window, name)))
            control->setToolTip(QString::fromStdString(text));
    };
    hint("BtnRefresh", links_.LanguageText(30726));
    // Reuses the caption table, so a control added to the row of 34236 gets its hint as well.
    for (const TCaptionRow& row : CaptionRows)
        if (row.Text == 34236)
            for (const char* name : row.Controls)
                hint(name, links_.LanguageText(3480));

    // The kept texts, in slots: messageTextsA_, then B, then C; the composed texts after them in C.
    std::size_t slot = 0;
    // The slot moves on even when the arrays are full, so a text too many is dropped and does not
    // overwrite another.
    const auto keep = [this, &slot](const std::string& text) {
        if (slot < messageTextsA_.size())
            messageTextsA_[slot] = text;
        else if (slot < messageTextsA_.size() + messageTextsB_.size())
            messageTextsB_[slot - messageTextsA_.size()] = text;
        else if (slot < messageTextsA_.size() + messageTextsB_.size() + messageTextsC_.size())
            messageTextsC_[slot - messageTextsA_.size() - messageTextsB_.size()] = text;
        ++slot;
    };
    // The list first, then the run, then the composed texts: KeptText counts on this order. A
    // missing text still takes its slot, as an empty string, and so does not shift those after it.
    for (std::int32_t number : KeptTextNumbers)
        keep(links_.LanguageText(number));
    for (std::int32_t number = KeptRunFirst; number <= KeptRunLast; ++number)
        keep(links_.LanguageText(number));
    const std::string open = links_.LanguageText(34248);
    const std::string close = links_.LanguageText(34249);
    // Fills slots 130 to 135, one for each middle. 33310 stands twice in the list and fills two
    // slots with the same text; removing one would shift the four after it.
    for (std::int32_t middle : ComposedMiddles)
        keep(open + links_.LanguageText(middle) + close);
    // The emerging quote line before it has a quote.
    messageTextD_ = links_.LanguageText(30201) + "--" + links_.LanguageText(30202) + "--" + links_.LanguageText(30203) +
        "--" + links_.LanguageText(30204) + "--:--:--" + links_.LanguageText(161) + "--";
    // A fixed text, not one of the library's: it is the same in every language.
    links_.StockMarketPrice->SetCaption("市");

    links_.ApplyTableNames();

    // The language's font, and its character set kept on each control for what draws with it.
    const std::string family = links_.LanguageText(1);
    // Stays at the default when the library's function is not bound or reports failure.
    int charset = 1;
    if (tonguebox::GetLanguageInfo) {
        // Cleared first, so no field is left undefined for the call.
        TLanguageInfo info;
        std::memset(&info, 0, sizeof info);
        if (tonguebox::GetLanguageInfo(&info))
            charset = CharsetOfLanguage(info.LanguageId);
    }
    for (const char* name : FontControls) {
        auto* control = dynamic_cast<QWidget*>(::FindComponent(links_.Window, name));
        if (!control)
            continue;
        // Without a family name the control keeps its font, but the character set below is still
        // stored. Only the family changes; size and weight are kept.
        if (!family.empty()) {
            QFont font = control->font();
            font.setFamily(QString::fromStdString(family));
            control->setFont(font);
        }
        control->setProperty("FontCharset", charset);
    }
    // Comes after the fonts are set, because the fitting measures the text in the font the box has
    // at that moment.
    FitConditionBoxFont();
}

// Starts from the box's present font and only ever makes it smaller, so a size reduced by one call
// is where the next one begins.
void TOrderFormTexts::FitConditionBoxFont()
{
    // The stock condition box is narrow: its font shrinks until every condition shows whole
    // beside the drop-down arrow.
    QStyleOptionComboBox option;
    // initFrom fills in only what all widgets share, so editable is set by hand; the style may
    // place the edit field differently for an editable box.
    option.initFrom(links_.StockCondition);
    option.editable = links_.StockCondition->isEditable();
    const QRect field = links_.StockCondition->style()->subControlRect(
        QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, links_.StockCondition);
    QFont font = links_.StockCondition->font();
    // Holds font by reference, so each call measures the size just set. Two pixels are kept spare:
    // in a field 30 wide a text of 28 fits and one of 29 does not.
    const auto fits = [&font, &field] {
        const QFontMetrics metrics(font);
        for (const char* code : {"ROD", "IOC", "FOK"})
            if (metrics.horizontalAdvance(QString::fromLatin1(code)) + 2 > field.width())
                return false;
        return true;
    };
    // pixelSize() is -1 for a font given in points; the line height then serves as the starting
    // size.
    const int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontMetrics(font).height();
    font.setPixelSize(pixels);
    // Goes down one pixel at a time and stops at 8, whether or not the texts fit by then. From 10
    // it tries 10 and 9 and, if both are too wide, settles on 8. A font of 8 or less is left at
    // its size.
    for (int size = pixels; size > 8 && !fits(); --size)
        font.setPixelSize(size - 1);
    links_.StockCondition->setFont(font);
}

void TOrderFormTexts::ApplyTabCaptions()
{
    // An empty text leaves the sheet's present caption in place, so a tab never goes blank.
    const auto caption = [this](TTabSheetes* sheet, std::int32_t number) {
        const std::string text = links_.LanguageText(number);
        if (!text.empty())
            sheet->SetCaption(text);
    };
    // One-word captions only outside the full order container, when set.
    if (links_.ChildStatus != 4 && links_.Bindings.CfgCover && links_.Bindings.CfgCover->GetShowOrdTabOneWord()) {
        // Narrow tabs go with the short captions; the return keeps the long ones from being set
        // over them.
        caption(*links_.FirstSheets[0], 3842);
        caption(*links_.FirstSheets[1], 31093);
        caption(*links_.FirstSheets[2], 30284);
        links_.Pages->SetTabWidth(35);
        return;
    }
    // Inside the container, without a configuration cover or with the option off. ApplyLanguage
    // uses the same three numbers for TabSheet1, TabSheet2 and TabSheet3.
    caption(*links_.FirstSheets[0], 3843);
    caption(*links_.FirstSheets[1], 30252);
    caption(*links_.FirstSheets[2], 30253);
    // Takes back the 35 that an earlier one-word call may have left.
    links_.Pages->SetTabWidth(0);
}
