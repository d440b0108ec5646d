/*
 * Carries a font from the caller's object into the dialog's controls and back. MDIChildCreate
 * fills the lists; LoadFromFont then selects what matches the font, and ApplyToFont builds a font
 * from the controls, for the sample as well as for the target. A change by the user redraws the
 * sample and notifies the owner, which loading_ suppresses while LoadFromFont runs. DoShow saves
 * the target in working_, and MDIChildClose writes that copy back when the result is still
 * mrCancel. The target belongs to the caller and must stay alive as long as the form may read or
 * write it.
 */
#include "modules/typeface/mfontform.h"

#include "common/bindings/typefacebinding.h"
#include "common/bindings/vantoroplatform.h"
#include "components/controls/canvastools.h"
#include "components/forms/formbuilder.h"
#include "platform/core/messages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/listbox.h"
#include "platform/ui/panel.h"
#include "platform/ui/screen.h"

#include <QtGui/QFontDatabase>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <charconv>
#include <optional>

namespace {

using TFontControlRow = formbuilder::TControlRow<TMFontForm, TLabel, TEdit, TListBox, TPanel, TBitBtn>;

// The third column names the parent, and positions are relative to it: BtnOK at 5 inside
// PanelBtnCollection at 397 sits at 402 in the form. A handler named in the last column has to be
// registered under the same text in the constructor.
const TFontControlRow ControlRows[] = {
    {"Label1", &TMFontForm::Label1, "MFontForm", 8, 6, 60, 16, "Caption=字型:", ""},
    {"FontNameEdit", &TMFontForm::FontNameEdit, "MFontForm", 8, 24, 180, 22, "", "OnChange=FontNameEditChange"},
    {"FontNameList", &TMFontForm::FontNameList, "MFontForm", 8, 48, 180, 120, "", "OnClick=FontNameListClick"},
    {"Label2", &TMFontForm::Label2, "MFontForm", 196, 6, 60, 16, "Caption=樣式:", ""},
    {"FontStyleEdit", &TMFontForm::FontStyleEdit, "MFontForm", 196, 24, 110, 22, "", "OnChange=FontStyleEditChange"},
    {"FontStyleList", &TMFontForm::FontStyleList, "MFontForm", 196, 48, 110, 120, "", "OnClick=FontStyleListClick"},
    {"Label3", &TMFontForm::Label3, "MFontForm", 314, 6, 60, 16, "Caption=大小:", ""},
    {"FontSizeEdit", &TMFontForm::FontSizeEdit, "MFontForm", 314, 24, 74, 22, "", "OnChange=FontSizeEditChange"},
    {"FontSizeList", &TMFontForm::FontSizeList, "MFontForm", 314, 48, 74, 120, "", "OnClick=FontSizeListClick"},
    {"Label4", &TMFontForm::Label4, "MFontForm", 8, 180, 40, 16, "Caption=色彩:", ""},
    {"FontColorBox", &TMFontForm::FontColorBox, "MFontForm", 50, 176, 138, 22, "Enabled=False\nBevelOuter=Lowered", ""},
    {"SamplePanel", &TMFontForm::SamplePanel, "MFontForm", 196, 176, 192, 78, "Caption=示範字型\nBevelOuter=Lowered",
     ""},
    {"PanelBtnCollection", &TMFontForm::PanelBtnCollection, "MFontForm", 397, 0, 83, 262, "BevelOuter=None", ""},
    {"BtnOK", &TMFontForm::BtnOK, "PanelBtnCollection", 5, 24, 72, 26, "Caption=確 定", "OnClick=BtnOKClick"},
    {"BtnCancel", &TMFontForm::BtnCancel, "PanelBtnCollection", 5, 56, 72, 26, "Caption=取 消",
     "OnClick=BtnCancelClick"},
    {"DefaultFontBtn", &TMFontForm::DefaultFontBtn, "PanelBtnCollection", 5, 88, 72, 26, "Caption=預設值",
     "OnClick=DefaultFontBtnClick"},
};

struct TStyleItem {
    const char* Text;
    int Code;
};
// The code travels as each list item's object, so the display order is free of the code values.
// StyleCodeBold is 0, so a null object in the style list means bold and not a missing value. The
// first entry is the one selected at creation.
const TStyleItem StyleItems[] = {
    {"標準", StyleCodeRegular}, {"斜體", StyleCodeItalic}, {"粗體", StyleCodeBold}, {"粗斜體", StyleCodeBoldItalic}};

// A face whose name begins with a character outside ASCII is a Chinese face (two bytes in the
// code page the names were kept in).
bool BeginsWithWideCharacter(const std::string& name)
{
    // Names are UTF-8 here, where a first byte of 0x80 or more starts a character outside ASCII: 細
    // begins with 0xE7. The cast is needed because char may be signed.
    return !name.empty() && static_cast<unsigned char>(name[0]) >= 0x80;
}

int IndexOfItem(const TListBox* list, const std::string& text)
{
    for (int i = 0; i < list->Count(); ++i)
        if (list->Item(i) == text)
            return i;
    return -1;
}

std::optional<int> WholeNumber(const std::string& text)
{
    int value = 0;
    const char* end = text.data() + text.size();
    // from_chars skips no blanks and stops at the first foreign character, so ptr must reach the
    // end: "12" gives 12, while "12pt", " 12" and a number too large for int give nothing. A minus
    // sign is accepted.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty())
        return std::nullopt;
    return value;
}

} // namespace

