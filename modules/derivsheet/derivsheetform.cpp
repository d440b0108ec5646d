/*
 * Runs the warrant search bar: it builds and lays out the controls, keeps the issuer and
 * underlying lists in step with the quote data, and saves and restores the choices. MDIChildCreate
 * makes the list helpers before LoadSelections uses them. Changes come in through WndProc (pop-up
 * choices, quote and view notices) and through OwnerNotice, which the helpers are given to call.
 * TypeIndex and IssuerIndex carry the choice across refills, because a refilled box does not keep
 * its selection. Searches started by code go through Button1Click, with a marker as sender or the
 * AutoSearch flag set.
 */
#include "modules/derivsheet/derivsheetform.h"

#include "modules/derivsheet/derivsheetstate.h"
#include "modules/derivsheet/form1.h"
#include "modules/derivsheet/showbrokerform.h"
#include "modules/derivsheet/showsymbolform.h"
#include "modules/derivsheet/twsoptcontents.h"

#include "common/bindings/quoteinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/quotenotices.h"
#include "common/forms/synclist.h"
#include "common/quotes/symbol.h"
#include "components/forms/formbuilder.h"
#include "platform/core/debugoutput.h"
#include "platform/core/streams.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"

#include <QtGui/QFontMetrics>

#include <algorithm>

namespace {

// The underlying a window without one searches.
constexpr const char* kDefaultUnderlying = "2330 台積電";

// The text up to the first space: "2330 台積電" gives "2330". Without a space find returns npos and
// the whole text comes back; an empty text stays empty.
std::string UnderlyingCodeOf(const std::string& text)
{
    return text.substr(0, text.find(' '));
}

using TDerivSheetControlRow =
    formbuilder::TControlRow<TDerivSheetForm, TPanel, TLabel, TComboBox, TEdit, TSpeedButton, TBitBtn>;

// The window's controls: name, member, parent, place and size, design properties, events.
// MDIChildResize places them; the sizes here are the design's before measuring.
const TDerivSheetControlRow ControlRows[] = {
    {"Panel1", &TDerivSheetForm::Panel1, "DerivSheetForm", 0, 0, 900, 64, "Align=alClient\nColor=clBlack", ""},
    {"Label1", &TDerivSheetForm::Label1, "Panel1", 10, 8, 40, 20, "", ""},
    {"ComboBox1", &TDerivSheetForm::ComboBox1, "Panel1", 50, 6, 80, 22, "Tag=1", "OnChange=ComboBox1Change"},
    {"Label2", &TDerivSheetForm::Label2, "Panel1", 130, 8, 40, 20, "", ""},
    {"ComboBox2", &TDerivSheetForm::ComboBox2, "Panel1", 170, 6, 120, 22, "Tag=2", "OnChange=ComboBox2Change"},
    {"SpeedButton2", &TDerivSheetForm::SpeedButton2, "Panel1", 290, 6, 22, 22, "Caption=…",
     "OnClick=SpeedButton2Click"},
    {"Label6", &TDerivSheetForm::Label6, "Panel1", 320, 8, 70, 20, "", ""},
    {"ComboBox4", &TDerivSheetForm::ComboBox4, "Panel1", 390, 6, 120, 22, "", ""},
    {"Label5", &TDerivSheetForm::Label5, "Panel1", 520, 8, 70, 20, "", ""},
    {"ComboBox3", &TDerivSheetForm::ComboBox3, "Panel1", 590, 6, 120, 22, "", ""},
    {"Label3", &TDerivSheetForm::Label3, "Panel1", 10, 36, 40, 20, "", ""},
    {"Edit1", &TDerivSheetForm::Edit1, "Panel1", 50, 34, 180, 22, "",
     "OnChange=Edit1Change\nOnEnter=Edit1Enter\nOnExit=Edit1Exit\nOnKeyDown=Edit1KeyDown"},
    {"SpeedButton1", &TDerivSheetForm::SpeedButton1, "Panel1", 232, 34, 22, 22, "Caption=…",
     "OnClick=SpeedButton1Click"},
    {"Label4", &TDerivSheetForm::Label4, "Panel1", 260, 36, 70, 20, "", ""},
    {"Edit2", &TDerivSheetForm::Edit2, "Panel1", 330, 34, 90, 22, "", "OnChange=Edit2Change\nOnEnter=Edit2Enter"},
    {"Label7", &TDerivSheetForm::Label7, "Panel1", 430, 36, 60, 20, "", ""},
    {"Edit3", &TDerivSheetForm::Edit3, "Panel1", 490, 34, 45, 22, "", "OnChange=Edit3Change\nOnEnter=Edit3Enter"},
    {"Label8", &TDerivSheetForm::Label8, "Panel1", 535, 36, 20, 20, "", ""},
    {"Edit4", &TDerivSheetForm::Edit4, "Panel1", 555, 34, 45, 22, "", "OnChange=Edit4Change\nOnEnter=Edit4Enter"},
    {"Button1", &TDerivSheetForm::Button1, "Panel1", 720, 34, 60, 24, "Caption=搜尋", "OnClick=Button1Click"},
};

// The position in these three lists is the value the filters work with and SaveState stores, so a
// new entry in the middle would change the meaning of saved windows. Entry 0 is 全部, no
// restriction.
const char* const kTypeNames[] = {"全部", "認購", "認售", "牛證", "熊證", "可延展牛證", "可延展熊證"};
const char* const kDayBands[] = {"全部", "一個月內", "三個月內", "六個月內", "六個月以上"};
const char* const kRatioBands[] = {"全部", "0.01以下", "0.01~0.1", "0.1~0.2", "0.2~0.5", "0.5~1", "1以上"};

// The names arrive in code page 950 and are turned to UTF-8 here, so the rest of the window
// handles one encoding. The void pointer must be a vector of strings; the cast checks nothing.
void CollectDefineName(tagQBDefineStruct* define, void* list)
{
    static_cast<std::vector<std::string>*>(list)->push_back(plat::Cp950ToUtf8(define->Name));
}

// Stores the pointer alone: the lists filled this way do not own the records and must not free
// them.
void CollectSymbol(records::TQuoteSymbolRecord* symbol, void* list)
{
    static_cast<std::vector<records::TQuoteSymbolRecord*>*>(list)->push_back(symbol);
}

void CollectEntry(TDefineItem* item, void* list)
{
    static_cast<std::vector<TDefineItem*>*>(list)->push_back(item);
}

// A plain function, because the helpers take a callback and an owner rather than a bound method;
// the owner pointer brings the form back. Kinds other than the two below are ignored.
void OwnerNotice(std::int32_t, std::int32_t kind, void* owner)
{
    auto* form = static_cast<TDerivSheetForm*>(owner);
    if (!form)
        return;
    if (kind == boardnotice::ContentsChanged)
        form->OnContentsChanged();
    else if (kind == boardnotice::CategoriesChanged)
        form->OnContentsListChanged();
}

// Two distinct addresses that no control has: the markers are compared, never followed.
char g_restoreMarker;
// They must stay two separate variables: ComboBox2Change tells its callers apart by the address
// alone.
char g_refillMarker;

} // namespace

