/*
 * Lets a user view key sets read from INI files, edit the user-defined one and save it.
 * LoadHotkeyFiles turns each usable entry of the master file into a tab; showing a tab goes
 * through OpenEntry, OpenHotkeyFile and ListBoxCompClick to FillKeyGrid, which fills the grid. Key
 * presses change only the grid, and ButtonOkClick is the step that writes to disk. The handlers
 * share hotkeyFile_, userFile_, userPath_, shownKeys_ and the selected set, which OpenEntry resets
 * together before it opens another entry.
 */
#include "modules/chordmap/chordmapform.h"

#include "common/bindings/vantoroplatform.h"
#include "components/forms/formbuilder.h"
#include "modules/chordmap/keyname.h"
#include "platform/core/fileutils.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "platform/ui/screen.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QInputMethodEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QHeaderView>

#include <algorithm>

namespace {

// Plays two parts: as the value of a line under [Sets] it marks that set as the editable one, and
// it is also the section of the user's file that holds the keys. Code compares it with shownKeys_,
// not with the name shown in the list.
constexpr const char* UserSet = "USER";

using TChordMapControlRow =
    formbuilder::TControlRow<TChordMapForm, TPageControl, TListBox, TStringGrid, TLabel, TPanel, TComboBox, TBitBtn>;

// The dialog's controls: name, member, parent, place and size, design properties, events.
const TChordMapControlRow ControlRows[] = {
    {"PanelBottom", &TChordMapForm::PanelBottom, "ChordMapForm", 0, 485, 868, 41, "Align=alBottom\nBevelOuter=bvNone",
     ""},
    {"PageControl1", &TChordMapForm::PageControl1, "ChordMapForm", 0, 0, 868, 485, "Align=alClient",
     "OnChange=PageControl1Change"},
    {"ListBoxFunc", &TChordMapForm::ListBoxFunc, "ChordMapForm", 0, 0, 10, 10, "Visible=False",
     "OnClick=ListBoxFuncClick"},
    {"ListBoxComp", &TChordMapForm::ListBoxComp, "ChordMapForm", 8, 8, 137, 153, "", "OnClick=ListBoxCompClick"},
    {"StringGrid1", &TChordMapForm::StringGrid1, "ChordMapForm", 8, 184, 840, 260, "Enabled=False",
     "OnKeyDown=StringGrid1KeyDown"},
    {"Label1", &TChordMapForm::Label1, "ChordMapForm", 160, 8, 680, 18, "Caption=說明：", ""},
    {"Label2", &TChordMapForm::Label2, "ChordMapForm", 160, 28, 680, 18,
     "Caption=1.   【預設模式一】、【預設模式二】為系統預設之快速鍵，【預設模式三】不含技術分析指標之快速鍵。", ""},
    {"Label8", &TChordMapForm::Label8, "ChordMapForm", 160, 48, 680, 18, "Caption=      預設模式之快速鍵不得修改。",
     ""},
    {"Label3", &TChordMapForm::Label3, "ChordMapForm", 160, 68, 680, 18,
     "Caption=2.   如欲自訂模式，請點選【自訂模式】項目，並有提供複製功能，可供快速修改。", ""},
    {"Label4", &TChordMapForm::Label4, "ChordMapForm", 160, 88, 680, 18,
     "Caption=3.   欲修改【自訂模式】之各項快速鍵設定時，請點擊修改項目後，直接在鍵盤上敲擊欲輸入", ""},
    {"Label5", &TChordMapForm::Label5, "ChordMapForm", 160, 108, 680, 18,
     "Caption=      之按鍵，並可配合Ctrl及Shift複合鍵同時使用。", ""},
    {"Label6", &TChordMapForm::Label6, "ChordMapForm", 160, 128, 680, 18,
     "Caption=4.   修改設定後請點擊【存檔】鍵，若不存檔可點擊【取消修改】鍵。", ""},
    {"Label7", &TChordMapForm::Label7, "ChordMapForm", 160, 148, 680, 18,
     "Caption=5.   設定完成後請關閉本視窗離開設定頁面。", ""},
    {"CBDuplicate", &TChordMapForm::CBDuplicate, "PanelBottom", 8, 10, 160, 22,
     "Style=csDropDownList\nVisible=False\nHint=將預設的任一組快速鍵,複製到自訂快速鍵", "OnSelect=CBDuplicateSelect"},
    {"ButtonDefault", &TChordMapForm::ButtonDefault, "PanelBottom", 180, 8, 90, 26, "Caption=預設",
     "OnClick=ButtonDefaultClick"},
    {"ButtonCancel", &TChordMapForm::ButtonCancel, "PanelBottom", 676, 8, 90, 26, "Caption=取消修改",
     "OnClick=ListBoxCompClick"},
    {"ButtonApply", &TChordMapForm::ButtonApply, "PanelBottom", 770, 8, 90, 26, "Caption=存檔",
     "OnClick=ButtonOkClick"},
};

// A path of the master file: relative, with no step out of the folder it names.
bool StaysInside(const std::string& relative)
{
    // A leading slash or a colon anywhere would make the path absolute or name a drive, so it
    // would no longer be relative to the root.
    if (relative.empty() || relative[0] == '/' || relative[0] == '\\' || relative.find(':') != std::string::npos)
        return false;
    std::string part;
    // The loop runs one step past the end and takes a slash there, so the last part is checked
    // like the others. "System/../x" fails at its second part, while "a..b/x" passes because only
    // a part equal to ".." counts.
    for (std::size_t i = 0; i <= relative.size(); ++i) {
        const char c = i < relative.size() ? relative[i] : '/';
        if (c == '/' || c == '\\') {
            if (part == "..")
                return false;
            part.clear();
        } else {
            part += c;
        }
    }
    return true;
}

// Master files may use backslashes; they become forward slashes here. StaysInside splits on both,
// so the change adds no part that it has not checked.
std::string Joined(const std::string& relative)
{
    std::string path = relative;
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

} // namespace

// Flags are bits: 4 Ctrl, 2 Alt, 1 Shift. With flags 5 and key 65 the text is "Ctrl + Shift + "
// followed by KeyName(65). Key 0 means no shortcut and gives an empty text whatever the flags.
std::string KeyText(std::uint16_t key, int flags)
{
    if (key == 0)
        return std::string();
    std::string text;
    if (flags & 4)
        text += "Ctrl + ";
    if (flags & 2)
        text += "Alt + ";
    if (flags & 1)
        text += "Shift + ";
    // The key as printed on the keyboard; its stored value means nothing to a trader.
    return text + KeyName(key);
}

TPageControl::TPageControl(TComponent* owner) : TWinControlOf<QTabWidget>(owner, dynamic_cast<QWidget*>(owner))
{
    QObject::connect(this, &QTabWidget::currentChanged, this, [this] {
        if (OnChange && !signalsBlocked())
            OnChange(this);
    });
}

TListBox::TListBox(TComponent* owner) : TWinControlOf<QListWidget>(owner, dynamic_cast<QWidget*>(owner))
{
    QObject::connect(this, &QListWidget::itemClicked, this, [this] {
        if (OnClick)
            OnClick(this);
    });
}

// Does not run OnClick, which hangs on itemClicked alone. Callers that want the choice to take
// effect call the click handler themselves, as OpenHotkeyFile and ButtonDefaultClick do. A
// negative index leaves nothing selected.
void TListBox::SetItemIndex(int index)
{
    const QSignalBlocker quiet(this);
    setCurrentRow(index);
    if (index < 0)
        clearSelection();
}

std::string TListBox::Item(int index) const
{
    const QListWidgetItem* entry = item(index);
    return entry ? entry->text().toStdString() : std::string();
}

void* TListBox::ItemObject(int index) const
{
    const QListWidgetItem* entry = item(index);
    return entry ? entry->data(Qt::UserRole).value<void*>() : nullptr;
}

// The item keeps the bare pointer and does not own it. For ListBoxFunc the object belongs to
// entries_, so it must stay there for as long as ItemObject may be used.
void TListBox::AddItem(const std::string& text, void* object)
{
    auto* entry = new QListWidgetItem(QString::fromStdString(text), this);
    entry->setData(Qt::UserRole, QVariant::fromValue(object));
}

// Rows are counted from 1 in this class's interface, with row 0 standing for the heading, while
// the table beneath counts data rows from 0. Hence the "row - 1" in the methods below.
TStringGrid::TStringGrid(TComponent* owner) : TWinControlOf<QTableWidget>(owner, dynamic_cast<QWidget*>(owner))
{
    setColumnCount(2);
    setHorizontalHeaderLabels({QStringLiteral("項目"), QStringLiteral("快速鍵")});
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    // Qt sends input method events only to widgets with this attribute; without it
    // inputMethodEvent would not see composed text.
    setAttribute(Qt::WA_InputMethodEnabled);
    verticalHeader()->setDefaultSectionSize(20);
}

// The count includes the heading: three functions are passed as 4 and give three table rows, and 1
// empties the grid.
void TStringGrid::SetRowCount(int rows)
{
    setRowCount(std::max(0, rows - 1));
}

void TStringGrid::SetRow(int row)
{
    setCurrentCell(row - 1, 0);
}

std::string TStringGrid::Cell(int column, int row) const
{
    const QTableWidgetItem* cell = item(row - 1, column);
    return cell ? cell->text().toStdString() : std::string();
}

void TStringGrid::SetCell(int column, int row, const std::string& text)
{
    QTableWidgetItem* cell = item(row - 1, column);
    if (!cell) {
        // setItem hands the new cell to the table, which deletes it.
        cell = new QTableWidgetItem;
        setItem(row - 1, column, cell);
    }
    cell->setText(QString::fromStdString(text));
}

// The number behind a row's key text, kept in the cell of column 1: flags times 65536 plus the
// key. A row without that cell reads as 0, the same as no shortcut.
std::int32_t TStringGrid::Object(int row) const
{
    const QTableWidgetItem* cell = item(row - 1, 1);
    return cell ? cell->data(Qt::UserRole).toInt() : 0;
}

void TStringGrid::SetObject(int row, std::int32_t value)
{
    // The value needs a cell to live in, so a blank one is made first; otherwise item() would
    // return null on the next line.
    if (!item(row - 1, 1))
        SetCell(1, row, std::string());
    item(row - 1, 1)->setData(Qt::UserRole, value);
}

void TStringGrid::inputMethodEvent(QInputMethodEvent* event)
{
    // Text being composed or committed by an input method is reported as key 229, which
    // StringGrid1KeyDown answers with a message instead of a shortcut. Preedit text counts too, so
    // the user is told at the first stroke.
    if (OnKeyDown && (!event->commitString().isEmpty() || !event->preeditString().isEmpty())) {
        WORD key = 229;
        OnKeyDown(this, key, TShiftState());
        event->accept();
        return;
    }
    TWinControlOf<QTableWidget>::inputMethodEvent(event);
}

TChordMapForm::TChordMapForm(TComponent* owner) : TForm(owner)
{
    SetName("ChordMapForm");
    SetCaption("快速鍵設定");
    resize(868, 526);
    formbuilder::Build(
        this, "ChordMapForm", ControlRows,
        formbuilder::Handlers(formbuilder::Handler("PageControl1Change", &TChordMapForm::PageControl1Change),
                              formbuilder::Handler("ListBoxFuncClick", &TChordMapForm::ListBoxFuncClick),
                              formbuilder::Handler("ListBoxCompClick", &TChordMapForm::ListBoxCompClick),
                              formbuilder::Handler("StringGrid1KeyDown", &TChordMapForm::StringGrid1KeyDown),
                              formbuilder::Handler("ButtonDefaultClick", &TChordMapForm::ButtonDefaultClick),
                              formbuilder::Handler("ButtonOkClick", &TChordMapForm::ButtonOkClick),
                              formbuilder::Handler("CBDuplicateSelect", &TChordMapForm::CBDuplicateSelect)));
    // Set after Build, so FormResize is not reached through OnResize while the controls are still
    // being made.
    OnCreate = [this] { FormCreate(); };
    OnDestroy = [this] { FormDestroy(); };
    OnResize = [this] { FormResize(); };
    OnClose = [](TCloseAction& action) { action = caFree; };
}

TChordMapForm::~TChordMapForm()
{
    BeforeDestruction();
}

// Returns an empty string for a refused path, and callers take that as "no such file":
// LoadHotkeyFiles skips the entry if it is the key file, and ButtonOkClick does not save if it is
// the user's file.
std::string TChordMapForm::RootPath(const std::string& relative) const
{
    if (!StaysInside(relative))
        return std::string();
    return IncludeTrailingPathDelimiter(root_) + Joined(relative);
}

void TChordMapForm::FormCreate()
{
    const char* root = deskapi::GetAppRootDir ? deskapi::GetAppRootDir() : nullptr;
    root_ = root ? root : "";
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->geometry().width() : 1280;
    QFont dialogFont(QStringLiteral("新細明體"));
    // Screens wider than 1024 get 12 pixels; narrower ones shrink in step, so 1024 gives 10 and
    // 800 gives 8.
    dialogFont.setPixelSize(screenWidth > 1024 ? 12 : screenWidth / 100);
    setFont(dialogFont);
    // The dialog opens in the middle of the screen, clear of the frames' bands.
    if (screen)
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    // Files are loaded before the final FormResize, since loading moves the list and grid onto a
    // tab.
    LoadHotkeyFiles();
    FormResize();
}

void TChordMapForm::FormDestroy()
{
    // The tabs carry bare pointers to the entries, so they go first and entries_ is cleared last.
    FreeFilePages();
    hotkeyFile_.reset();
    userFile_.reset();
    entries_.clear();
}

void TChordMapForm::LoadHotkeyFiles()
{
    TMemIniFile master(root_.empty() ? std::string() : IncludeTrailingPathDelimiter(root_) + "System/ChordMap.Ini");
    ListBoxFunc->clear();
    TStringList lines;
    master.ReadSectionValues("Inis", &lines);
    for (int i = 0; i < lines.Count(); ++i) {
        // Each line under [Inis] gives, after its equals sign, the name of another section of the
        // master file, which holds that entry's Caption, Ini and UserIni.
        const std::string section = lines.ValueFromIndex(i);
        auto entry = std::make_unique<THotkeyFileEntry>();
        entry->Caption = master.ReadString(section, "Caption", "");
        if (entry->Caption.empty())
            entry->Caption = "未命名";
        entry->Ini = RootPath(master.ReadString(section, "Ini", ""));
        // Skipped before the list or a tab has taken the pointer, so the entry can simply be
        // freed. A missing user's file does not skip it: the sets can still be shown.
        if (entry->Ini.empty() || !FileExists(entry->Ini))
            continue;
        entry->UserIni = RootPath(master.ReadString(section, "UserIni", ""));
        ListBoxFunc->AddItem(entry->Caption, entry.get());
        auto* page = new QWidget;
        page->setProperty("hotkeyEntry", QVariant::fromValue(static_cast<void*>(entry.get())));
        {
            // The first tab added becomes current and would otherwise run PageControl1Change in
            // the middle of the loop.
            const QSignalBlocker quiet(PageControl1);
            PageControl1->addTab(page, QString::fromStdString(entry->Caption));
        }
        // Moving the unique_ptr leaves the entry at the same address, so the pointers given to the
        // list and the tab stay good, also when the vector grows.
        entries_.push_back(std::move(entry));
    }
    if (ListBoxFunc->count() > 0) {
        ListBoxFunc->SetItemIndex(0);
        ListBoxFuncClick(ListBoxFunc);
        {
            const QSignalBlocker quiet(PageControl1);
            PageControl1->setCurrentIndex(0);
        }
        // Called by hand because tab 0 is already current and its change signals were blocked.
        // This call is what moves the shared controls onto the tab.
        PageControl1Change(PageControl1);
    }
}

// Closes whatever was open before it looks at the new entry. With a null entry both files stay
// null, and the handlers that test hotkeyFile_ then do nothing.
void TChordMapForm::OpenEntry(const THotkeyFileEntry* entry)
{
    shownKeys_.clear();
    selectedSet_.clear();
    setSelected_ = false;
    // FillKeyGrid is what enables the grid, so an enabled grid is one that holds an earlier set's
    // rows.
    if (StringGrid1->isEnabled()) {
        StringGrid1->SetRowCount(1);
        StringGrid1->setEnabled(false);
    }
    hotkeyFile_.reset();
    userFile_.reset();
    userPath_.clear();
    if (!entry)
        return;
    hotkeyFile_ = std::make_unique<TMemIniFile>(entry->Ini);
    // The path is kept even when the file does not exist yet, because ButtonOkClick creates it
    // there on the first save.
    userPath_ = entry->UserIni;
    // A user's file that would lie outside the root is neither read nor written.
    userFile_ = std::make_unique<TMemIniFile>(userPath_.empty() || !FileExists(userPath_) ? std::string() : userPath_);
    OpenHotkeyFile();
}

void TChordMapForm::PageControl1Change(TComponent*)
{
    QWidget* page = PageControl1->currentWidget();
    if (page) {
        for (QWidget* control : std::initializer_list<QWidget*>{ListBoxComp, StringGrid1, Label1, Label2, Label3,
                                                                Label4, Label5, Label6, Label7, Label8}) {
            // One set of controls serves all tabs and moves to the current one. Qt's setParent
            // hides a widget and moves it to the corner, so the place is saved first, then
            // restored, and the control shown again.
            const QRect place = control->geometry();
            control->setParent(page);
            control->setGeometry(place);
            control->show();
        }
    }
    OpenEntry(page ? static_cast<const THotkeyFileEntry*>(page->property("hotkeyEntry").value<void*>()) : nullptr);
    FormResize();
}

void TChordMapForm::ListBoxFuncClick(TComponent*)
{
    const int index = ListBoxFunc->ItemIndex();
    if (index < 0)
        return;
    OpenEntry(static_cast<const THotkeyFileEntry*>(ListBoxFunc->ItemObject(index)));
}

void TChordMapForm::OpenHotkeyFile()
{
    ListBoxComp->clear();
    TStringList sets;
    hotkeyFile_->ReadSection("Sets", &sets);
    for (int i = 0; i < sets.Count(); ++i)
        ListBoxComp->AddItem(sets[i]);
    // The user's last saved choice wins over the set named in the key file. If the name matches no
    // set, index stays -1 and ListBoxCompClick leaves nothing selected.
    std::string current = userFile_->ReadString("Config", "CurrentSets", "");
    if (current.empty())
        current = hotkeyFile_->ReadString("Config", "CurrentSets", "");
    int index = -1;
    for (int i = 0; i < ListBoxComp->count(); ++i)
        if (ListBoxComp->Item(i) == current)
            index = i;
    ListBoxComp->SetItemIndex(index);
    ListBoxCompClick(ListBoxComp);
}

// Also runs for the cancel button: filling the grid again from the loaded files drops edits that
// were not saved. With no set selected it clears setSelected_, which stops ButtonOkClick.
void TChordMapForm::ListBoxCompClick(TComponent*)
{
    const int index = ListBoxComp->ItemIndex();
    if (index < 0 || !hotkeyFile_) {
        setSelected_ = false;
        selectedSet_.clear();
        return;
    }
    setSelected_ = true;
    selectedSet_ = ListBoxComp->Item(index);
    FillKeyGrid(*hotkeyFile_, selectedSet_, true, hotkeyFile_->ReadString("Config", "FunctionFile", ""));
    if (shownKeys_ == UserSet)
        FillCopyList(selectedSet_);
    else
        CBDuplicate->hide();
}

// The [Sets] line for setName gives the section to read keys from, and the [Function] keys give
// the rows. A copy passes remember as false, so shownKeys_ stays USER and the copied keys can
// still be edited and saved as the user's own.
void TChordMapForm::FillKeyGrid(const TMemIniFile& file, const std::string& setName, bool remember,
                                const std::string& functionFile)
{
    std::string keys = file.ReadString("Sets", setName, "");
    if (remember)
        shownKeys_ = keys;
    TStringList functions;
    if (functionFile.empty()) {
        file.ReadSection("Function", &functions);
    } else {
        const std::string path = RootPath(functionFile);
        TMemIniFile list(path.empty() || !FileExists(path) ? std::string() : path);
        list.ReadSection("Function", &functions);
    }
    StringGrid1->SetRowCount(functions.Count() + 1);
    const TMemIniFile* source = &file;
    // Until the user has a file, the editable set starts from the key file's "Default" section.
    // Only the local keys changes; shownKeys_ was set above and still says USER, so the rows
    // accept key presses.
    if (keys == UserSet) {
        if (!userPath_.empty() && FileExists(userPath_))
            source = userFile_.get();
        else
            keys = "Default";
    }
    for (int r = 1; r <= functions.Count(); ++r) {
        const std::string name = functions[r - 1];
        const std::int32_t value = source->ReadInteger(keys, name, 0);
        StringGrid1->SetCell(0, r, name);
        // The low 16 bits are the key and the next 8 the flags: 327745 is 5 * 65536 + 65, so Ctrl
        // and Shift with key 65. A function missing from the section reads as 0 and shows blank.
        StringGrid1->SetCell(1, r, KeyText(static_cast<std::uint16_t>(value & 0xFFFF), (value >> 16) & 0xFF));
        StringGrid1->SetObject(r, value);
    }
    StringGrid1->setEnabled(true);
    if (functions.Count() > 0 && StringGrid1->Row() < 1)
        StringGrid1->SetRow(1);
}

void TChordMapForm::FillCopyList(const std::string& selected)
{
    CBDuplicate->clear();
    std::vector<std::string> names;
    for (int i = 0; i < ListBoxComp->count(); ++i)
        if (ListBoxComp->Item(i) != selected)
            names.push_back(ListBoxComp->Item(i));
    CBDuplicate->SetItems(names);
    CBDuplicate->setPlaceholderText(QStringLiteral("複製自..."));
    // With no item chosen the combo box shows its placeholder. The selected set itself is left out
    // of the list, as copying it onto itself would be pointless.
    CBDuplicate->SetItemIndex(-1);
    CBDuplicate->show();
}

HWND TChordMapForm::MessageOwner() const
{
    if (auto* owner = dynamic_cast<TForm*>(Owner()))
        return owner->Handle();
    return Handle();
}

// Takes a press only on a named row of the USER set; otherwise key is left as it came. Setting key
// to 0 marks the press as used up.
void TChordMapForm::StringGrid1KeyDown(TComponent*, WORD& key, TShiftState shift)
{
    const int row = StringGrid1->Row();
    if (row < 1 || shownKeys_ != UserSet || StringGrid1->Cell(0, row).empty())
        return;
    if (key == 229) {
        MessageBox(MessageOwner(), "無法在鍵盤設定為 中文輸入法 時設定快速鍵\n請將輸入法切換為 純英文輸入 再設定快速鍵",
                   Caption().c_str(), MB_OK | MB_TOPMOST);
        key = 0;
        return;
    }
    // These codes alone make no shortcut and are passed on untouched. Ctrl, Alt and Shift enter
    // the value through the shift state when another key follows.
    if (key == 16 || key == 17 || key == 18 || key == 144 || key == 145)
        return;
    const int flags =
        (shift.Contains(ssCtrl) ? 4 : 0) + (shift.Contains(ssAlt) ? 2 : 0) + (shift.Contains(ssShift) ? 1 : 0);
    const std::int32_t value = flags * 65536 + key;
    const WORD pressed = key;
    // Cleared before the question, so the press is used up even when the user answers no; pressed
    // keeps the code for the cell text.
    key = 0;
    if (ConfirmDuplicateKey(value))
        return;
    StringGrid1->SetCell(1, row, KeyText(pressed, flags));
    StringGrid1->SetObject(row, value);
}

// Returns true when the new key must not be set. Flags are part of the comparison, so key 65 alone
// (65) does not clash with Ctrl and 65 (262209). The current row is skipped, so pressing its own
// key again asks nothing.
bool TChordMapForm::ConfirmDuplicateKey(std::int32_t value)
{
    const int current = StringGrid1->Row();
    for (int r = 1; r < StringGrid1->RowCount(); ++r) {
        if (r == current || StringGrid1->Object(r) != value)
            continue;
        const std::string question =
            "已設為 " + StringGrid1->Cell(0, r) + " 是否要改成 " + StringGrid1->Cell(0, current);
        if (MessageBox(MessageOwner(), question.c_str(), Caption().c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return true;
        // Yes takes the key away from the other row. Number and text are cleared together, since a
        // save writes the number while the user sees the text.
        StringGrid1->SetObject(r, 0);
        StringGrid1->SetCell(1, r, std::string());
        return false;
    }
    return false;
}

// Selects the key file's default set and shows it; the choice reaches the user's file only when it
// is saved.
void TChordMapForm::ButtonDefaultClick(TComponent*)
{
    if (!hotkeyFile_)
        return;
    const std::string name = hotkeyFile_->ReadString("Config", "DefaultSets", "");
    int index = -1;
    for (int i = 0; i < ListBoxComp->count(); ++i)
        if (ListBoxComp->Item(i) == name)
            index = i;
    ListBoxComp->SetItemIndex(index);
    ListBoxCompClick(ListBoxComp);
}

void TChordMapForm::CBDuplicateSelect(TComponent*)
{
    const std::string name = CBDuplicate->Text();
    if (name.empty() || !hotkeyFile_)
        return;
    const std::string question = "確定由 " + name + " 複製到 自訂 ??";
    if (MessageBox(MessageOwner(), question.c_str(), Caption().c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Replaces every row of the grid without touching a file, so the cancel button still brings
    // back the last saved keys.
    FillKeyGrid(*hotkeyFile_, name, false, hotkeyFile_->ReadString("Config", "FunctionFile", ""));
}

void TChordMapForm::ButtonOkClick(TComponent*)
{
    // An empty userPath_ means the entry has no usable user's file, and the click then does
    // nothing.
    if (!StringGrid1->isEnabled() || !hotkeyFile_ || shownKeys_.empty() || !setSelected_ || userPath_.empty())
        return;
    // The file as it stands, so that a save keeps what else it holds.
    TMemIniFile user(userPath_);
    // Key rows are written only for the USER set, with 0 for a function without a shortcut. For a
    // preset the save records just which set is current.
    if (shownKeys_ == UserSet)
        for (int r = 1; r < StringGrid1->RowCount(); ++r)
            user.WriteInteger(UserSet, StringGrid1->Cell(0, r), StringGrid1->Object(r));
    user.WriteString("Config", "CurrentSets", selectedSet_);
    try {
        // The folder may not exist before the first save. If writing throws, the message is shown
        // and the method returns with userFile_ and the grid unchanged, so the user can try again.
        ForceDirectories(ExtractFilePath(userPath_));
        user.UpdateFile();
    } catch (const std::exception& e) {
        MessageBox(MessageOwner(), e.what(), Caption().c_str(), MB_OK | MB_ICONERROR | MB_TOPMOST);
        return;
    }
    // Read again from disk, so that cancelling or selecting the USER set later shows what was just
    // saved.
    userFile_ = std::make_unique<TMemIniFile>(userPath_);
    const std::string text = "快速鍵設定已儲存至 " + selectedSet_;
    MessageBox(MessageOwner(), text.c_str(), Caption().c_str(), MB_OK | MB_TOPMOST);
}

void TChordMapForm::FormResize()
{
    if (!PanelBottom || !StringGrid1)
        return;
    // Buttons are placed from the right edge: with an 868 wide panel and 90 wide buttons, save
    // goes to 774 and cancel to 680.
    ButtonApply->move(PanelBottom->width() - ButtonApply->width() - 4, ButtonApply->y());
    ButtonCancel->move(ButtonApply->x() - ButtonCancel->width() - 4, ButtonCancel->y());
    const int left = StringGrid1->x();
    // At the design size, with the list at 8, 8 and 153 high, the grid gets 868 - 16 = 852 by 485
    // - 165 - 32 = 288 at top 165. The lower limits keep the sizes positive in a very small
    // window.
    const int width = std::max(50, PageControl1->width() - 2 * left);
    const int top = ListBoxComp->y() + ListBoxComp->height() + 4;
    const int height = std::max(40, PageControl1->height() - top - 32);
    StringGrid1->setGeometry(left, top, width, height);
    // Leaves 24 pixels free and splits the rest: 852 gives two columns of 414.
    const int first = (width - 24) / 2;
    StringGrid1->setColumnWidth(0, first);
    StringGrid1->setColumnWidth(1, width - first - 24);
    StringGrid1->setHorizontalHeaderLabels({QStringLiteral("項目"), QStringLiteral("快速鍵")});
}

void TChordMapForm::FreeFilePages()
{
    // The controls shown on a tab go back to the dialog before the tabs go.
    for (QWidget* control : std::initializer_list<QWidget*>{ListBoxComp, StringGrid1, Label1, Label2, Label3, Label4,
                                                            Label5, Label6, Label7, Label8})
        if (control)
            control->setParent(this);
    // Removing the current tab would signal a change, and PageControl1Change would move the
    // controls back onto a page about to be deleted.
    const QSignalBlocker quiet(PageControl1);
    while (PageControl1->count() > 0) {
        QWidget* page = PageControl1->widget(PageControl1->count() - 1);
        PageControl1->removeTab(PageControl1->count() - 1);
        // removeTab only detaches the page, so it is deleted here. Controls still on it would be
        // deleted with it.
        delete page;
    }
}