const std::vector<int>& ScalableFontSizes()
{
    static const std::vector<int> sizes = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
    return sizes;
}

int RasterFontPoints(int height, int internalLeading, int dotsPerInch)
{
    if (dotsPerInch <= 0)
        return 0;
    // Multiplied before dividing, or the integer division would lose nearly everything: height 16
    // with leading 3 at 96 dots per inch is 13 * 72 / 96 = 9.75, so 9.
    return (height - internalLeading) * 72 / dotsPerInch;
}

void InsertFontSize(std::vector<int>& sizes, int points)
{
    // The binary search relies on sizes being ascending already. With 8, 10, 12 the value 11 goes
    // before 12, 10 is dropped as a duplicate, and 14 is appended at the end.
    const auto at = std::lower_bound(sizes.begin(), sizes.end(), points);
    if (at != sizes.end() && *at == points)
        return;
    sizes.insert(at, points);
}

int StyleCodeOf(const TFont& font)
{
    const bool bold = font.Style().Contains(fsBold);
    const bool italic = font.Style().Contains(fsItalic);
    // The combination is tested first; after the single tests it would never be reached.
    if (bold && italic)
        return StyleCodeBoldItalic;
    if (bold)
        return StyleCodeBold;
    if (italic)
        return StyleCodeItalic;
    return StyleCodeRegular;
}

TMFontForm::TMFontForm(TComponent* owner) : TMDIChild(owner, fsNormal)
{
    SetName("MFontForm");
    SetCaption("字型設定");
    resize(480, 262);
    formbuilder::Build(
        this, "MFontForm", ControlRows,
        formbuilder::Handlers(formbuilder::Handler("FontNameListClick", &TMFontForm::FontNameListClick),
                              formbuilder::Handler("FontStyleListClick", &TMFontForm::FontStyleListClick),
                              formbuilder::Handler("FontSizeListClick", &TMFontForm::FontSizeListClick),
                              formbuilder::Handler("FontNameEditChange", &TMFontForm::FontNameEditChange),
                              formbuilder::Handler("FontStyleEditChange", &TMFontForm::FontStyleEditChange),
                              formbuilder::Handler("FontSizeEditChange", &TMFontForm::FontSizeEditChange),
                              formbuilder::Handler("BtnOKClick", &TMFontForm::BtnOKClick),
                              formbuilder::Handler("BtnCancelClick", &TMFontForm::BtnCancelClick),
                              formbuilder::Handler("DefaultFontBtnClick", &TMFontForm::DefaultFontBtnClick)));
    // Face and style change only through their lists. The size edit stays open for typing, so a
    // size outside the list, such as 13, can be chosen.
    FontNameEdit->SetReadOnly(true);
    FontStyleEdit->SetReadOnly(true);
    const QFont listFont(QStringLiteral("細明體"), -1);
    for (QWidget* w : std::initializer_list<QWidget*>{FontNameEdit, FontNameList, FontStyleEdit, FontStyleList,
                                                      FontSizeEdit, FontSizeList}) {
        QFont f = listFont;
        // Pixels rather than points, so the text keeps its height at any screen resolution, as the
        // fixed control bounds do.
        f.setPixelSize(13);
        w->setFont(f);
    }
    SamplePanel->setLineWidth(2);
    OnCreate = [this] { MDIChildCreate(); };
    OnClose = [this](TCloseAction& action) { MDIChildClose(action); };
    // Losing the focus closes through MDIChildClose, so after DoShow has set mrCancel it counts as
    // a cancel.
    OnDeactivate = [this] { Close(); };
    OnResize = [this] { update(); };
    OnDestroy = [this] { MDIChildDestroy(); };
}