// Sender for Button1Click when a restored or new window searches, in place of the button itself.
TComponent* const TDerivSheetForm::kRestoreMarker = reinterpret_cast<TComponent*>(&g_restoreMarker);
// Sender for ComboBox2Change after the issuer box was refilled, so that it keeps IssuerIndex
// instead of reading the box.
TComponent* const TDerivSheetForm::kRefillMarker = reinterpret_cast<TComponent*>(&g_refillMarker);

TDerivSheetForm::TDerivSheetForm(TComponent* owner) : TMDIChild(owner)
{
    SetName("DerivSheetForm");
    SetCaption("權證搜尋");
    resize(900, BarHeight);
    // The event names in ControlRows are matched with the names listed here, so a handler added to
    // a row needs its entry in this list as well.
    formbuilder::Build(
        this, "DerivSheetForm", ControlRows,
        formbuilder::Handlers(formbuilder::Handler("Button1Click", &TDerivSheetForm::Button1Click),
                              formbuilder::Handler("Edit1Change", &TDerivSheetForm::Edit1Change),
                              formbuilder::Handler("Edit2Change", &TDerivSheetForm::Edit2Change),
                              formbuilder::Handler("Edit3Change", &TDerivSheetForm::Edit3Change),
                              formbuilder::Handler("Edit4Change", &TDerivSheetForm::Edit4Change),
                              formbuilder::Handler("ComboBox1Change", &TDerivSheetForm::ComboBox1Change),
                              formbuilder::Handler("ComboBox2Change", &TDerivSheetForm::ComboBox2Change),
                              formbuilder::Handler("SpeedButton1Click", &TDerivSheetForm::SpeedButton1Click),
                              formbuilder::Handler("SpeedButton2Click", &TDerivSheetForm::SpeedButton2Click),
                              formbuilder::Handler("Edit1Enter", &TDerivSheetForm::Edit1Enter),
                              formbuilder::Handler("Edit2Enter", &TDerivSheetForm::Edit2Enter),
                              formbuilder::Handler("Edit3Enter", &TDerivSheetForm::Edit3Enter),
                              formbuilder::Handler("Edit4Enter", &TDerivSheetForm::Edit4Enter),
                              formbuilder::Handler("Edit1Exit", &TDerivSheetForm::Edit1Exit),
                              formbuilder::Handler("Edit1KeyDown", &TDerivSheetForm::Edit1KeyDown)));
    // The set-up that needs the finished controls and a window handle is left to OnCreate.
    OnCreate = [this] { MDIChildCreate(); };
    OnDestroy = [this] { MDIChildDestroy(); };
    OnResize = [this] { MDIChildResize(); };
    OnClose = [](TCloseAction& action) { action = caFree; };
    OnHandleChanged = [this](TComponent*, HWND oldHandle, HWND newHandle) {
        MDIChildHandleChanged(oldHandle, newHandle);
    };
    SetFormStyle(fsMDIChild);
}

