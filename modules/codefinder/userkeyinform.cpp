/*
 * Runs the symbol search dialog: it turns typed text into a prefix, asks the quote store for
 * matching records, filters them by scope and hands the chosen one to the window that asked.
 * OpenFor sets the target and mode; edits and scope clicks then go through SearchTrigger to
 * Search, which fills the list with rows that carry the store's own record pointers. Enter or a
 * double click ends in SelectRow, which delivers the record, broadcasts its key outside add mode
 * and closes the dialog. FormCreate must have run before a search, since it makes the shared
 * symbol_ reader and loads the options and aliases. FormDestroy writes the scope boxes back.
 */
#include "modules/codefinder/userkeyinform.h"

#include "common/bindings/bindingtypes.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/hostservices.h"
#include "common/forms/moduleframe.h"
#include "common/forms/synclist.h"
#include "common/quotes/symbol.h"
#include "common/records/quoterecords.h"
#include "components/forms/formbuilder.h"
#include "platform/core/debugoutput.h"
#include "platform/core/fileutils.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/listbox.h"
#include "platform/ui/panel.h"
#include "platform/ui/vkeys.h"

#include <QtCore/QCollator>
#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <typeinfo>

extern "C" {
// The pointer through which the CodeFinder export reaches the dialog. The dialog clears it when it
// goes, so that the next call builds a new one.
extern TUserKeyInForm* _UserKeyInForm;
}