TMFontForm::~TMFontForm() = default;

void TMFontForm::MDIChildCreate()
{
    LoadFontNames();
    if (FontNameList->Count() > 0) {
        FontNameList->SetItemIndex(0);
        FontNameEdit->SetText(FontNameList->Item(0));
        LoadFontSizes(FontNameList->Item(0));
        if (FontSizeList->Count() > 0) {
            FontSizeList->SetItemIndex(0);
            FontSizeEdit->SetText(FontSizeList->Item(0));
        }
    }
    FontStyleList->Clear();
    for (const TStyleItem& item : StyleItems)
        FontStyleList->AddItem(item.Text, reinterpret_cast<void*>(static_cast<std::intptr_t>(item.Code)));
    FontStyleList->SetItemIndex(0);
    FontStyleEdit->SetText(FontStyleList->Item(0));
    library_ = LoadTypeFace();
    UpdateSample();
}

void TMFontForm::LoadFontNames()
{
    FontNameList->Clear();
    std::vector<std::string> names;
    for (const QString& family : QFontDatabase::families()) {
        // Scalable faces stand for the TrueType faces the list offers.
        if (!QFontDatabase::isScalable(family))
            continue;
        // Names that differ only after 64 characters become equal by the cut, hence the duplicate
        // test on the shortened name.
        std::string name = family.left(64).toStdString();
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(std::move(name));
    }
    // Sorted by bytes, which puts ASCII names before the wide ones. The flag stored with each item
    // is what UpdateSample reads to choose the sample text.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        FontNameList->AddItem(name, reinterpret_cast<void*>(static_cast<std::intptr_t>(BeginsWithWideCharacter(name))));
}

// MDIChildCreate calls this for the first face only. The name list holds scalable faces, which
// share one set of sizes, so picking another name needs no reload.
void TMFontForm::LoadFontSizes(const std::string& face)
{
    FontSizeList->Clear();
    const QString family = QString::fromStdString(face);
    std::vector<int> sizes;
    if (QFontDatabase::isScalable(family)) {
        sizes = ScalableFontSizes();
    } else {
        // A fixed-size face reports its sizes in points already (its heights at the screen's
        // dots per inch).
        for (int points : QFontDatabase::pointSizes(family))
            InsertFontSize(sizes, points);
    }
    for (int points : sizes)
        FontSizeList->AddItem(std::to_string(points));
}

void TMFontForm::FontNameListClick(TComponent*)
{
    const int i = FontNameList->ItemIndex();
    if (i < 0)
        return;
    // ApplyToFont reads the face from the edit, not from the list, so the text must be set before
    // the sample is drawn.
    FontNameEdit->SetText(FontNameList->Item(i));
    UpdateSample();
    NotifyOwner();
}

void TMFontForm::FontStyleListClick(TComponent*)
{
    const int i = FontStyleList->ItemIndex();
    if (i < 0)
        return;
    FontStyleEdit->SetText(FontStyleList->Item(i));
    UpdateSample();
    NotifyOwner();
}