TDerivSheetForm::~TDerivSheetForm()
{
    // The teardown may have run already through OnDestroy; destroyed_ keeps it to one run.
    if (!destroyed_)
        MDIChildDestroy();
}

// Styles and measures the controls first, then makes the helpers and pop-ups, then loads the
// lists. LoadSelections calls ByIssuer and ByUnderlying without a test and may start a search, so
// it has to come after them; the layout comes last, when the label widths are settled.
void TDerivSheetForm::MDIChildCreate()
{
    PendingRefresh = false;
    RestoreStep = 0;
    OverlayMode = 0;
    EditOverlay = nullptr;
    StrikeMax = StrikeMin = 0;
    Gap = 10;
    LastEdit = 0;
    RestorePending = false;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    setAutoFillBackground(true);
    Panel1->SetColor(clBlack);

    QFont font(QStringLiteral("新細明體"));
    font.setPointSize(11);
    for (TLabel* label : {Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8}) {
        label->setFont(font);
        label->SetFontColor(clWhite);
    }
    const QFontMetrics labelMetrics(font);
    // The width of one short caption is the unit for the boxes, so they grow with the font: two
    // units for the type, three for each of the other lists.
    const int w = labelMetrics.horizontalAdvance(QStringLiteral("類別 : "));
    Label1->SetWidth(w);
    Label2->SetWidth(w);
    Label3->SetWidth(w);
    ComboBox1->SetWidth(2 * w);
    ComboBox2->SetWidth(3 * w);
    ComboBox3->SetWidth(3 * w);
    ComboBox4->SetWidth(3 * w);
    const char* captions[] = {
        "類別 : ", "發行 : ", "標的 : ", "權證代碼 : ", "行使比例 : ", "剩餘天數 : ", "履約價 : ", " ~ "};
    TLabel* labels[] = {Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8};
    for (int i = 0; i < 8; ++i) {
        labels[i]->SetCaption(captions[i]);
        const int natural = labelMetrics.horizontalAdvance(QString::fromUtf8(captions[i])) + 2;
        // The first three labels are widened just when their caption needs it, the others take
        // their caption's width. Label1 was given exactly w, its own caption, so it ends at w + 2.
        if (labels[i]->Width() < natural || i > 2)
            labels[i]->SetWidth(natural);
    }
    Button1->SetCaption("搜尋");
    // Measured from a sample of a code and a name in the box's own font, plus 8 pixels, so a usual
    // "code name" text fits.
    const int editWidth =
        QFontMetrics(Edit1->font()).horizontalAdvance(QStringLiteral(" 123456 中文字有八個字。 ")) + 8;
    Edit1->SetWidth(editWidth);
    Edit2->SetWidth(editWidth / 2);
    Edit3->SetWidth(Edit2->Width() / 2);
    Edit4->SetWidth(Edit2->Width() / 2);
    // The boxes stay white with black text on the black bar.
    for (TEdit* edit : {Edit1, Edit2, Edit3, Edit4}) {
        edit->SetColor(clWhite);
        edit->SetFontColor(clBlack);
    }
    for (TComboBox* combo : {ComboBox1, ComboBox2, ComboBox3, ComboBox4}) {
        combo->SetColor(clWhite);
        combo->SetFontColor(clBlack);
    }
    for (TSpeedButton* button : {SpeedButton1, SpeedButton2}) {
        button->SetColor(clSilver);
        button->SetFontColor(clBlack);
    }
    Button1->SetColor(clSilver);
    Button1->SetFontColor(clBlack);
    for (TComboBox* combo : {ComboBox1, ComboBox2, ComboBox3, ComboBox4}) {
        // A drop-down list takes no typed text, so the index of the chosen item is all a search
        // has to read.
        combo->SetStyle(csDropDownList);
        combo->Clear();
    }
    for (TEdit* edit : {Edit1, Edit2, Edit3, Edit4})
        edit->Clear();
    // ComboBox4 holds the days and ComboBox3 the ratios, though ComboBox4 stands first on the bar.
    for (const char* name : kDayBands)
        ComboBox4->AddItem(name);
    for (const char* name : kRatioBands)
        ComboBox3->AddItem(name);
    ComboBox4->SetItemIndex(0);
    ComboBox3->SetItemIndex(0);

    Finder = std::make_unique<TFindContentObj>(this, OwnerNotice);
    ByUnderlying = std::make_unique<TTwsOptBySTK>(this, OwnerNotice);
    ByIssuer = std::make_unique<TTwsOptByAPLY>(this, OwnerNotice);
    Underlying = std::make_unique<TSymbol>();
    Lookup = std::make_unique<TSymbol>();
    SyncCtrl = std::make_unique<TSyncCtrl>(this);
    // Made without an owner, so MDIChildDestroy has to free both pop-ups. They report a choice by
    // a message to the target handle, which must therefore follow each change of this window's
    // handle.
    IssuerPicker = CreateForm<TShowBrokerForm>(nullptr);
    IssuerPicker->SetTarget(Handle());
    UnderlyingPicker = CreateForm<TShowSymbolForm>(nullptr);
    UnderlyingPicker->SetTarget(Handle());
    PublishPopups(true);

    // Without the host's function MdiFrame stays null, and OnViewShown then ignores every notice.
    MdiFrame = deskapi::GetMDIParent ? deskapi::GetMDIParent(this) : nullptr;
    StartViewNotice();
    LoadSelections();
    MDIChildResize();
}