namespace {

constexpr const char* kCaption = "輸入代號/名稱";
constexpr const char* kAddCaption = "新增自選商品 - 輸入代號/名稱";
constexpr const char* kCountPrompt = "符合商品數 :";
constexpr const char* kNoMatch = "未找到符合商品";
constexpr const char* kOptionsFile = "CodeFinder.Ini";
constexpr const char* kMappingFile = "CodeFinder_Mapping.Ini";
constexpr UINT kWmChar = 0x102;
constexpr UINT kWmUser = 0x400;
constexpr int kPanelHeight = 26;
constexpr int kLabelHeight = 26;
constexpr int kListHeight = 155;
constexpr int kScopeHeight = 135;
constexpr int kWideWidth = 275;
constexpr int kNarrowWidth = 200;
// Indexed by the cs scope constants, like ScopeBox; each is an options key, and with "Visible"
// appended a second one.
const char* const kScopeKeys[csScopeCount] = {"TSE", "OTC", "FTC", "OPT", "SPC", "Other"};
// Slots by position among the visible boxes, not by scope: with TSE hidden, OTC moves up to 21.
const int kScopeTops[csScopeCount] = {21, 39, 57, 75, 93, 111};
// Futures month letters, indexed by month - 1: month 3 is H, month 12 is Z.
const char kMonthLetters[] = "FGHJKMNQUVXZ";

using TRow = formbuilder::TControlRow<TUserKeyInForm, TPanel, TEdit, TListBox, TLabel, TGroupBox, TCheckBox, TBitBtn>;

// Each row gives parent, left, top, width and height, then properties and events; the handler
// names must match those registered in the constructor. The ticks set here last until ReadOptions,
// and Layout replaces the geometry of all but the scope boxes, keeping Button1's size.
const TRow ControlRows[] = {
    {"Panel1", &TUserKeyInForm::Panel1, "UserKeyInForm", 0, 0, 186, 26, "BevelOuter=bvNone", ""},
    {"Edit1", &TUserKeyInForm::Edit1, "Panel1", 0, 2, 186, 22, "MaxLength=10", "OnChange=Edit1Change"},
    {"ListBox1", &TUserKeyInForm::ListBox1, "UserKeyInForm", 0, 26, 186, 155, "",
     "OnClick=ListBox1Click\nOnDblClick=ListBox1DblClick"},
    {"Label1", &TUserKeyInForm::Label1, "UserKeyInForm", 4, 181, 150, 26, "Caption=符合商品數 : ", ""},
    {"GroupBox1", &TUserKeyInForm::GroupBox1, "UserKeyInForm", 0, 207, 186, 136, "Caption= 搜尋範圍 ", ""},
    {"TSECheckBox", &TUserKeyInForm::TSECheckBox, "GroupBox1", 12, 21, 160, 17, "Caption=上市股票\nChecked=True",
     "OnClick=CheckBoxClick"},
    {"OTCCheckBox", &TUserKeyInForm::OTCCheckBox, "GroupBox1", 12, 39, 160, 17, "Caption=上櫃股票\nChecked=True",
     "OnClick=CheckBoxClick"},
    {"FTCCheckBox", &TUserKeyInForm::FTCCheckBox, "GroupBox1", 12, 57, 160, 17, "Caption=期貨\nChecked=True",
     "OnClick=CheckBoxClick"},
    {"OPTCheckBox", &TUserKeyInForm::OPTCheckBox, "GroupBox1", 12, 75, 160, 17, "Caption=選擇權\nChecked=True",
     "OnClick=CheckBoxClick"},
    {"SPCCheckBox", &TUserKeyInForm::SPCCheckBox, "GroupBox1", 12, 93, 160, 17, "Caption=特別股",
     "OnClick=CheckBoxClick"},
    {"OtherCheckBox", &TUserKeyInForm::OtherCheckBox, "GroupBox1", 12, 111, 160, 17, "Caption=國外商品\nChecked=True",
     "OnClick=CheckBoxClick"},
    {"Button1", &TUserKeyInForm::Button1, "UserKeyInForm", 136, 183, 40, 22, "Caption=設定", "OnClick=Button1Click"},
};

// Empty when the folder is unknown, so that callers skip the file instead of opening a bare name
// in the working directory.
std::string FolderFile(int folder, const char* name)
{
    const std::string path = PlatformFolder(folder);
    return path.empty() ? std::string() : IncludeTrailingPathDelimiter(path) + name;
}

// The size test comes first because std::equal reads as many bytes of b as a has. The casts matter
// for CP950 bytes above 0x7F, which as negative chars are undefined input to toupper.
bool SameText(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

// The first of several equal sections wins. The result points into the vector and is good until
// that changes.
const TStringMapping* FindMapping(const std::vector<TStringMapping>& mappings, const std::string& name)
{
    for (const TStringMapping& m : mappings)
        if (SameText(m.Section, name))
            return &m;
    return nullptr;
}

// The store's callback for each match; list is the vector Search passes as data. It keeps
// pointers, not copies, so the records must stay in place while rows refer to them.
void CollectRecord(void* item, void* list)
{
    if (item)
        static_cast<std::vector<records::TQuoteSymbolRecord*>*>(list)->push_back(
            static_cast<records::TQuoteSymbolRecord*>(item));
}

// A form's class name as the design names it ("TFormCateData").
std::string ClassNameOf(const TForm* form)
{
    // Dereferencing gives the object's dynamic class; a null form would throw std::bad_typeid, so
    // callers check first.
    const char* mangled = typeid(*form).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    // __cxa_demangle allocates with malloc; the text is already copied into name, and free accepts
    // the null of a failed call.
    std::free(demangled);
    // Drops the namespaces, so a TFormCateData declared inside one still compares equal to the
    // bare name.
    const std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// Offset is in bytes: 0 is the message, 4 the character of a typed-key message. memcpy makes no
// demand on the record's alignment or type.
std::uint32_t ReadWord32(const void* record, std::size_t offset)
{
    std::uint32_t value = 0;
    std::memcpy(&value, static_cast<const char*>(record) + offset, sizeof value);
    return value;
}

} // namespace

// Takes and returns CP950 text, so sizes count bytes. With [TXF] Symbol=FITX and Code=FITX, "TXF"
// and "TXF1" give FITX, "txf03" gives FITXH, and "TXF13" stays as typed because there is no month
// 13.
std::string CodeFinderSearchText(const std::string& typed, const std::vector<TStringMapping>& mappings)
{
    // The result whenever no alias applies, including an alias whose value is empty.
    std::string text = plat::Cp950UpperCase(typed);
    if (!mappings.empty()) {
        if (typed.size() == 3) {
            if (const TStringMapping* m = FindMapping(mappings, typed); m && !m->Symbol.empty())
                text = plat::Utf8ToCp950(m->Symbol);
        } else if (typed.size() == 4 || typed.size() == 5) {
            const TStringMapping* m = FindMapping(mappings, typed.substr(0, 3));
            if (m && !m->Code.empty()) {
                // One digit is a month half typed, so the search runs on the bare code until the
                // second arrives.
                if (typed.size() == 4) {
                    text = plat::Utf8ToCp950(m->Code);
                } else if (std::isdigit(static_cast<unsigned char>(typed[3])) &&
                           std::isdigit(static_cast<unsigned char>(typed[4]))) {
                    const int month = (typed[3] - '0') * 10 + (typed[4] - '0');
                    if (month >= 1 && month <= 12)
                        text = plat::Utf8ToCp950(m->Code) + kMonthLetters[month - 1];
                }
            }
        }
    }
    // The limit comes last because a mapped value can be longer than the typed text: a Symbol of
    // 40 letters is cut to 27.
    return plat::Cp950CutToWidth(text, kCodeFinderSearchBytes);
}

// Each rule can only hide. A key that no rule names is shown whatever the ticks, for example exc 2
// with sexc 4.
bool CodeFinderScopeShows(const records::TSymbolKey& key, const bool (&ticked)[csScopeCount], bool enableOtc)
{
    const int exc = key.exc;
    const int sexc = key.sexc;
    // Depends on the flag alone; with it on, no box hides these symbols.
    if (exc == 1 && sexc == 4 && !enableOtc)
        return false;
    if (!ticked[csTSE] && exc == 1 && sexc == 0)
        return false;
    if (!ticked[csOTC] && exc == 1 && sexc == 1)
        return false;
    if (!ticked[csFTC] && exc == 2 && (sexc == 2 || sexc == 5 || sexc == 6))
        return false;
    if (!ticked[csOPT] && exc == 2 && sexc == 3)
        return false;
    if (!ticked[csOther] && exc != 1 && exc != 2)
        return false;
    // Applies on top of the TSE and OTC rules: a matching code needs both its market's box and
    // this one ticked.
    if (!ticked[csSPC] && exc == 1 && (sexc == 0 || sexc == 1)) {
        // Bounded, since a code that fills the field may have no terminator.
        const std::size_t length = strnlen(key.sno, sizeof key.sno);
        if (length == 5)
            return false;
        // Six-character codes count when the last two digits of their leading number are 1 to 50:
        // 288150 gives 50 and is hidden, while 288151 (51) and 288100 (0) stay.
        if (length == 6) {
            int number = 0;
            std::size_t i = 0;
            for (; i < length && std::isdigit(static_cast<unsigned char>(key.sno[i])); ++i)
                number = number * 10 + (key.sno[i] - '0');
            const int rest = number % 100;
            if (i > 0 && rest >= 1 && rest <= 50)
                return false;
        }
    }
    return true;
}

// Builds the controls and hangs the hooks; the bindings, options and aliases wait for FormCreate.
TUserKeyInForm::TUserKeyInForm(TComponent* owner) : TForm(owner)
{
    SetName("UserKeyInForm");
    SetCaption(kCaption);
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("細明體"));
    font.setPointSize(10);
    setFont(font);
    resize(186, 373);
    formbuilder::Build(
        this, "UserKeyInForm", ControlRows,
        formbuilder::Handlers(formbuilder::Handler("Edit1Change", &TUserKeyInForm::Edit1Change),
                              formbuilder::Handler("CheckBoxClick", &TUserKeyInForm::CheckBoxClick),
                              formbuilder::Handler("Button1Click", &TUserKeyInForm::Button1Click),
                              formbuilder::Handler("ListBox1Click", &TUserKeyInForm::ListBox1Click),
                              formbuilder::Handler("ListBox1DblClick", &TUserKeyInForm::ListBox1DblClick)));
    // The group waits for Button1Click, the list for a search.
    GroupBox1->hide();
    ListBox1->hide();
    OnCreate = [this] { FormCreate(); };
    OnDestroy = [this] { FormDestroy(); };
    OnDeactivate = [this] { FormDeactivate(); };
    OnShortCut = [this](WORD key, TShiftState shift, bool& handled) { FormShortCut(key, shift, handled); };
    OnResize = [this] { Layout(); };
    OnClose = [this](TCloseAction& action) {
        Edit1->Clear();
        ListBox1->clear();
        // Looked up by handle, since the target may have been destroyed while the dialog was open.
        if (TForm* target = plat::FindForm(target_))
            target->activateWindow(), target->setFocus(Qt::OtherFocusReason);
        // While SelectRow is delivering, a close merely hides, so the dialog isn't freed under the
        // running method. Otherwise the global pointer is cleared at once, so that no call reuses
        // a dialog about to be freed.
        if (selecting_) {
            action = caHide;
        } else {
            action = caFree;
            if (_UserKeyInForm == this)
                _UserKeyInForm = nullptr;
        }
    };
}

// Defined here, where the types held by the unique_ptr members are complete. Saving happens in
// FormDestroy, while the controls still exist.
TUserKeyInForm::~TUserKeyInForm() = default;

void TUserKeyInForm::FormCreate()
{
    // The host loads its dialog libraries early, maybe before it answers for its folders: the
    // quote binding then has none yet and takes it now.
    if (TQuoteInterface* quote = moduleframe::QuoteBinding(); quote && !pricelink::SymbolBoard)
        quote->SetPath(PlatformFolder(12));
    symbol_ = std::make_unique<TSymbol>();
    // The dialog is never a link's source itself: each broadcast names its target as the source.
    sync_ = std::make_unique<TSyncCtrl>(nullptr);
    // Read once, so a change of the flag shows up with the next dialog. An unbound entry counts as
    // off.
    enableOtc_ = pricelink::EnableOTC && pricelink::EnableOTC() != 0;
    selecting_ = false;
    addMode_ = false;
    // Must come before SetDialogWidth, which derives the width from the ticks.
    ReadOptions();
    LoadMappings();
    ShowPrompt();
    SetDialogWidth();
    Layout();
}

void TUserKeyInForm::FormDestroy()
{
    const std::string file = FolderFile(3, kOptionsFile);
    if (!file.empty()) {
        TMemIniFile ini(file);
        for (int i = 0; i < csScopeCount; ++i) {
            TCheckBox* box = ScopeBox(i);
            // isHidden tells the box's own state; isVisible would be false for every box while the
            // scope group is closed.
            const bool shown = !box->isHidden();
            ini.WriteBool("Options", std::string(kScopeKeys[i]) + "Visible", shown);
            // A hidden box is saved as unticked, so it comes back unticked if it is later made
            // visible.
            ini.WriteBool("Options", kScopeKeys[i], shown && box->Checked());
        }
        ini.UpdateFile();
    }
    sync_.reset();
    symbol_.reset();
    // Covers a dialog freed without being closed. The comparison keeps a newer dialog's pointer
    // intact.
    if (_UserKeyInForm == this)
        _UserKeyInForm = nullptr;
}

// The order must match the cs constants and kScopeKeys; the index isn't checked.
TCheckBox* TUserKeyInForm::ScopeBox(int scope) const
{
    TCheckBox* const boxes[csScopeCount] = {TSECheckBox, OTCCheckBox, FTCCheckBox,
                                            OPTCheckBox, SPCCheckBox, OtherCheckBox};
    return boxes[scope];
}

void TUserKeyInForm::ReadOptions()
{
    // Folder 3 is where FormDestroy saves; folder 2 serves until a file exists there. With
    // neither, the defaults leave every box visible and ticked.
    std::string file = FolderFile(3, kOptionsFile);
    if (file.empty() || !FileExists(file))
        file = FolderFile(2, kOptionsFile);
    TMemIniFile ini(file.empty() || !FileExists(file) ? std::string() : file);
    int shown = 0;
    for (int i = 0; i < csScopeCount; ++i) {
        TCheckBox* box = ScopeBox(i);
        const bool visible = ini.ReadBool("Options", std::string(kScopeKeys[i]) + "Visible", true);
        box->SetVisible(visible);
        // A hidden box is unticked whatever the file says, so its symbols are filtered out.
        box->SetChecked(visible && ini.ReadBool("Options", kScopeKeys[i], true));
        if (visible)
            box->SetTop(kScopeTops[shown++]);
    }
}

// Section names are the aliases. Without a file the list stays empty and typed text is searched
// merely in upper case; missing keys read as empty, which the look-up passes over.
void TUserKeyInForm::LoadMappings()
{
    mappings_.clear();
    const std::string file = FolderFile(11, kMappingFile);
    if (file.empty() || !FileExists(file))
        return;
    TMemIniFile ini(file);
    TStringList sections;
    ini.ReadSections(&sections);
    for (int i = 0; i < sections.Count(); ++i) {
        const std::string name = sections[i];
        mappings_.push_back({name, ini.ReadString(name, "Symbol", ""), ini.ReadString(name, "Code", ""),
                             ini.ReadString(name, "Name", "")});
    }
}

// Serves a new dialog as well as one already open, so it resets the list, prompt, mode and
// caption. A null record counts as message 0, the normal mode.
void TUserKeyInForm::OpenFor(HWND target, const void* messageRecord)
{
    // Kept as a handle and looked up again at each use, because the window can go away in the
    // meantime.
    target_ = target;
    ListBox1->hide();
    ShowPrompt();
    Layout();

    // Centred on the frame of an MDI child, else on the target itself.
    TForm* reference = plat::FindForm(target);
    if (reference && reference->FormStyle() == fsMDIChild)
        if (auto* owner = dynamic_cast<TForm*>(reference->Owner()))
            reference = owner;
    if (reference) {
        // A child's geometry is relative to its parent, so it is mapped to the screen first.
        // Layout has already run, so the dialog's size is final: a target at 100, 600 wide, puts a
        // 200 wide dialog at 300.
        const QRect r = reference->isWindow() ? reference->frameGeometry()
                                              : QRect(reference->mapToGlobal(QPoint(0, 0)), reference->size());
        move(r.left() + (r.width() - width()) / 2, r.top() + (r.height() - height()) / 2);
    }

    const UINT message = messageRecord ? ReadWord32(messageRecord, 0) : 0;
    // The message alone decides the mode, and with it whether SelectRow broadcasts; the add
    // caption also needs a target of the right class.
    addMode_ = message == kWmUser;
    TForm* targetForm = plat::FindForm(target);
    SetCaption(addMode_ && targetForm && ClassNameOf(targetForm) == "TFormCateData" ? kAddCaption : kCaption);

    Show();
    raise();
    activateWindow();
    // With the old text selected, the first character replaces it.
    Edit1->SelectAll();
    Edit1->SetFocus();
    if (message == kWmChar) {
        // The typed key starts the search text, as if typed into the edit.
        const char16_t ch = static_cast<char16_t>(ReadWord32(messageRecord, 4) & 0xFFFF);
        // Control characters such as Backspace or Enter are dropped. The event is posted, so it
        // arrives after this call returns, and the queue owns and frees it.
        if (ch >= 0x20)
            QCoreApplication::postEvent(Edit1, new QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(ch))));
    }
}