void TMFontForm::FontSizeListClick(TComponent*)
{
    const int i = FontSizeList->ItemIndex();
    if (i < 0)
        return;
    FontSizeEdit->SetText(FontSizeList->Item(i));
    UpdateSample();
    NotifyOwner();
}

void TMFontForm::FontNameEditChange(TComponent*)
{
    UpdateSample();
    NotifyOwner();
}

void TMFontForm::FontStyleEditChange(TComponent*)
{
    UpdateSample();
    NotifyOwner();
}

void TMFontForm::FontSizeEditChange(TComponent*)
{
    UpdateSample();
    NotifyOwner();
}

void TMFontForm::UpdateSample()
{
    const int i = FontNameList->ItemIndex();
    const bool wide = i >= 0 && FontNameList->ItemObject(i) != nullptr;
    FontNameEdit->SetTag(wide ? 1 : 0);
    SamplePanel->SetCaption(wide ? "示範字型" : "AaBbYyZz");
    TFont sample;
    // The sample goes through the same ApplyToFont as the OK button, so it shows what would be
    // written. While the size text is no whole number, sample keeps the defaults of a new TFont.
    ApplyToFont(&sample);
    SamplePanel->setFont(sample.ToQFont());
    SamplePanel->SetFontColor(sample.Color());
    SamplePanel->update();
}

void TMFontForm::NotifyOwner()
{
    // LoadFromFont runs the click handlers one after another. Were the owner told in between and
    // answered with WM_FONTAPPLYCHOICE, the half-loaded choice would overwrite the size and colour
    // of the font still being read.
    if (loading_)
        return;
    auto* owner = dynamic_cast<TForm*>(Owner());
    if (owner && owner->Name() == FontChoiceOwnerName)
        SendMessage(owner->Handle(), WM_SETUPFONTCHOICE, 1, 0);
}

int TMFontForm::SelectedStyleCode() const
{
    const int i = FontStyleList->ItemIndex();
    return i < 0 ? StyleCodeRegular : static_cast<int>(reinterpret_cast<std::intptr_t>(FontStyleList->ItemObject(i)));
}

void TMFontForm::SelectStyleCode(int code)
{
    for (int i = 0; i < FontStyleList->Count(); ++i)
        if (reinterpret_cast<std::intptr_t>(FontStyleList->ItemObject(i)) == code) {
            FontStyleList->SetItemIndex(i);
            // The click handler is called directly so that the edit and the sample follow the new
            // index. A code that is not in the list leaves the selection as it was.
            FontStyleListClick(FontStyleList);
            return;
        }
}

void TMFontForm::ApplyToFont(TFont* font) const
{
    if (!font)
        return;
    const std::optional<int> size = WholeNumber(FontSizeEdit->Text());
    if (!size)
        return;
    // Everything is set on fresh and assigned in one step, after the size has passed, so font is
    // never left half changed. Only bold and italic enter the style; an underline in the earlier
    // font is not carried over.
    TFont fresh;
    fresh.SetSize(*size);
    fresh.SetName(FontNameEdit->Text());
    TFontStyles style;
    switch (SelectedStyleCode()) {
    case StyleCodeBold:
        style << fsBold;
        break;
    case StyleCodeItalic:
        style << fsItalic;
        break;
    case StyleCodeBoldItalic:
        style << fsBold << fsItalic;
        break;
    default:
        break;
    }
    fresh.SetStyle(style);
    fresh.SetColor(color_);
    fresh.SetCharset(DEFAULT_CHARSET);
    font->Assign(fresh);
}

// Face, style and size go through the click handlers, so edits and list selections stay in step. A
// face or size that the lists lack leaves the previous selection standing.
void TMFontForm::LoadFromFont(TFont* font)
{
    if (!font)
        return;
    target_ = font;
    loading_ = true;
    const int name = IndexOfItem(FontNameList, font->Name());
    if (name >= 0) {
        FontNameList->SetItemIndex(name);
        FontNameListClick(FontNameList);
    }
    SelectStyleCode(StyleCodeOf(*font));
    const int size = IndexOfItem(FontSizeList, std::to_string(font->Size()));
    if (size >= 0) {
        FontSizeList->SetItemIndex(size);
        FontSizeListClick(FontSizeList);
    }
    color_ = font->Color();
    FontColorBox->SetColor(color_);
    loading_ = false;
    // The sample is drawn again because the handlers above drew it with the previous color_.
    UpdateSample();
}

