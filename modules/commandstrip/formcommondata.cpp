/*
 * Keeps what the command strip bands of one process share: settings, icons, menu definitions,
 * texts and a menu of the open pop-up windows. FormCreate fills this state in a fixed order and
 * registers callbacks with the host; FormDestroy closes them again. From then on host notices
 * drive the form: a window notice changes popupWindows_ and the menu together and then goes on to
 * the bands, and a language change rebuilds the texts before anything is relabelled. Windows and
 * menu items are tied by a number made from the window's address, which can still be compared once
 * the window is gone.
 */
#include "modules/commandstrip/formcommondata.h"

#include "common/bindings/tongueboxinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/plugincontract.h"
#include "common/records/viewrecords.h"
#include "components/menus/menuimagelist.h"
#include "components/menus/menustore.h"
#include "modules/commandstrip/formcommandstrip.h"
#include "platform/core/fileutils.h"
#include "platform/core/meminifile.h"

#include <QtGui/QPainter>
#include <QtWidgets/QProxyStyle>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* SettingsFile = "CommandStrip_System.ini";

// Returned by reference so that Instance() and DestroyInstance() set and clear the same pointer.
TFormCommonData*& InstanceSlot()
{
    static TFormCommonData* instance = nullptr;
    return instance;
}

// A file name from the settings that must stay in the band folder.
bool PlainFileName(const std::string& name)
{
    // "menu.ini" passes; "sub/menu.ini", ".." and the empty name do not. Callers treat a refused
    // name as no file at all.
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
        name != "." && name != "..";
}

QPixmap Square(const QColor& frame)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(frame);
    // A one-pixel outline reaches one pixel past the given width, so 15 draws on columns 0 to 15
    // of the 16-pixel picture.
    painter.drawRect(0, 0, 15, 15);
    return picture;
}

void AddPicture(TMenuImageList& list, const QPixmap& picture)
{
    // Magenta never appears in the band's pictures: it stands for "transparent".
    list.AddMasked(picture, QColor(255, 0, 255));
}

} // namespace

std::string FormClassName(const TForm* form)
{
    // Module windows are named after their class: "FormCateView_1" is a TFormCateView.
    std::string name = form ? form->Name() : std::string();
    // In "FormCateView_1" the bar is at 12 and only digits follow, so "_1" is cut. "Form_A" and
    // "Form_" keep their endings, since a suffix must be non-empty and all digits.
    const std::size_t bar = name.rfind('_');
    if (bar != std::string::npos && bar + 1 < name.size() &&
        name.find_first_not_of("0123456789", bar + 1) == std::string::npos)
        name.erase(bar);
    // An empty name stays empty instead of becoming "T", which lets CategoryOf skip the lookup.
    return name.empty() ? name : "T" + name;
}

// Looks up in two steps, from class name to library record and from there to category record. A
// miss at either step gives an empty string, which PopupWindowImageIndex turns into the general
// icon. The host entries are function pointers that may be null, so they are tested first.
std::string CategoryOf(const TForm* form)
{
    if (!form || !deskapi::GetLibraryInfo || !deskapi::GetCategoryInfo)
        return std::string();
    const std::string className = FormClassName(form);
    TLibInfo* library = className.empty() ? nullptr : deskapi::GetLibraryInfo(className.c_str());
    if (!library)
        return std::string();
    TCateInfo* category = deskapi::GetCategoryInfo(library->Category.c_str());
    return category ? category->Category : std::string();
}

TFormCommonData* TFormCommonData::Instance()
{
    TFormCommonData*& instance = InstanceSlot();
    if (!instance) {
        instance = new TFormCommonData(nullptr);
        // Runs after the slot is filled: code that calls Instance() during this step gets this
        // object and does not start a second one.
        instance->AfterConstruction();
    }
    return instance;
}