// Resets the colour too, since a failed search leaves the label red.
void TUserKeyInForm::ShowPrompt()
{
    Label1->SetFontColor(clBlack);
    Label1->SetCaption(kCountPrompt);
}

void TUserKeyInForm::UpdateLabel()
{
    const int rows = ListBox1->count();
    if (rows > 0) {
        Label1->SetFontColor(clBlack);
        Label1->SetCaption(std::string(kCountPrompt) + " " + std::to_string(rows));
        ListBox1->show();
    } else {
        ListBox1->hide();
        Label1->SetFontColor(clRed);
        Label1->SetCaption(kNoMatch);
    }
}

void TUserKeyInForm::Edit1Change(TComponent*)
{
    SearchTrigger();
}

// Searches again because the filter changed; the width follows since three of the boxes decide it.
void TUserKeyInForm::CheckBoxClick(TComponent*)
{
    SearchTrigger();
    SetDialogWidth();
}

void TUserKeyInForm::SearchTrigger()
{
    // Counts characters, not bytes: a single Chinese character doesn't search, although it takes
    // two bytes in CP950.
    if (Edit1->text().size() < 2) {
        ShowPrompt();
        ListBox1->hide();
        Layout();
    } else {
        Search();
        const int rows = ListBox1->count();
        if (rows == 1) {
            ListBox1->setCurrentRow(0);
            ListBox1->show();
            UpdateLabel();
            Layout();
        } else if (rows > 1) {
            UpdateLabel();
            Layout();
            // The first row is highlighted so that Enter takes it without a move into the list.
            ListBox1->setCurrentRow(0);
        } else {
            Label1->SetFontColor(clRed);
            Label1->SetCaption(kNoMatch);
            ListBox1->show();
            Layout();
        }
    }
    // Puts the caret after the text with nothing selected, so the next key appends rather than
    // replaces.
    FocusEditAtEnd();
}