void TMFontForm::TakeRequest(const TFontRequest* request)
{
    if (!request)
        return;
    // Only stored here: the controls follow in DoShow, so the request has to be taken before the
    // form is shown.
    target_ = request->Font;
    tag_ = request->Tag;
    callback_ = request->Callback;
}

void TMFontForm::SendNotice(std::uint8_t action)
{
    if (tag_ == 0 || !callback_)
        return;
    // The notice lives on the stack, so the callback may use its address only until it returns.
    TFontNotice notice{};
    notice.Font = target_;
    notice.Tag = tag_;
    notice.Action = action;
    callback_(&notice);
}

void TMFontForm::DoShow()
{
    if (target_) {
        LoadFromFont(target_);
        if (!working_)
            working_ = std::make_unique<TFont>();
        // A copy by value, since the target itself may be rewritten while the dialog is open. The
        // result starts as mrCancel so that closing by another way than OK restores this copy.
        working_->Assign(*target_);
    }
    SetModalResult(mrCancel);
    TMDIChild::DoShow();
}

void TMFontForm::BtnOKClick(TComponent*)
{
    // The target is written before the notice so that the callback finds the new font in it, and
    // mrOk is set before Close because MDIChildClose reads the result.
    ApplyToFont(target_);
    SendNotice(FontNoticeApplied);
    SetModalResult(mrOk);
    Close();
}

void TMFontForm::BtnCancelClick(TComponent*)
{
    SetModalResult(mrCancel);
    Close();
}

void TMFontForm::DefaultFontBtnClick(TComponent*)
{
    if (tag_ != 0) {
        SendNotice(FontNoticeDefault);
        // The caller has put its default into the target: show it.
        if (target_)
            LoadFromFont(target_);
    }
    // The default is not final yet: with the result at mrCancel, closing without OK puts working_
    // back over it.
    SetModalResult(mrCancel);
}

void TMFontForm::MDIChildClose(TCloseAction& action)
{
    // Everything changed through the dialog is undone unless OK ended it.
    if (ModalResult() == mrCancel && target_ && working_)
        target_->Assign(*working_);
    action = caFree;
}

void TMFontForm::MDIChildDestroy()
{
    TForm* self = this;
    ReleaseFontForm(library_, &self);
    // The form's own reference to the library is kept: released here, the last one would unload
    // the library while its own code (this destruction, or a deferred one after the caller freed
    // its handle) still runs. The library then stays loaded for the process.
    library_ = 0;
}

void TMFontForm::EmbedInto(QWidget* parent)
{
    if (!parent)
        return;
    setWindowFlag(Qt::FramelessWindowHint, true);
    SetBounds(0, 0, parent->width(), parent->height());
    PanelBtnCollection->SetVisible(false);
    // With the panel hidden, the width ends where the OK button began, 397 + 5 = 402 as built,
    // until the client alignment below fits the form to parent.
    SetWidth(PanelBtnCollection->Left() + BtnOK->Left());
    SetParent(parent);
    plat::SetAlignOf(this, alClient);
    plat::AlignChildren(parent);
}

LRESULT TMFontForm::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_FONTSHOWFONT) {
        // A null lParam shows the current target again; another font replaces the target for later
        // calls too. WM_FONTAPPLYCHOICE differs: its font receives the choice once and target_
        // stays as it is.
        if (auto* font = reinterpret_cast<TFont*>(lParam))
            target_ = font;
        LoadFromFont(target_);
        return 0;
    }
    if (msg == WM_FONTAPPLYCHOICE) {
        auto* font = reinterpret_cast<TFont*>(lParam);
        ApplyToFont(font ? font : target_);
        return 0;
    }
    return TMDIChild::WndProc(msg, wParam, lParam);
}