void TFormCommonData::DestroyInstance()
{
    TFormCommonData*& instance = InstanceSlot();
    if (instance) {
        TFormCommonData* form = instance;
        // The slot is emptied before Free, so it never points to a form that is being destroyed.
        instance = nullptr;
        form->Free();
    }
}

// Builds only the child objects and handlers. Settings, pictures and host callbacks wait for
// FormCreate, which is hooked to OnCreate at the end.
TFormCommonData::TFormCommonData(TComponent* owner) : TForm(owner)
{
    SetName("FormCommonData");
    SetCaption("FormCommonData");
    LabelSample = new QLabel(QStringLiteral("MainMenu 的預設字型"), this);
    LabelSample->setObjectName("LabelSample");
    LabelSample->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("新細明體"));
    font.setPixelSize(12);
    LabelSample->setFont(font);
    ImageListViews = std::make_unique<TMenuImageList>();
    ImageListCommon = std::make_unique<TMenuImageList>();
    ImageListControl = std::make_unique<TMenuImageList>();
    MenuStore = new TMenuStore(this);
    MenuStore->SetName("MenuStore");
    MenuPopupWindow = new QMenu(this);
    MenuPopupWindow->setObjectName("MenuPopupWindow");
    QObject::connect(MenuPopupWindow, &QMenu::aboutToShow, this, [this] { MenuPopupWindowPopup(); });
    OnCreate = [this] { FormCreate(); };
    OnDestroy = [this] { FormDestroy(); };
}

TFormCommonData::~TFormCommonData()
{
    // Called from this body because the OnDestroy handler uses members of this class, and those no
    // longer exist when the base destructor runs.
    BeforeDestruction();
}

std::string TFormCommonData::BandFolder() const
{
    return PlatformFolder(15);
}

// The order matters. Common pictures come first because both other icon lists copy from them;
// texts and settings come before EnumPopupWindows because each new menu item needs its icon and
// the commands need their labels.
void TFormCommonData::FormCreate()
{
    platform_ = std::make_unique<TVantoroPlatform>(std::string());
    tongue_ = std::make_unique<TTongueBoxInterface>(PlatformFolder(12));
    // The callbacks are plain functions without captures, so the form travels as the data
    // argument. The first argument is the same pointer that FormDestroy later passes to close the
    // registration.
    if (tonguebox::OpenTongueBoxEx)
        tonguebox::OpenTongueBoxEx(
            this, [](void* data) { static_cast<TFormCommonData*>(data)->LanguageChanged(); }, this);
    if (deskapi::OpenPopupFormNotice) {
        const TPopupFormNoticeRecord notice{[](TComponent* component, BYTE code, void* data) {
                                                static_cast<TFormCommonData*>(data)->PopupWindowNotice(component, code);
                                            },
                                            this};
        deskapi::OpenPopupFormNotice(this, &notice);
    }
    if (deskapi::EnumMultiView &&
        deskapi::EnumMultiView(
            [](void* item, void* data) {
                static_cast<TFormCommonData*>(data)->multiViews_.push_back(static_cast<TMultiViewData*>(item));
            },
            this)) {
        // Numbered icons for the groups that show no short names.
        for (const TMultiViewData* group : multiViews_)
            if (group && !group->EnableViewShortName)
                viewNumbers_ = std::max(viewNumbers_, static_cast<int>(group->ViewCount));
    }
    LoadCommonImages();
    QFont numbers = font();
    numbers.setPointSize(8);
    numbers.setBold(true);
    ImageListViews->Clear();
    // The first view icon takes index 0, so the icon for view number n lands at index n. At most
    // 99 numbers are drawn.
    AddPicture(*ImageListViews, ImageListCommon->Image(1));
    for (int n = 1; n <= std::min(viewNumbers_, 99); ++n)
        AddPicture(*ImageListViews, ViewIcon(ImageListCommon->Image(0), QString::number(n), Qt::red, numbers));
    BuildLanguageTexts();
    LoadSystemSettings();
    ResetPopupMenu();
    EnumPopupWindows();
    if (MenuFontApplies) {
        QFont menuFont(QString::fromStdString(MenuFontName));
        menuFont.setPixelSize(MenuFontSize);
        // Must be set before ApplyMenuFont, which copies its font from this label.
        LabelSample->setFont(menuFont);
        // The design font is 12 high; the menu font's size in the same unit gives the scale.
        MenuScale = static_cast<double>(MenuFontSize) / designFontHeight_;
        ApplyMenuFont(MenuPopupWindow);
    } else {
        MenuScale = 1.0;
    }
}