void TUserKeyInForm::Search()
{
    ListBox1->clear();
    // The store's codes and names are CP950, so the prefix must be too.
    const std::string typed = plat::Utf8ToCp950(Edit1->Text());
    const std::string text = CodeFinderSearchText(typed, mappings_);
    std::vector<records::TQuoteSymbolRecord*> found;
    if (pricelink::SymbolBoard)
        pricelink::SymbolBoard(&CollectRecord, text.c_str(), &found);
    // CP950 lead bytes start at 0x81. The typed text is tested, not the mapped one, so an alias
    // still lists by code. For "台灣" the rows run 1301, 3045, 1101 instead of 1101, 1301, 3045.
    if (!typed.empty() && static_cast<unsigned char>(typed[0]) >= 0x81) {
        // A Chinese name: by name rather than by code.
        // The locale's case-sensitive order, by sort keys made once a name.
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseSensitive);
        std::vector<std::pair<QCollatorSortKey, records::TQuoteSymbolRecord*>> named;
        named.reserve(found.size());
        for (records::TQuoteSymbolRecord* r : found)
            named.emplace_back(collator.sortKey(QString::fromStdString(plat::Cp950ToUtf8(records::FieldView(r->name)))),
                               r);
        // Stable, so equal names keep the order in which the store delivered them.
        std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < named.size(); ++i)
            found[i] = named[i].second;
    }
    bool ticked[csScopeCount];
    for (int i = 0; i < csScopeCount; ++i)
        ticked[i] = ScopeBox(i)->Checked();
    int number = 0;
    std::string listed;
    for (records::TQuoteSymbolRecord* r : found) {
        // One reader serves all records: its getters speak of the last one attached, which is why
        // other methods attach again before reading.
        symbol_->Attach(r);
        if (symbol_->GetListingState() != 0 || !CodeFinderScopeShows(symbol_->GetKey(), ticked, enableOtc_) ||
            symbol_->IsDerivedCode())
            continue;
        char head[16];
        // Numbered after the filter, so dropped records leave no gaps. Two digits are a minimum:
        // row 100 reads "100) ", and the buffer holds any int.
        std::snprintf(head, sizeof head, "%02d) ", ++number);
        const std::string code(records::FieldView(symbol_->GetKey().sno));
        const std::string name = plat::Cp950ToUtf8(symbol_->GetText(0).bytes);
        // The record travels with the row, and RowRecord reads it back; the row text is for
        // display.
        ListBox1->AddItem(head + code + " " + name, r);
        listed += " " + code;
    }
    ::OutputDebugString(("[TUserKeyInForm] search " + plat::Cp950ToUtf8(text) + " (" + std::to_string(found.size()) +
                         " found):" + listed)
                            .c_str());
}