void TDerivSheetForm::MDIChildDestroy()
{
    if (destroyed_)
        return;
    // Set before anything is taken down: WndProc and the helpers' notices test it and leave the
    // half-freed members alone.
    destroyed_ = true;
    StopViewNotice();
    FreeOverlay();
    PublishPopups(false);
    SyncCtrl.reset();
    if (IssuerPicker)
        IssuerPicker->Free();
    // Cleared after the free, because the resize and handle-change code test the pointer before
    // using the pop-up.
    IssuerPicker = nullptr;
    if (UnderlyingPicker)
        UnderlyingPicker->Free();
    UnderlyingPicker = nullptr;
    // These entries came from ByUnderlying, so the list is emptied before that helper goes.
    Underlyings.clear();
    Finder.reset();
    ByUnderlying.reset();
    ByIssuer.reset();
    Underlying.reset();
    Lookup.reset();
}

// The quote subscriptions belong to a window handle, so a new handle means closing them on the old
// one and opening them on the new. Either handle may be 0, when the window gets its first or loses
// its last. The functions are bound at run time and each is tested on its own.
void TDerivSheetForm::MDIChildHandleChanged(HWND oldHandle, HWND newHandle)
{
    if (oldHandle) {
        if (pricelink::CloseExchInfo)
            pricelink::CloseExchInfo(oldHandle);
        if (pricelink::CloseRelation)
            pricelink::CloseRelation(oldHandle);
        if (pricelink::CloseAcctInfo)
            pricelink::CloseAcctInfo(oldHandle);
        if (pricelink::CloseUtilityStatus)
            pricelink::CloseUtilityStatus(oldHandle);
    }
    if (newHandle) {
        if (pricelink::OpenExchInfo)
            pricelink::OpenExchInfo(newHandle);
        if (pricelink::OpenRelation)
            pricelink::OpenRelation(newHandle);
        if (pricelink::OpenAcctInfo)
            pricelink::OpenAcctInfo(newHandle);
        if (pricelink::OpenUtilityStatus)
            pricelink::OpenUtilityStatus(newHandle);
        // The pop-ups do not exist yet when a handle comes before MDIChildCreate has made them.
        if (IssuerPicker)
            IssuerPicker->SetTarget(newHandle);
        if (UnderlyingPicker)
            UnderlyingPicker->SetTarget(newHandle);
    }
}

void TDerivSheetForm::StartViewNotice()
{
    // viewNoticeOpen_ keeps a second call from registering the window twice.
    if (!deskapi::OpenViewChanged || viewNoticeOpen_)
        return;
    // The lambda captures nothing; the form travels as the data pointer and is cast back inside.
    const TViewChangedRecord notice{
        [](TForm* frame, void*, void* data) { static_cast<TDerivSheetForm*>(data)->OnViewShown(frame); }, this};
    deskapi::OpenViewChanged(this, &notice);
    viewNoticeOpen_ = true;
}

void TDerivSheetForm::StopViewNotice()
{
    if (viewNoticeOpen_ && deskapi::CloseViewChanged)
        deskapi::CloseViewChanged(this);
    // Cleared even when the host has no close function, so a repeated call does nothing.
    viewNoticeOpen_ = false;
}