// Closes the host registrations before emptying the lists, so that no notice arrives for a
// half-cleared form. multiViews_ holds plain pointers that this form does not own; clearing it
// deletes nothing.
void TFormCommonData::FormDestroy()
{
    if (tonguebox::CloseTongueBoxEx)
        tonguebox::CloseTongueBoxEx(this);
    if (deskapi::ClosePopupFormNotice)
        deskapi::ClosePopupFormNotice(this);
    popupWindows_.clear();
    multiViews_.clear();
    tongue_.reset();
    platform_.reset();
}

void TFormCommonData::LoadCommonImages()
{
    ImageListCommon->Clear();
    // The pictures the build draws into the Icons folder; drawn here when they are missing.
    const std::string icons = PlatformFolder(7);
    QPixmap strip;
    if (!icons.empty())
        strip.load(QString::fromStdString(IncludeTrailingPathDelimiter(icons) + "CommandStrip.bmp"));
    // Other methods fetch pictures 0 to 3 by index, so the strip must hold four pictures of 16
    // pixels, 64 in all. A missing or narrower strip is passed over, and the four are drawn below
    // in the same order.
    if (!strip.isNull() && strip.width() >= 64) {
        ImageListCommon->AddMasked(strip, QColor(255, 0, 255));
        return;
    }
    AddPicture(*ImageListCommon, Square(QColor(0, 0, 255)));
    QFont font;
    font.setPixelSize(10);
    font.setBold(true);
    AddPicture(*ImageListCommon, ViewIcon(Square(QColor(0, 0, 255)), QStringLiteral("M"), Qt::blue, font));
    AddPicture(*ImageListCommon, Square(QColor(0, 128, 0)));
    AddPicture(*ImageListCommon, Square(QColor(128, 0, 0)));
}

QPixmap TFormCommonData::ViewIcon(const QPixmap& background, const QString& text, const QColor& colour,
                                  const QFont& font)
{
    // Works on a copy: a QPixmap detaches when painted on, so the background in the image list
    // stays as it was and can serve for the next number.
    QPixmap picture = background.isNull() ? Square(QColor(0, 0, 255)) : background;
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QRect(0, 0, picture.width(), picture.height()), Qt::AlignCenter, text);
    return picture;
}