// The store's own record, not a copy. Callers test for null.
records::TQuoteSymbolRecord* TUserKeyInForm::RowRecord(int row) const
{
    return static_cast<records::TQuoteSymbolRecord*>(ListBox1->ItemObject(row));
}

// Shows the row's code in the edit without choosing it; delivery takes Enter or a double click.
void TUserKeyInForm::ListBox1Click()
{
    records::TQuoteSymbolRecord* r = RowRecord(ListBox1->currentRow());
    if (!r)
        return;
    symbol_->Attach(r);
    Edit1->SetText(std::string(records::FieldView(symbol_->GetKey().sno)));
}

void TUserKeyInForm::ListBox1DblClick()
{
    if (ListBox1->currentRow() >= 0)
        SelectRow(ListBox1->currentRow());
}

// Delivers the row's record to the target, then closes. A missing target or record skips the
// delivery but still closes.
void TUserKeyInForm::SelectRow(int row)
{
    // The target may take the focus while it handles the notice; without this and the flag, that
    // would close the dialog in mid-delivery.
    OnDeactivate = nullptr;
    selecting_ = true;
    records::TQuoteSymbolRecord* r = RowRecord(row);
    if (target_ && r) {
        if (deskapi::CustomNotice)
            deskapi::CustomNotice(target_, 1, r);
        TForm* targetForm = plat::FindForm(target_);
        ::OutputDebugString(("[TUserKeyInForm] " + std::string(records::FieldView(r->Key.sno)) + " handed to " +
                             (targetForm ? ClassNameOf(targetForm) : std::string("?")))
                                .c_str());
        // In add mode the symbol is meant for the target alone, so linked windows aren't told.
        if (!addMode_ && sync_) {
            sync_->ClearData();
            sync_->SetSource(plat::FindForm(target_));
            symbol_->Attach(r);
            const records::TSymbolKey key = symbol_->GetKey();
            // A key without a code would make linked windows switch to nothing. Otherwise the
            // whole key goes out as one item with id 0.
            if (key.sno[0]) {
                sync_->AddData(0, sizeof key, &key);
                sync_->Broadcast();
            }
        }
    }
    // Must be reset before the close, or OnClose would hide the dialog instead of freeing it.
    selecting_ = false;
    CloseDialog();
}

