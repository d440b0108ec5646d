/*
 * Reads a list file into at most five entries and keeps at most one page library loaded, with its
 * form embedded. Control runs from BuildEntries or a click through OpenEntry to LoadPage, by way
 * of PageControl1Change when the entry has tabs. entries_, SpeedButtons, the list box rows and
 * remembered_ share one index, and pagePaths_ runs in step with the tabs. FormCreate has to set
 * appRoot_ before a file is looked up, because RootFile gives an empty path without it.
 * FormDestroy saves the window's place and then unloads the page, once per window.
 */
#include "modules/pricetune/qsetupform.h"

#include "common/base/launchparams.h"
#include "common/bindings/libraryinterface.h"
#include "common/bindings/tongueboxinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/plugincontract.h"
#include "components/forms/formbuilder.h"
#include "platform/core/fileutils.h"
#include "platform/core/library.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"
#include "platform/core/sysutils.h"
#include "platform/ui/buttons.h"
#include "platform/ui/listbox.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/pagecontrol.h"
#include "platform/ui/panel.h"
#include "platform/ui/screen.h"

#include <algorithm>
#include <chrono>
#include <string>

extern "C" {
// Set by the module's Execute; FormDestroy clears it, so the next launch makes a new window
// instead of reaching for a freed one.
extern TQSetupForm* _QSetupForm;
}

namespace {

// Relative to the application root, so both names go through RootFile before use.
constexpr const char* kDefaultListFile = "System/PriceTune.Ini";
constexpr const char* kDefaultGeometryFile = "Config/PriceTuneCfg.Ini";
constexpr int kBottomHeight = 36;

using TRow = formbuilder::TControlRow<TQSetupForm, TPanel, TListBox, TPageControl, TBitBtn>;

// The sizes fill the constructor's 731 by 510: 128 + 603 across and 474 + 36 down. LayOut replaces
// them later. A handler name in the last column needs a Handler of the same name in the
// constructor.
const TRow ControlRows[] = {
    {"PanelLeft", &TQSetupForm::PanelLeft, "QSetupForm", 0, 0, 128, 474, "BevelOuter=bvNone", ""},
    {"ListBox1", &TQSetupForm::ListBox1, "PanelLeft", 0, 0, 128, 474, "", "OnClick=ListBox1Click"},
    {"PanelBottom", &TQSetupForm::PanelBottom, "QSetupForm", 0, 474, 731, 36, "BevelOuter=bvNone", ""},
    {"SBClose", &TQSetupForm::SBClose, "PanelBottom", 647, 4, 80, 28, "Caption=關閉", "OnClick=SBCloseClick"},
    {"PageControl1", &TQSetupForm::PageControl1, "QSetupForm", 128, 0, 603, 474, "",
     "OnChange=PageControl1Change\nOnResize=PageControl1Resize"},
};

// Falls back to otherwise when GetString is unbound, returns null or returns an empty text.
std::string LanguageText(int number, const std::string& otherwise)
{
    const char* text = tonguebox::GetString ? tonguebox::GetString(number, 0) : nullptr;
    return text && *text ? std::string(text) : otherwise;
}

// Spends a moment on each kind of arithmetic; the figures are kept from the optimiser.
template <class T>
long long TimeLoop()
{
    using Clock = std::chrono::steady_clock;
    volatile T a = T(7), b = T(3), sink = T(0);
    // The clock is read until it moves, so the loop starts on a tick.
    const Clock::time_point first = Clock::now();
    while (Clock::now() == first) {
    }
    for (int i = 0; i < 10000000; ++i) {
        // With 7 and 3 the divisors are 4 and 8, so the int run cannot divide by zero; there this
        // line gives 7 + 3 - 21 / 4 = 5.
        sink = a + b - a * b / (b + T(1));
        sink = (a - b) * (a + b) / (a + T(1));
    }
    (void)sink;
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - first).count();
}

} // namespace