void TFormCommonData::LoadSystemSettings()
{
    const std::string folder = BandFolder();
    // Without a folder the file name is left empty, because the bare settings name would be looked
    // for in the current directory.
    TMemIniFile ini(folder.empty() ? std::string() : IncludeTrailingPathDelimiter(folder) + SettingsFile);
    CanSetToolBar = ini.ReadBool("System", "CanSetToolBar", false);
    MenuFileName = ini.ReadString("System", "MenuFile", "");
    if (!PlainFileName(MenuFileName))
        MenuFileName.clear();
    UseChildFormCaption = ini.ReadBool("CtrlButton", "UseChildFormCaption", false);
    MenuFontApplies = ini.ReadBool("MenuFont", "Apply", false);
    // An out-of-range size is pulled to the nearest limit: 0 becomes 6 and 200 becomes 72.
    MenuFontSize = std::clamp(ini.ReadInteger("MenuFont", "Size", 14), 6, 72);
    MenuFontName = ini.ReadString("MenuFont", "Name", "微軟正黑體");
    const std::string strip = ini.ReadString("PopupWindowIcon", "FileName", "");
    // The lowest byte is red: 255 is unpacked below to QColor(255, 0, 0) and 65280 to QColor(0,
    // 255, 0).
    const int mask = ini.ReadInteger("PopupWindowIcon", "MaskColor", 0);
    const std::string ids = ini.ReadString("PopupWindowIcon", "CategoryID", "");

    // Both lists are emptied so that a second load does not append to the first. Images 0 and 1
    // are then taken from the common list, which must already be loaded; the strip's pictures
    // start at 2.
    categories_.clear();
    ImageListControl->Clear();
    AddPicture(*ImageListControl, ImageListCommon->Image(2));
    AddPicture(*ImageListControl, ImageListCommon->Image(3));
    // Leaving here, or on a failed load, keeps categories_ empty. Every window then gets image 1,
    // which has just been added.
    if (!PlainFileName(strip) || folder.empty())
        return;
    QPixmap pictures;
    if (!pictures.load(QString::fromStdString(IncludeTrailingPathDelimiter(folder) + strip)))
        return;
    // TColor is 0x00BBGGRR.
    ImageListControl->AddMasked(pictures, QColor(mask & 0xFF, (mask >> 8) & 0xFF, (mask >> 16) & 0xFF));
    std::size_t start = 0;
    // Empty parts are kept, because a category's position picks its picture: "A,,C" gives three
    // entries, so C is at position 2 and uses image 4. Blanks are not trimmed. A trailing comma
    // adds one empty entry.
    while (!ids.empty() && start <= ids.size()) {
        const std::size_t comma = ids.find(',', start);
        categories_.push_back(ids.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
}

int TFormCommonData::PopupWindowImageIndex(const std::string& category) const
{
    // Needed although unlisted categories also give 1: categories_ may contain empty entries, and
    // the search would match one of them.
    if (category.empty())
        return 1;
    const auto it = std::find(categories_.begin(), categories_.end(), category);
    // For the list "A,B", B is at position 1 and gets image 3. If a category is listed twice, the
    // first position counts.
    return it == categories_.end() ? 1 : static_cast<int>(it - categories_.begin()) + 2;
}

// Names are compared exactly, so two spellings that differ in case get separate definitions.
// Repeated calls with one name return the same item.
TMenuCollectionItem* TFormCommonData::FindMenuDefinition(const std::string& fileName)
{
    if (fileName.empty())
        return nullptr;
    TMenuCollection* store = MenuStore->Store();
    for (int i = 0; i < store->Count(); ++i)
        if (store->Items(i)->FileName() == fileName)
            return store->Items(i);
    TMenuCollectionItem* item = store->Add();
    item->SetFileName(fileName);
    return item;
}

// Leaves a single disabled entry in place of an empty menu. It carries no "popupKey", so WindowOf
// gives null for it, and AddPopupWindowItem clears it away when the first window arrives.
void TFormCommonData::ResetPopupMenu()
{
    MenuPopupWindow->clear();
    QAction* placeholder = MenuPopupWindow->addAction(QStringLiteral("--"));
    placeholder->setEnabled(false);
}

int TFormCommonData::EnumPopupWindows()
{
    if (!deskapi::EnumPopupForm)
        return 0;
    // Windows are gathered first and added after the host's enumeration has ended, so the menu and
    // lists do not change during it.
    std::vector<TForm*> found;
    if (!deskapi::EnumPopupForm(
            [](void* item, void* data) {
                // The pointer is read back as a TComponent, and the dynamic_cast then drops
                // components that are not forms.
                if (auto* form = dynamic_cast<TForm*>(static_cast<TComponent*>(item)))
                    static_cast<std::vector<TForm*>*>(data)->push_back(form);
            },
            &found))
        return 0;
    for (TForm* form : found) {
        AddPopupWindow(form);
        AddPopupWindowItem(form);
    }
    return static_cast<int>(found.size());
}

QAction* TFormCommonData::NewCommand(const std::string& text, void (TFormCommonData::*handler)())
{
    auto* action = new QAction(QString::fromStdString(text), MenuPopupWindow);
    QObject::connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    // The text number doubles as the command's mark, by which LanguageChanged finds it. Any
    // handler other than the show-all one is marked as close-all, so a further command would need
    // its own case here.
    action->setData(handler == &TFormCommonData::ShowAllSingleWindowClick ? TextShowAll : TextCloseAll);
    return action;
}

void TFormCommonData::AddPopupWindowItem(TForm* form)
{
    if (!form)
        return;
    auto* item = new QAction(QString::fromStdString(form->Caption()), MenuPopupWindow);
    item->setIcon(ImageListControl->Icon(PopupWindowImageIndex(CategoryOf(form))));
    // The item keeps the key and not the window, so a click on a window that has gone finds null
    // instead of a dangling pointer.
    item->setProperty("popupKey", QVariant::fromValue(static_cast<qint64>(PopupKey(form))));
    QObject::connect(item, &QAction::triggered, this, [this, item] { PopupWindowItemClick(item); });
    const auto actions = MenuPopupWindow->actions();
    // A menu with windows has at least four actions: one window, the separator and two commands.
    // Fewer means that only the placeholder is there. clear() does not touch the new item, which
    // is a child of the menu but not yet one of its actions.
    if (actions.size() < 4) {
        MenuPopupWindow->clear();
        MenuPopupWindow->addAction(item);
        MenuPopupWindow->addSeparator();
        MenuPopupWindow->addAction(
            NewCommand(LanguageText(TextShowAll, "顯示所有單視窗"), &TFormCommonData::ShowAllSingleWindowClick));
        MenuPopupWindow->addAction(
            NewCommand(LanguageText(TextCloseAll, "關閉所有單視窗"), &TFormCommonData::CloseAllSingleWindowClick));
    } else {
        // Third from the end is the separator, so new windows go below the earlier ones. With A,
        // separator and two commands, 4 - 3 = 1 puts B right after A.
        MenuPopupWindow->insertAction(actions[actions.size() - 3], item);
    }
}

std::vector<TForm*> TFormCommonData::PopupWindows() const
{
    std::vector<TForm*> windows;
    // An entry's pointer turns null before the destroyed signal removes the entry, so empty ones
    // are skipped.
    for (const TPopupEntry& entry : popupWindows_)
        if (entry.Form)
            windows.push_back(entry.Form.data());
    return windows;
}

// Null means either that the key is not listed or that its window has already been destroyed.
TForm* TFormCommonData::PopupWindow(std::intptr_t key) const
{
    for (const TPopupEntry& entry : popupWindows_)
        if (entry.Key == key)
            return entry.Form.data();
    return nullptr;
}

void TFormCommonData::AddPopupWindow(TForm* form)
{
    // Taken while the window is alive. The destroyed signal comes from the QObject destructor,
    // when the TForm part is already gone, so the handler below captures this number and not the
    // form.
    const std::intptr_t key = PopupKey(form);
    if (PopupWindow(key))
        return;
    popupWindows_.push_back({form, key});
    // A window that goes leaves the lists at once; the host's notice may come later.
    QObject::connect(form, &QObject::destroyed, this, [this, key] { RemovePopupWindow(key); });
}

QAction* TFormCommonData::ItemOf(std::intptr_t key) const
{
    // The validity test keeps out the separator and the commands: a missing property converts to 0
    // and would match a key of 0.
    for (QAction* action : MenuPopupWindow->actions())
        if (action->property("popupKey").isValid() && action->property("popupKey").toLongLong() == key)
            return action;
    return nullptr;
}

// Gives null for commands, the separator, the placeholder and windows that have gone. The loops
// over all menu actions rely on this to pick out the live windows.
TForm* TFormCommonData::WindowOf(const QAction* item) const
{
    return item && item->property("popupKey").isValid()
        ? PopupWindow(static_cast<std::intptr_t>(item->property("popupKey").toLongLong()))
        : nullptr;
}

void TFormCommonData::RemovePopupWindow(std::intptr_t key)
{
    // One window can be reported twice, by its destroyed signal and by the host's notice.
    // Recording this before the erase means that the bands are told only the first time.
    const bool listed =
        std::any_of(popupWindows_.begin(), popupWindows_.end(), [key](const TPopupEntry& e) { return e.Key == key; });
    if (QAction* item = ItemOf(key)) {
        MenuPopupWindow->removeAction(item);
        delete item;
    }
    // Three actions are the separator and the two commands with no window left, so the placeholder
    // comes back.
    if (MenuPopupWindow->actions().size() <= 3)
        ResetPopupMenu();
    std::erase_if(popupWindows_, [key](const TPopupEntry& e) { return e.Key == key; });
    // The entry is erased by now, so a band that asks for PopupWindows() no longer gets this
    // window. The loop runs over a copy of bands_, which lets a band leave the list while it
    // handles the notice.
    if (listed)
        for (TFormCommandStrip* band : std::vector<TFormCommandStrip*>(bands_))
            band->PopupFormNotice(reinterpret_cast<TComponent*>(key), 1);
}

// Code 0 adds a window, 1 removes one and 2 rebuilds the whole list; other codes do nothing. Only
// code 0 casts the component, since with code 1 it may already be destroyed.
void TFormCommonData::PopupWindowNotice(TComponent* component, int code)
{
    switch (code) {
    case 0:
        if (auto* form = dynamic_cast<TForm*>(component); form && !PopupWindow(PopupKey(form))) {
            AddPopupWindow(form);
            AddPopupWindowItem(form);
            for (TFormCommandStrip* band : std::vector<TFormCommandStrip*>(bands_))
                band->PopupFormNotice(component, 0);
        }
        break;
    case 1:
        RemovePopupWindow(PopupKey(component));
        break;
    case 2:
        // Menu and list are emptied first because EnumPopupWindows only adds. Windows that stay
        // open get a second destroyed connection; its later call finds the key gone and tells no
        // band.
        ResetPopupMenu();
        popupWindows_.clear();
        EnumPopupWindows();
        for (TFormCommandStrip* band : std::vector<TFormCommandStrip*>(bands_))
            band->PopupFormNotice(component, 2);
        break;
    default:
        break;
    }
}

// Runs each time the menu is about to open, since a window's caption may have changed after its
// item was made.
void TFormCommonData::MenuPopupWindowPopup()
{
    for (QAction* action : MenuPopupWindow->actions())
        if (TForm* form = WindowOf(action))
            action->setText(QString::fromStdString(form->Caption()));
}

void TFormCommonData::PopupWindowItemClick(QAction* item)
{
    TForm* form = WindowOf(item);
    if (!form)
        return;
    form->Show();
    if (deskapi::PopupFormSequenceChange)
        deskapi::PopupFormSequenceChange(form, 0);
}

void TFormCommonData::ShowAllSingleWindowClick()
{
    for (QAction* action : MenuPopupWindow->actions())
        if (TForm* form = WindowOf(action))
            form->Show();
}

void TFormCommonData::CloseAllSingleWindowClick()
{
    // Collected before any is released, because releasing a window can change the menu and may
    // take other windows with it. The QPointers of those turn null and are skipped.
    std::vector<QPointer<TForm>> forms;
    for (QAction* action : MenuPopupWindow->actions())
        if (TForm* form = WindowOf(action))
            forms.emplace_back(form);
    for (const QPointer<TForm>& form : forms)
        if (form)
            form->Release();
}

void TFormCommonData::BuildLanguageTexts()
{
    static const std::pair<int, const char*> Defaults[] = {
        {TextShowAll, "顯示所有單視窗"}, {TextCloseAll, "關閉所有單視窗"}, {TextFullScreen, "縮放"},
        {TextSingleHint, "彈出小視窗"},  {TextSingleWindow, "小視窗"},     {TextLoadView, "模式"},
    };
    texts_.clear();
    for (const auto& [number, fallback] : Defaults) {
        // With no entry or no text the stored value is empty, and LanguageText then returns its
        // caller's default. Only a text that begins with "UDS" is replaced here.
        const char* text = tonguebox::GetString ? tonguebox::GetString(number, 0) : nullptr;
        std::string value = text ? text : "";
        // The language library marks a text it does not have with "UDS".
        if (value.rfind("UDS", 0) == 0 && *fallback)
            value = fallback;
        texts_.emplace_back(number, value);
    }
}

std::string TFormCommonData::LanguageText(int number, const std::string& defaultText) const
{
    // An unknown number and an empty stored text both give the caller's default.
    for (const auto& [n, text] : texts_)
        if (n == number)
            return text.empty() ? defaultText : text;
    return defaultText;
}

void TFormCommonData::LanguageChanged()
{
    BuildLanguageTexts();
    // Commands are recognised by their text number. Window items carry no data, which reads as 0,
    // so their captions are left alone.
    for (QAction* action : MenuPopupWindow->actions()) {
        if (action->data().toInt() == TextShowAll)
            action->setText(QString::fromStdString(LanguageText(TextShowAll, "顯示所有單視窗")));
        else if (action->data().toInt() == TextCloseAll)
            action->setText(QString::fromStdString(LanguageText(TextCloseAll, "關閉所有單視窗")));
    }
    // Walks bands_ itself and not a copy, so ApplyLanguageTexts must not add or remove a band.
    for (TFormCommandStrip* band : bands_)
        band->ApplyLanguageTexts();
}

void TFormCommonData::MeasureMenuItem(int& width, int& height) const
{
    // Adding 0.5 rounds to the nearest pixel: at a scale of 14 / 12 a width of 100 becomes 117 and
    // a height of 20 becomes 23.
    width = static_cast<int>(width * MenuScale + 0.5);
    height = static_cast<int>(height * MenuScale + 0.5);
}

namespace {

// Measures menu items as the shared data form's MeasureMenuItem does.
class TMenuItemStyle : public QProxyStyle {
public:
    // The pointer is borrowed. The shared form owns this style through menuStyle_, so it outlives
    // the style's use of it.
    explicit TMenuItemStyle(const TFormCommonData* shared) : shared_(shared) { }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        // The base style measures first and only menu items are scaled. The scale is read at each
        // measurement, so a changed MenuScale needs no new style.
        QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_MenuItem) {
            int width = result.width();
            int height = result.height();
            shared_->MeasureMenuItem(width, height);
            result = QSize(width, height);
        }
        return result;
    }

private:
    const TFormCommonData* shared_;
};

} // namespace

void TFormCommonData::ApplyMenuFont(QMenu* menu) const
{
    if (!menu || !MenuFontApplies)
        return;
    // One style is made on first use and serves all menus. QWidget::setStyle takes no ownership,
    // so menuStyle_ must keep it alive; the const_cast lets this const method store it.
    if (!menuStyle_)
        const_cast<TFormCommonData*>(this)->menuStyle_ = std::make_unique<TMenuItemStyle>(this);
    std::vector<QMenu*> menus{menu};
    // The search covers nested sub-menus too. Each needs its own call because a widget's style
    // does not pass to its children; a sub-menu added later needs ApplyMenuFont again.
    for (QMenu* sub : menu->findChildren<QMenu*>())
        menus.push_back(sub);
    for (QMenu* each : menus) {
        each->setFont(LabelSample->font());
        each->setStyle(menuStyle_.get());
    }
}