void TUserKeyInForm::CloseDialog()
{
    Close();
}

void TUserKeyInForm::FormDeactivate()
{
    // Moving to another window dismisses the dialog. The visibility test keeps one already hidden
    // from being closed again.
    if (!selecting_ && isVisible())
        CloseDialog();
}

void TUserKeyInForm::FormShortCut(WORD key, TShiftState, bool& handled)
{
    QWidget* focused = focusWidget();
    switch (key) {
    case VK_RETURN:
        // Enter in the edit with an empty list does nothing, so the user can go on typing.
        if ((focused == Edit1 && ListBox1->count() > 0) || focused == ListBox1) {
            handled = true;
            if (ListBox1->currentRow() >= 0)
                SelectRow(ListBox1->currentRow());
            else
                CloseDialog();
        }
        break;
    case VK_ESCAPE:
        handled = true;
        CloseDialog();
        break;
    case VK_DOWN:
        if (focused == Edit1 && !ListBox1->isHidden() && ListBox1->count() > 0) {
            handled = true;
            // The first row is already highlighted after a search, so Down moves to the second;
            // with a single row, min(1, 0) stays on it.
            ListBox1->setCurrentRow(std::min(1, ListBox1->count() - 1));
            ListBox1->setFocus(Qt::OtherFocusReason);
            ListBox1Click();
        }
        break;
    case VK_LEFT:
        if (focused == ListBox1) {
            handled = true;
            FocusEditAtEnd();
        }
        break;
    default:
        break;
    }
}