// Values in the geometry file win over the computed defaults, then the place is corrected. A
// screen 800 wide with an empty file gives font 8, width 832 and Left (800 - 832) / 2 = -16, which
// ends as 0.
TQSetupPlacement QSetupPlacement(int screenWidth, const TRect& desktop, int monitorWidth, int monitorHeight,
                                 const TMemIniFile& geometry)
{
    TQSetupPlacement p;
    // The division gives at most 10 (1024 / 100), so a size of 12 means a screen wider than 1024,
    // and the default width below relies on that.
    p.FontSize = screenWidth > 1024 ? 12 : screenWidth / 100;
    p.Width = geometry.ReadInteger("Config", "Width", p.FontSize == 12 ? 954 : 832);
    p.Height = geometry.ReadInteger("Config", "Height", 500);
    p.Left = geometry.ReadInteger("Config", "Left", (monitorWidth - p.Width) / 2);
    p.Top = geometry.ReadInteger("Config", "Top", (monitorHeight - p.Height) / 2);
    // A place saved on a larger desktop is centred again: Left 5000 with width 800 on a 1920
    // desktop becomes (1920 - 800) / 2 = 560.
    if (p.Left > desktop.Width())
        p.Left = desktop.Left + (desktop.Width() - p.Width) / 2;
    if (p.Top > desktop.Height())
        p.Top = desktop.Top + (desktop.Height() - p.Height) / 2;
    // Comes last so that it also catches a negative result of the centring above, when the window
    // is larger than the screen.
    p.Left = std::max(0, p.Left);
    p.Top = std::max(0, p.Top);
    return p;
}

// Builds the controls and hooks up the events, but opens no file. That waits for FormCreate, which
// reads the fields TakeKeys fills here, so the keys must be taken before OnCreate can run.
TQSetupForm::TQSetupForm(TComponent* owner, TFormStyle style, const char* data) : TMDIChild(owner, style)
{
    SetName("QSetupForm");
    SetCaption("設定");
    resize(731, 510);
    // Fills the control pointers named in ControlRows; the lines below use ListBox1 and
    // PageControl1 and so must follow it.
    formbuilder::Build(
        this, "QSetupForm", ControlRows,
        formbuilder::Handlers(formbuilder::Handler("ListBox1Click", &TQSetupForm::ListBox1Click),
                              formbuilder::Handler("PageControl1Change", &TQSetupForm::PageControl1Change),
                              formbuilder::Handler("PageControl1Resize", &TQSetupForm::PageControl1Resize),
                              formbuilder::Handler("SBCloseClick", &TQSetupForm::SBCloseClick)));
    // All five buttons are made up front and stay for the window's life; BuildEntries only changes
    // their captions and state. Names count from 1, so SpeedButton1 belongs to entry 0.
    for (int i = 0; i < MaxEntries; ++i) {
        auto* button = new TSpeedButton(this, this);
        button->SetName("SpeedButton" + std::to_string(i + 1));
        button->setCheckable(true);
        button->setAutoExclusive(true); // one group: one entry down at a time
        button->OnClick = [this](TComponent* sender) { EntryClick(sender); };
        button->hide();
        SpeedButtons[static_cast<std::size_t>(i)] = button;
    }
    ListBox1->SetItemHeight(40);
    PageControl1->SetTabHeight(24);
    TakeKeys(data);
    OnCreate = [this] { FormCreate(); };
    OnDestroy = [this] { FormDestroy(); };
    OnResize = [this] { LayOut(); };
    OnShow = [this] {
        if (embedded_)
            embedded_->Show();
    };
    // Closing frees the window instead of hiding it, which leads to FormDestroy and the saving of
    // the geometry.
    OnClose = [](TCloseAction& action) { action = caFree; };
}

// Covers a window destroyed without its OnDestroy having run; destroyed_ keeps the work from being
// done twice.
TQSetupForm::~TQSetupForm()
{
    if (!destroyed_)
        FormDestroy();
}

// Overwrites all four fields, so a key missing from a later launch does not keep its old value:
// without ButtonSelect the first entry opens again. The two file names fall back to their defaults
// when absent or empty.
void TQSetupForm::TakeKeys(const char* data)
{
    TStringList keys;
    SplitParams(data, &keys);
    auto value = [&](const char* name) { return keys.IndexOfName(name) >= 0 ? keys.Values(name) : std::string(); };
    caption_ = value("Caption");
    listFile_ = value("DllFile");
    if (listFile_.empty())
        listFile_ = kDefaultListFile;
    geometryFile_ = value("ConfigFile");
    if (geometryFile_.empty())
        geometryFile_ = kDefaultGeometryFile;
    selectFirst_ = value("ButtonSelect");
}