// Lays out two rows from left to right. Each row is split into a fixed part (gaps, labels, small
// buttons) and its boxes; when the window is too narrow, the boxes alone shrink.
void TDerivSheetForm::MDIChildResize()
{
    if (!Panel1 || !ComboBox1)
        return;
    // The bar fills the window, however the frame sized it.
    Panel1->setGeometry(0, 0, width(), height());
    // The boxes' widths as designed, taken once: a narrow window (a half-width panel) narrows
    // them from these, so that both rows and the search button stay inside the window.
    TComboBox* const combos[] = {ComboBox1, ComboBox2, ComboBox4, ComboBox3};
    // Slots 0 to 3 follow the order of combos, which is their order on screen, slot 4 is Edit1 and
    // slot 5 Edit2. Measuring again on a later call would take the narrowed widths as the design
    // and the boxes could not grow back.
    if (designWidths_.empty()) {
        for (TComboBox* c : combos)
            designWidths_.push_back(c->Width());
        designWidths_.push_back(Edit1->Width());
        designWidths_.push_back(Edit2->Width());
    }
    // The two rows share the bar's own height: a window taller than that (alone in a frame) keeps
    // them together at its top instead of spreading them over the window.
    const int client = std::min(Panel1->height(), BarHeight);
    const int clientWidth = Panel1->width();
    // The sum must match the gaps used in the placing below; a changed distance there has to be
    // changed here too.
    const int fixed1 = Gap + Label1->Width() + 5 + Label2->Width() + 2 + SpeedButton2->Width() + Gap + Label6->Width() +
        Gap + Label5->Width();
    const int boxes1 = designWidths_[0] + designWidths_[1] + designWidths_[2] + designWidths_[3];
    const int fixed2 = Gap + Label3->Width() + 2 + SpeedButton1->Width() + Gap + Label4->Width() + Gap +
        Label7->Width() + Label8->Width();
    // Slot 5 counts three times, because Edit3 and Edit4 are given the width of Edit2.
    const int boxes2 = designWidths_[4] + 3 * designWidths_[5];
    // The design's place for 搜尋, after the first row's last box (on the second row's line).
    const bool wide = fixed1 + boxes1 + Gap + Button1->Width() + Gap <= clientWidth;
    // The share of the design width that fits, at most 1, so spare room does not stretch the
    // boxes: 300 pixels for boxes of 400 give 0.75, and a box of 120 becomes 90. No room at all
    // gives 0.
    const auto factor = [](int room, int boxes) {
        return boxes > 0 ? std::clamp(static_cast<double>(room) / boxes, 0.0, 1.0) : 1.0;
    };
    const double f1 = wide ? 1.0 : factor(clientWidth - Gap - fixed1, boxes1);
    // The second row also has to leave room for 搜尋 with a gap on both sides, as the button stands
    // at its end when the bar is narrow.
    const double f2 = wide ? 1.0 : factor(clientWidth - fixed2 - 2 * Gap - Button1->Width(), boxes2);
    constexpr int MinBox = 36;
    // No box goes under 36 pixels: one of 80 at a factor of 0.3 would be 24 and is kept at 36.
    const auto scaled = [&](int design, double f) { return std::max(MinBox, static_cast<int>(design * f)); };
    for (int i = 0; i < 4; ++i)
        combos[i]->SetWidth(scaled(designWidths_[static_cast<std::size_t>(i)], f1));
    Edit1->SetWidth(scaled(designWidths_[4], f2));
    Edit2->SetWidth(scaled(designWidths_[5], f2));
    Edit3->SetWidth(Edit2->Width());
    Edit4->SetWidth(Edit2->Width());
    // Centres a box in its half of the bar: with a bar of 64 and a box of 22, t1 is (32 - 22) / 2
    // = 5 and t2 is 37. A bar too low for the boxes gives 0 rather than a negative top.
    const int t1 = std::max(0, (client / 2 - ComboBox1->Height()) / 2);
    const int t2 = client / 2 + t1;
    auto place = [](QWidget* w, int left, int top) { w->move(left, top); };
    auto right = [](QWidget* w) { return w->x() + w->width(); };
    // Each control starts from the right edge of the one before it, so the widths must be final
    // and the order of these calls kept. Labels sit 2 pixels lower than the boxes.
    place(Label1, Gap, t1 + 2);
    place(ComboBox1, right(Label1), t1);
    place(Label2, right(ComboBox1) + 5, t1 + 2);
    place(ComboBox2, right(Label2), t1);
    place(SpeedButton2, right(ComboBox2) + 2, t1);
    place(Label6, right(SpeedButton2) + Gap, t1 + 2);
    place(ComboBox4, right(Label6), t1);
    place(Label5, right(ComboBox4) + Gap, t1 + 2);
    place(ComboBox3, right(Label5), t1);
    place(Label3, Gap, t2 + 2);
    place(Edit1, right(Label3), t2);
    place(SpeedButton1, right(Edit1) + 2, t2);
    place(Label4, right(SpeedButton1) + Gap, t2 + 2);
    place(Edit2, right(Label4), t2);
    place(Label7, right(Edit2) + Gap, t2 + 2);
    place(Edit3, right(Label7), t2);
    place(Label8, right(Edit3), t2 + 2);
    place(Edit4, right(Label8), t2);
    // Narrower than the boxes can go, 搜尋 still stays in sight, over the row's end.
    place(Button1,
          wide ? right(ComboBox3) + Gap : std::max(0, std::min(right(Edit4) + Gap, clientWidth - Button1->Width() - 2)),
          t2);
    // When the boxes are at their least width the button may lie over Edit4, and it has to be on
    // top to be seen and clicked.
    Button1->raise();
    for (QWidget* w : Panel1->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        w->update();
    // The pop-up is placed in screen coordinates and does not move with the bar, so an open one is
    // put back at the lower right corner of its button.
    if (UnderlyingPicker && UnderlyingPicker->isVisible()) {
        const QPoint at = SpeedButton1->mapToGlobal(QPoint(SpeedButton1->width(), SpeedButton1->height()));
        UnderlyingPicker->SetPos(at.x(), at.y());
    }
}

std::vector<std::string> TDerivSheetForm::ListIssuerNames()
{
    std::vector<std::string> names;
    // Asks with 0 whatever TypeIndex holds, so a change of type does not narrow the issuer names.
    ByIssuer->ListIssuers(CollectDefineName, 0, &names);
    return names;
}

// An empty list leaves the box empty, and OnQuoteNotice takes an empty type box as a sign that the
// lists have not been loaded.
void TDerivSheetForm::FillCombo(TComboBox* combo, const std::vector<std::string>& names)
{
    combo->Clear();
    if (names.empty())
        return;
    // The type box (Tag 1) shows the fixed names; the names passed in merely tell that the
    // categories are there.
    if (combo->Tag() == 1) {
        for (const char* name : kTypeNames)
            combo->AddItem(name);
        return;
    }
    // Refilling the issuer box also drops the results of the last search.
    Results.clear();
    for (std::size_t i = 0; i < names.size(); ++i)
        combo->AddItem(names[i], reinterpret_cast<void*>(static_cast<std::intptr_t>(i)));
}

void TDerivSheetForm::RebuildIssuerSymbols()
{
    // The callback appends, so without the clear every rebuild would double the list.
    IssuerSymbols.clear();
    ByIssuer->ListSymbols(CollectSymbol, IssuerIndex, &IssuerSymbols);
}

void TDerivSheetForm::RebuildUnderlyings()
{
    Underlyings.clear();
    ByUnderlying->ListUnderlyings(CollectEntry, &Underlyings);
}

// Fills the type and issuer boxes and puts the choice back. An index of -1 means that nothing was
// chosen yet: it becomes 0 and RestoreStep is set, which starts a search at the end. With both at
// -1, RestoreStep goes to 1, then to 2, and one search runs.
void TDerivSheetForm::LoadSelections()
{
    std::vector<std::string> categories;
    ByIssuer->ListCategories(CollectDefineName, &categories);
    FillCombo(ComboBox1, categories);
    if (TypeIndex == -1) {
        TypeIndex = 0;
        RestoreStep = 1;
    }
    // An index the box does not have selects nothing, while TypeIndex keeps its value. With an
    // empty box, 0 is not below 0 and gives -1; when the categories come, the next load selects
    // item 0.
    ComboBox1->SetItemIndex(TypeIndex < ComboBox1->ItemCount() ? TypeIndex : -1);
    FillCombo(ComboBox2, ListIssuerNames());
    if (IssuerIndex == -1) {
        IssuerIndex = 0;
        RestoreStep = 2;
    }
    ComboBox2->SetItemIndex(IssuerIndex < ComboBox2->ItemCount() ? IssuerIndex : -1);
    std::string issuers;
    for (int i = 1; i < ComboBox2->ItemCount(); ++i)
        issuers += " " + ComboBox2->ItemText(i);
    OutputDebugString(("[TDerivSheetForm] issuers:" + issuers).c_str());
    RebuildIssuerSymbols();
    // The underlyings first: the search looks its underlying's board up among them.
    RebuildUnderlyings();
    if (RestoreStep == 1 || RestoreStep == 2)
        AutoSearchNow();
}

void TDerivSheetForm::AutoSearchNow()
{
    // The earlier value is put back rather than false, so a call made during another automatic
    // search does not end that one's flag.
    const bool outer = AutoSearch;
    AutoSearch = true;
    Button1Click(Button1);
    AutoSearch = outer;
}

// IssuerIndex survives the change of type: the refill loses the box's selection, and the marker
// makes ComboBox2Change select from IssuerIndex again.
void TDerivSheetForm::ComboBox1Change(TComponent*)
{
    TypeIndex = ComboBox1->ItemIndex();
    FillCombo(ComboBox2, ListIssuerNames());
    ComboBox2Change(kRefillMarker);
}

void TDerivSheetForm::ComboBox2Change(TComponent* sender)
{
    IssuerSymbols.clear();
    SetEditText(Edit2, "");
    // Any other sender, null included, means that the box holds the choice. After a refill reading
    // it would overwrite the remembered issuer.
    if (sender != kRefillMarker)
        IssuerIndex = ComboBox2->ItemIndex();
    // The selection is set just when ListSymbols reports success; otherwise the box stays as it is
    // and IssuerIndex is kept.
    if (ByIssuer->ListSymbols(CollectSymbol, IssuerIndex, &IssuerSymbols))
        ComboBox2->SetItemIndex(IssuerIndex);
}

void TDerivSheetForm::OnQuoteNotice(WPARAM wParam, LPARAM lParam)
{
    // All three values must match. For wParam the low byte alone counts, so 0x0201 passes as 1
    // does.
    if (QuoteNoticeFormat(lParam) != 9 || QuoteNoticeSubtype(lParam) != 14 || (wParam & 0xFF) != 1)
        return;
    // Nothing was loaded so far, so the whole load runs, with the search it may start. Later
    // notices refresh the lists without searching.
    if (ComboBox1->ItemCount() == 0) {
        LoadSelections();
        return;
    }
    FillCombo(ComboBox2, ListIssuerNames());
    // The refill lost the selection; IssuerIndex brings it back if the new list is long enough.
    ComboBox2->SetItemIndex(IssuerIndex < ComboBox2->ItemCount() ? IssuerIndex : -1);
    std::string issuers;
    for (int i = 1; i < ComboBox2->ItemCount(); ++i)
        issuers += " " + ComboBox2->ItemText(i);
    OutputDebugString(("[TDerivSheetForm] issuers:" + issuers).c_str());
    RebuildIssuerSymbols();
    RebuildUnderlyings();
}

// Takes over the finder's current symbols. If an underlying was waiting for them (PendingRefresh)
// and some have come, the handler of its box runs again; an empty list leaves it waiting.
void TDerivSheetForm::OnContentsChanged()
{
    if (destroyed_)
        return;
    UnderlyingSymbols.clear();
    Finder->ListCurrent(CollectSymbol, &UnderlyingSymbols);
    RebuildIssuerSymbols();
    if (PendingRefresh && !UnderlyingSymbols.empty()) {
        Edit1Change(Button1);
        ShowUnderlyingText();
    }
}

void TDerivSheetForm::OnContentsListChanged()
{
    if (!destroyed_)
        ComboBox2Change(nullptr);
}

// Reached from the view callback and from the ViewShown message. Notices for other frames are
// dropped. The first showing after a restore runs the search that LoadState put off; later ones
// publish the results already held.
void TDerivSheetForm::OnViewShown(void* frame)
{
    if (!frame || frame != MdiFrame)
        return;
    if (RestorePending)
        Button1Click(kRestoreMarker);
    else
        PublishResults(Results);
    // Cleared after the search, so that it runs once for each restore.
    RestorePending = false;
}

LRESULT TDerivSheetForm::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // After the teardown messages go straight to the base class, because the handlers below use
    // members that are gone.
    if (!destroyed_) {
        switch (msg) {
        case derivsheetmsg::ViewShown:
            OnViewShown(reinterpret_cast<void*>(wParam));
            return 0;
        case derivsheetmsg::IssuerPicked:
            // Set before ComboBox1Change, which refills the issuer box and selects again from this
            // index.
            IssuerIndex = static_cast<int>(lParam);
            ComboBox2->SetItemIndex(IssuerIndex);
            ComboBox1Change(ComboBox1);
            if (IssuerPicker)
                IssuerPicker->Hide();
            return 0;
        case derivsheetmsg::UnderlyingPicked:
            PickUnderlying(static_cast<int>(lParam));
            if (UnderlyingPicker)
                UnderlyingPicker->Hide();
            return 0;
        case WM_QUOTEUPDATE:
            OnQuoteNotice(wParam, lParam);
            return 0;
        default:
            break;
        }
    }
    return TMDIChild::WndProc(msg, wParam, lParam);
}