void TUserKeyInForm::Button1Click(TComponent*)
{
    scopeShown_ = !scopeShown_;
    GroupBox1->setVisible(scopeShown_);
    Layout();
    FocusEditAtEnd();
}

void TUserKeyInForm::FocusEditAtEnd()
{
    Edit1->SetFocus();
    Edit1->deselect();
    Edit1->setCursorPosition(Edit1->text().size());
}

// The wide form is for futures, options and foreign products, any one of which is enough.
void TUserKeyInForm::SetDialogWidth()
{
    const bool wide = FTCCheckBox->Checked() || OPTCheckBox->Checked() || OtherCheckBox->Checked();
    resize(wide ? kWideWidth : kNarrowWidth, height());
    Layout();
}

// Stacks the visible parts and sets the height from them: 26 + 26 = 52 with list and scopes
// closed, 207 with the list, 342 with both. The width is kept, but a height set from outside is
// overruled.
void TUserKeyInForm::Layout()
{
    // The resize at the end comes back here through OnResize, and the flag stops that recursion.
    // Edit1 is null until the controls are built.
    if (layingOut_ || !Edit1)
        return;
    layingOut_ = true;
    const int w = width();
    Panel1->setGeometry(0, 0, w, kPanelHeight);
    Edit1->setGeometry(0, 2, w, kPanelHeight - 4);
    int y = kPanelHeight;
    if (!ListBox1->isHidden()) {
        ListBox1->setGeometry(0, y, w, kListHeight);
        y += kListHeight;
    }
    Label1->setGeometry(4, y, w - 60, kLabelHeight);
    Button1->setGeometry(w - 10 - Button1->width(), y + 2, Button1->width(), Button1->height());
    y += kLabelHeight;
    if (scopeShown_) {
        // The box is drawn one pixel taller than the space counted for it, so its bottom edge
        // falls just outside the dialog.
        GroupBox1->setGeometry(0, y, w, kScopeHeight + 1);
        y += kScopeHeight;
    }
    resize(w, y);
    layingOut_ = false;
}