// Callers have to test for an empty result, which stands for no root, no name or a refused path
// such as "../CustomLib/SetupA.dll".
std::string TQSetupForm::RootFile(const std::string& name) const
{
    if (appRoot_.empty() || name.empty())
        return std::string();
    const std::optional<std::string> path = plat::SafeJoin(appRoot_, name);
    return path ? *path : std::string();
}

// The order matters: the root comes first because the geometry and list files are found through
// it, and remembered_ is reset before BuildEntries, which opens an entry and reads it.
void TQSetupForm::FormCreate()
{
    if (const char* root = deskapi::GetAppRootDir ? deskapi::GetAppRootDir() : nullptr)
        appRoot_ = root;
    language_ = std::make_unique<TTongueBoxInterface>(PlatformFolder(12));
    SetCaption(caption_.empty() ? LanguageText(3555, "設定") : caption_);
    SBClose->SetCaption(LanguageText(31083, "關閉"));

    const TQSetupPlacement p =
        QSetupPlacement(Screen->Width(), Screen->DesktopRect(), Screen->MonitorFromWindow(this).BoundsRect.Width(),
                        Screen->MonitorFromWindow(this).BoundsRect.Height(), TMemIniFile(RootFile(geometryFile_)));
    QFont font(QStringLiteral("新細明體"));
    // A screen narrower than 100 would give size 0, and Qt accepts only point sizes above 0.
    font.setPointSize(std::max(1, p.FontSize));
    setFont(font);
    SetBounds(p.Left, p.Top, p.Width, p.Height);

    remembered_.fill(-1);
    selected_ = -1;
    BuildEntries();
    // Follows BuildEntries because that sets the width of PanelLeft, from which the other controls
    // are placed.
    LayOut();
}

// Unlike FormCreate, leaves the title alone when no caption is given, and does not move the
// window. A new ConfigFile only decides where FormDestroy saves. remembered_ is kept, so an entry
// index still reopens its last tab.
void TQSetupForm::Relaunch(const char* data)
{
    TakeKeys(data);
    if (!caption_.empty())
        SetCaption(caption_);
    BuildEntries();
}

void TQSetupForm::FormDestroy()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    // A window opened with CL_NEWWINDOW is not the shared one and must leave the pointer as it is.
    if (_QSetupForm == this)
        _QSetupForm = nullptr;
    PageControl1->ClearPages();
    pagePaths_.clear();
    entries_.clear();
    // Without a usable path nothing is saved. The width written includes any widening LoadPage did
    // for a broad page.
    if (const std::string file = RootFile(geometryFile_); !file.empty()) {
        TMemIniFile geometry(file);
        geometry.WriteInteger("Config", "Left", Left());
        geometry.WriteInteger("Config", "Top", Top());
        geometry.WriteInteger("Config", "Width", Width());
        geometry.WriteInteger("Config", "Height", Height());
        geometry.UpdateFile();
    }
    UnloadPage();
    language_.reset();
}