// Writes one record with the four box positions, the four texts and the overlay mode. LoadState
// reads the positions in the same order, ComboBox1 to ComboBox4.
void TDerivSheetForm::SaveState(TStream* stream)
{
    if (!stream)
        return;
    TDerivSheetState state;
    state.Tag = kDerivSheetTag;
    state.Indexes = {ComboBox1->ItemIndex(), ComboBox2->ItemIndex(), ComboBox3->ItemIndex(), ComboBox4->ItemIndex()};
    // The last underlying is saved unless the text in Edit1 resolves to exactly one underlying
    // that has warrants. A half-typed code therefore does not replace it in the saved window.
    std::string underlying = LastUnderlyingText;
    if (!Edit1->Text().empty()) {
        // The order matters: Matches.front() may be read just because ResolveUnderlying returned 1
        // first.
        if (ResolveUnderlying(UnderlyingCode(), 2) == 1 && FilterUnderlyingWarrants(Matches.front().second) > 0)
            underlying = Edit1->Text();
    }
    // The record keeps code page 950 text, as the view files always have.
    state.Texts = {plat::Utf8ToCp950(underlying), plat::Utf8ToCp950(Edit2->Text()), plat::Utf8ToCp950(Edit3->Text()),
                   plat::Utf8ToCp950(Edit4->Text())};
    // A text cut at its width must not end inside a character.
    for (std::string& text : state.Texts)
        if (text.size() > 31)
            text = plat::Utf8ToCp950(plat::Cp950ToUtf8(text.substr(0, 31)));
    state.OverlayMode = OverlayMode;
    const std::string bytes = EncodeDerivSheetState(state);
    stream->Write(bytes.data(), static_cast<int>(bytes.size()));
}

void TDerivSheetForm::LoadState(TStream* stream)
{
    if (!stream || stream->Size() == 0) {
        // A new window searches, silently, the warrants of the underlying a restored window
        // defaults to, over every strike: a range of 0 to 500 hid every warrant of a stock
        // trading above it, and a search with nothing set only raised the issuer prompt as the
        // window was placed.
        FindUnderlyingBoard(UnderlyingCodeOf(kDefaultUnderlying));
        SetEditText(Edit1, kDefaultUnderlying);
        // Makes the underlying box the one the search below reads.
        LastEdit = 1;
        ShowUnderlyingText();
        SetEditText(Edit3, "");
        SetEditText(Edit4, "");
        Button1Click(kRestoreMarker);
        return;
    }
    // At most one record is read; a longer stream is cut at the record's size.
    std::string bytes(static_cast<std::size_t>(std::min<std::int64_t>(stream->Size(), kDerivSheetStateSize)), '\0');
    // Reads from the start wherever the stream stands, for instance at its end after a save.
    stream->SetPosition(0);
    // A short read shrinks the buffer to what came, and a negative result counts as 0 bytes, so
    // the decoder sees no filler as data.
    bytes.resize(static_cast<std::size_t>(std::max(0, stream->Read(bytes.data(), static_cast<int>(bytes.size())))));
    TDerivSheetState state;
    const TDerivSheetDecode read = DecodeDerivSheetState(bytes, state);
    // With another tag none of the values is used, and the boxes keep what they show.
    if (read.TagMatches) {
        TComboBox* combos[] = {ComboBox1, ComboBox2, ComboBox3, ComboBox4};
        // A short record restores as many positions as it holds.
        for (int i = 0; i < read.IndexesRead; ++i) {
            TComboBox* combo = combos[i];
            const int index = state.Indexes[static_cast<std::size_t>(i)];
            // A saved position the box does not have becomes -1, no selection: 12 in a box of 10
            // items. TypeIndex and IssuerIndex are then read from the box, so they hold the
            // corrected value.
            combo->SetItemIndex(index >= 0 && index < combo->ItemCount() ? index : -1);
            if (i == 0)
                TypeIndex = combo->ItemIndex();
            else if (i == 1)
                IssuerIndex = combo->ItemIndex();
        }
        // The texts are taken from a record that gave all four positions and the texts; a shorter
        // one leaves the edit boxes and the pending search alone.
        if (read.IndexesRead == 4 && read.TextsRead) {
            std::string underlying = plat::Cp950ToUtf8(state.Texts[0]);
            if (underlying.empty())
                underlying = kDefaultUnderlying;
            // The board is looked up by the code alone, while the edit box shows the whole text
            // with the name.
            FindUnderlyingBoard(UnderlyingCodeOf(underlying));
            SetEditText(Edit1, underlying);
            // The restored underlying is the box a search reads, as if it had been typed (a text
            // set from code fires no change of its own): the restore's search and a click on 搜尋
            // look its warrants up.
            LastEdit = 1;
            SetEditText(Edit2, plat::Cp950ToUtf8(state.Texts[1]));
            SetEditText(Edit3, plat::Cp950ToUtf8(state.Texts[2]));
            SetEditText(Edit4, plat::Cp950ToUtf8(state.Texts[3]));
            // Any stored value but 1 counts as 0, so a damaged record cannot bring in an unknown
            // mode.
            OverlayMode = state.OverlayMode == 1 ? 1 : 0;
            // The search is put off until OnViewShown hears that the window's own frame is shown.
            RestorePending = true;
        }
    }
    ComboBox1Change(ComboBox1);
}