// Rebuilds the entries from the list file and opens one of them. Also runs on a live window
// through Relaunch, so it first clears what the previous list left in the list box and buttons.
void TQSetupForm::BuildEntries()
{
    const std::string file = RootFile(listFile_);
    // With no file the list is empty: the panel gets its default width of 128 and there are no
    // entries.
    TMemIniFile list(file.empty() || !FileExists(file) ? std::string() : file);
    PanelLeft->setFixedWidth(list.ReadInteger("Config", "ListBoxWidth", 128));
    ListBox1->Clear();
    entries_.clear();
    for (TSpeedButton* button : SpeedButtons) {
        button->SetCaption("");
        button->SetDown(false);
    }
    TStringList names;
    list.ReadSection("Buttons", &names);
    // The limit counts accepted entries, not names read, so a skipped name takes no slot: eight
    // names with two skipped still fill all five.
    for (int i = 0; i < names.Count() && EntryCount() < MaxEntries; ++i) {
        TEntry entry;
        entry.Section = list.ReadString("Buttons", names[i], "");
        entry.Caption = list.ReadString(entry.Section, "Caption", "");
        entry.IniFile = list.ReadString(entry.Section, "IniFile", "");
        entry.Dll = list.ReadString(entry.Section, "Dll", "");
        // A caption of "0" in the list file switches an entry off.
        if (entry.Section.empty() || entry.Caption == "0")
            continue;
        const std::string pages = RootFile(entry.IniFile);
        const std::string library = RootFile(entry.Dll);
        // One existing file is enough, a page set or a library. LibraryFileExists is used for the
        // library because the list may say SetupA.dll where SetupA.so is on disk.
        if (!(!pages.empty() && FileExists(pages)) && !(!library.empty() && LibraryFileExists(library)))
            continue;
        // The size before push_back is the new entry's index, which keeps button, row and entry
        // aligned.
        SpeedButtons[entries_.size()]->SetCaption(entry.Caption);
        ListBox1->AddItem(entry.Caption);
        entries_.push_back(std::move(entry));
    }
    // A relaunch may leave nothing to show, so the page of the earlier list has to go too.
    if (entries_.empty()) {
        UnloadPage();
        PageControl1->ClearPages();
        pagePaths_.clear();
        selected_ = -1;
        return;
    }
    // ButtonSelect is compared with the section name, not the caption. No match leaves 0, and of
    // several matches the last wins.
    int first = 0;
    for (int i = 0; i < EntryCount(); ++i)
        if (SameText(entries_[static_cast<std::size_t>(i)].Section, selectFirst_))
            first = i;
    SpeedButtons[static_cast<std::size_t>(first)]->SetDown(true);
    OpenEntry(first);
    ListBox1->SetItemIndex(first);
}

void TQSetupForm::EntryClick(TComponent* sender)
{
    for (int i = 0; i < EntryCount(); ++i)
        if (SpeedButtons[static_cast<std::size_t>(i)] == sender) {
            ListBox1->SetItemIndex(i);
            OpenEntry(i);
        }
}

void TQSetupForm::ListBox1Click(TComponent*)
{
    // The row can be -1 when nothing is selected.
    const int row = ListBox1->ItemIndex();
    if (row < 0 || row >= EntryCount())
        return;
    SpeedButtons[static_cast<std::size_t>(row)]->SetDown(true);
    OpenEntry(row);
}

// Expects a valid index. An existing page file takes precedence over Dll: if none of its pages has
// a library, the area stays empty and Dll is not tried.
void TQSetupForm::OpenEntry(int index)
{
    UnloadPage();
    PageControl1->ClearPages();
    pagePaths_.clear();
    selected_ = index;
    const TEntry& entry = entries_[static_cast<std::size_t>(index)];
    const std::string pagesFile = RootFile(entry.IniFile);
    if (!pagesFile.empty() && FileExists(pagesFile)) {
        TMemIniFile pages(pagesFile);
        TStringList names;
        pages.ReadSection("Dlls", &names);
        for (int i = 0; i < names.Count(); ++i) {
            const std::string section = pages.ReadString("Dlls", names[i], "");
            const std::string library = RootFile(pages.ReadString(section, "Dll", ""));
            if (library.empty() || !LibraryFileExists(library))
                continue;
            // Path and tab are added together, and a page without a library gets neither, so a
            // tab's index finds its path.
            pagePaths_.push_back(library);
            PageControl1->AddPage(pages.ReadString(section, "Caption", ""));
        }
        if (PageControl1->PageCount() > 0) {
            // The remembered tab may be -1, or past the end if libraries have since disappeared;
            // both cases open tab 0.
            const int remembered = remembered_[static_cast<std::size_t>(index)];
            PageControl1->SetActivePageIndex(remembered >= 0 && remembered < PageControl1->PageCount() ? remembered
                                                                                                       : 0);
            // Called directly so that the page loads even if setting the index reports no change.
            PageControl1Change(PageControl1);
        }
    } else if (const std::string library = RootFile(entry.Dll); !library.empty() && LibraryFileExists(library)) {
        LoadPage(library);
    }
}

// Loads the active tab's library and records the tab for the selected entry, even if the library
// gives no form.
void TQSetupForm::PageControl1Change(TComponent*)
{
    const int page = PageControl1->ActivePageIndex();
    if (page < 0 || page >= static_cast<int>(pagePaths_.size()) || selected_ < 0)
        return;
    LoadPage(pagePaths_[static_cast<std::size_t>(page)]);
    remembered_[static_cast<std::size_t>(selected_)] = page;
}

// Replaces the current page. A library that loads but gives no form stays loaded, with embedded_
// null, until the next UnloadPage.
void TQSetupForm::LoadPage(const std::string& path)
{
    UnloadPage();
    if (!deskapi::LoadVNTRLibrary)
        return;
    pageLibrary_ = deskapi::LoadVNTRLibrary(path.c_str());
    if (!pageLibrary_)
        return;
    // Initialize is resolved but not called: the page libraries are initialised by whoever
    // loaded them first.
    initializeProc_ = reinterpret_cast<void*>(::GetProcAddress(pageLibrary_, "Initialize"));
    auto execute = reinterpret_cast<TExecuteProc>(::GetProcAddress(pageLibrary_, "Execute"));
    executeProc_ = reinterpret_cast<void*>(execute);
    TForm* form = execute ? execute(this, this, nullptr, nullptr) : nullptr;
    if (!form)
        return;
    embedded_ = form;
    plat::ReleaseFocusWithin(form);
    form->SetParent(PageControl1);
    // Makes the form a plain child instead of a window. Qt hides a widget when its flags change,
    // so Show must come after.
    form->setWindowFlags(Qt::Widget);
    form->Show();
    // A page wider than the place it is given (the order settings' tabs) widens the window
    // rather than lose its edge.
    if (const int short_ = form->minimumWidth() + 4 - PageControl1->width(); short_ > 0)
        SetBounds(Left(), Top(), Width() + short_, Height());
    // Places the form even if the window was not widened and no resize event came.
    PageControl1Resize(PageControl1);
}

void TQSetupForm::UnloadPage()
{
    // The form goes before the code it runs on.
    if (embedded_) {
        TForm* form = embedded_.data();
        // Cleared before the form is freed, so a resize during that time finds no page to place.
        embedded_.clear();
        plat::ReleaseFocusWithin(form);
        form->Free();
    }
    if (pageLibrary_) {
        ::FreeLibrary(pageLibrary_);
        pageLibrary_ = 0;
    }
    // Both addresses point into the library just released and must not outlive it.
    initializeProc_ = nullptr;
    executeProc_ = nullptr;
}

// Leaves 2 pixels at the sides and bottom and 4 under the tabs: a 603 by 474 area with a 24 high
// tab row gives a form of 599 by 444 at (2, 28).
void TQSetupForm::PageControl1Resize(TComponent*)
{
    if (!embedded_)
        return;
    const int tab = PageControl1->TabHeight();
    embedded_->SetBounds(2, tab + 4, std::max(0, PageControl1->width() - 4),
                         std::max(0, PageControl1->height() - tab - 6));
}

void TQSetupForm::LayOut()
{
    if (!PanelLeft)
        return;
    const int w = width();
    const int h = height();
    const int left = PanelLeft->width();
    PanelLeft->setGeometry(0, 0, left, std::max(0, h - kBottomHeight));
    ListBox1->setGeometry(0, 0, left, PanelLeft->height());
    PanelBottom->setGeometry(0, std::max(0, h - kBottomHeight), w, kBottomHeight);
    // Needs PanelBottom's new width, so it follows the line above. The button keeps its size at
    // the right edge: 731 - 4 - 80 = 647.
    SBClose->setGeometry(PanelBottom->width() - 4 - SBClose->width(), 4, SBClose->width(), SBClose->height());
    PageControl1->setGeometry(left, 0, std::max(0, w - left), std::max(0, h - kBottomHeight));
}

void TQSetupForm::SBCloseClick(TComponent*)
{
    Close();
}

void TQSetupForm::mouseDoubleClickEvent(QMouseEvent* event)
{
    TMDIChild::mouseDoubleClickEvent(event);
    FormDblClick();
}

// Runs the three timing loops on the calling thread, ten million passes each, so the window does
// not respond until the message appears.
void TQSetupForm::FormDblClick()
{
    const long long integer = TimeLoop<int>();
    const long long single = TimeLoop<float>();
    const long long dbl = TimeLoop<double>();
    const std::string text = "Int = " + std::to_string(integer) + "ms " + "Float = " + std::to_string(single) + "ms " +
        "Double = " + std::to_string(dbl) + "ms";
    ::MessageBox(Handle(), text.c_str(), Caption().c_str(), MB_OK | MB_TOPMOST);
}
