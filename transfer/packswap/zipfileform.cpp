/*
 * Drives a form that packs catalogue items into one ".vqx" file or restores them from one. The
 * constructor builds the controls and loads the catalogue, then Start picks a mode, fills the list
 * and shows the window. From there the third button leads to ExportConfirm or ImportConfirm,
 * according to mode_. List rows carry pointers into items_, which link what the user ticks to the
 * packswap calls that do the file work. Text for the user goes through Message, and a finished
 * transfer closes the form.
 */
#include "transfer/packswap/zipfileform.h"

#include "common/quotes/tilebankbinding.h"
#include "common/bindings/vantoroplatform.h"
#include "components/forms/formbuilder.h"
#include "platform/core/folders.h"
#include "platform/ui/buttons.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/label.h"
#include "platform/ui/listbox.h"
#include "platform/ui/messagebox.h"

#include <QtGui/QFont>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QFileDialog>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

using TZipFileControlRow = formbuilder::TControlRow<TZipFile, TLabel, TListBox, TBitBtn>;

// The numbers are left, top, width and height inside the 404 by 332 window: BitBtn4 ends at 306 +
// 90 = 396 and 296 + 28 = 324, leaving a margin of 8 both ways. Each handler name after "OnClick="
// must match a Handler entry in the constructor.
const TZipFileControlRow ControlRows[] = {
    {"Label1", &TZipFile::Label1, "ZipFile", 8, 8, 60, 16, "Caption=項目:", ""},
    {"Label2", &TZipFile::Label2, "ZipFile", 258, 8, 60, 16, "Caption=說明:", ""},
    {"Label3", &TZipFile::Label3, "ZipFile", 258, 28, 138, 200, "Caption=--\nWordWrap=True\nFontColor=clHighlight", ""},
    {"CheckListBox1", &TZipFile::CheckListBox1, "ZipFile", 8, 28, 241, 257, "", "OnClick=CheckListBox1Click"},
    {"BitBtn1", &TZipFile::BitBtn1, "ZipFile", 8, 296, 90, 28, "Caption=全選", "OnClick=BitBtn1Click"},
    {"BitBtn2", &TZipFile::BitBtn2, "ZipFile", 104, 296, 90, 28, "Caption=全部取消", "OnClick=BitBtn2Click"},
    {"BitBtn3", &TZipFile::BitBtn3, "ZipFile", 208, 296, 90, 28, "Caption=確定匯出", "OnClick=BitBtn3Click"},
    {"BitBtn4", &TZipFile::BitBtn4, "ZipFile", 306, 296, 90, 28, "Caption=離開", "OnClick=BitBtn4Click"},
};

std::string DefaultChooser(TZipFile* form, bool save, const std::string& folder)
{
    const QString filter = QString::fromUtf8("設定檔 (*.vqx)");
    // Qt's own dialog: the same on every desktop, and it runs inside our event loop.
    const auto options = QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite;
    // A cancelled dialog gives an empty QString, so the result is "", which both callers take as
    // "do nothing".
    const QString chosen = save
        ? plat::GetSaveFileName(form, QStringLiteral("匯出"), QString::fromStdString(folder), filter, options)
        : plat::GetOpenFileName(form, QStringLiteral("匯入"), QString::fromStdString(folder), filter, options);
    return chosen.toStdString();
}

// An item as the user knows it: its caption in the list, else its file.
std::string ItemName(const packswap::TItemRecord& item)
{
    return item.Name.empty() ? item.FileName : item.Name;
}

std::string WithSlash(std::string path)
{
    // An empty path stays empty, since adding a slash would turn it into the file system root.
    // "/opt/app" becomes "/opt/app/", and a path that already ends in a slash is unchanged.
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

} // namespace

TZipFile::FileChooser& TZipFile::Chooser()
{
    // Created on the first call and shared by all forms. The reference returned lets a caller
    // assign another chooser, which stays in force until it is replaced.
    static FileChooser chooser = DefaultChooser;
    return chooser;
}

TZipFile::TZipFile(TComponent* owner) : TForm(owner)
{
    SetName("ZipFile");
    resize(404, 332);
    setFixedSize(404, 332);
    QFont font(QStringLiteral("細明體"));
    font.setPixelSize(13);
    setFont(font);
    formbuilder::Build(
        this, "ZipFile", ControlRows,
        formbuilder::Handlers(formbuilder::Handler("BitBtn1Click", &TZipFile::BitBtn1Click),
                              formbuilder::Handler("BitBtn2Click", &TZipFile::BitBtn2Click),
                              formbuilder::Handler("BitBtn3Click", &TZipFile::BitBtn3Click),
                              formbuilder::Handler("BitBtn4Click", &TZipFile::BitBtn4Click),
                              formbuilder::Handler("CheckListBox1Click", &TZipFile::CheckListBox1Click)));
    // Must follow Build, which fills in the control pointers; until then Label3 is null.
    Label3->setWordWrap(true);
    // Its own task-bar button: a top-level window, not a child of the launching frame.
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    // Runs on every close. The working directory is set back to root_, with the error_code form so
    // that a failure doesn't throw, and caFree asks for the form to be deleted rather than hidden.
    OnClose = [this](TCloseAction& action) {
        std::error_code ec;
        if (!root_.empty())
            fs::current_path(root_, ec);
        action = caFree;
    };
    FormCreate();
}

TZipFile::~TZipFile()
{
    // Pairs with the Bind call in FormCreate.
    tilebankbinding::Release();
}

void TZipFile::FormCreate()
{
    // GetAppRootDir is a function pointer that may be unset. A null pointer, a null result and an
    // empty result all fall back to plat::AppRoot().
    const char* root = deskapi::GetAppRootDir ? deskapi::GetAppRootDir() : nullptr;
    // root_ ends in a slash from here on, so later code can append names directly, as in
    // "/opt/app/" + "User".
    root_ = WithSlash(root && *root ? std::string(root) : plat::AppRoot());
    tilebankbinding::Bind(root_);
    userFolder_ = root_ + "User";
    std::error_code ec;
    fs::create_directories(userFolder_, ec);
    std::string custom = PlatformFolder(13);
    if (custom.empty())
        custom = root_ + "CustomLib";
    const std::string catalogue = WithSlash(custom) + "PackSwap.ini";
    // Rows keep the addresses of these elements, so items_ must not grow, shrink or be reassigned
    // while the list holds rows.
    items_ = packswap::ReadCatalogue(catalogue);
    // Read from the same catalogue file as the items; listing, importing and exporting a package
    // all use this one key.
    key_ = packswap::ReadScrambleByte(catalogue);
}

void TZipFile::Start(int flag, const std::string& caption)
{
    if (flag == 1) {
        EnterImport();
        SetCaption(caption.empty() ? "匯入檔案" : caption);
    } else if (flag == 2) {
        EnterExport();
        SetCaption(caption.empty() ? "匯出檔案" : caption);
    } else {
        // mode_ stays 0 on a new form, so the window still appears but with an empty list and a
        // confirm button that does nothing.
        Message("Calling PackSwap.dll Error : No specifying whether the form to display.");
    }
    // Placed before it shows, so that it never appears at one place and jumps to the next.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect work = screen->availableGeometry();
        // Centres within the area left free by panels. With a work area of 1920 by 1040 at the
        // origin, the window goes to x = (1920 - 404) / 2 = 758 and y = (1040 - 332) / 2 = 354.
        move(work.x() + (work.width() - width()) / 2, work.y() + (work.height() - height()) / 2);
    }
    Show();
}

void TZipFile::Message(const std::string& text, unsigned flags, const char* caption)
{
    const std::string title = caption ? std::string(caption) : Caption();
    MessageBox(Handle(), text.c_str(), title.c_str(), flags | MB_TOPMOST);
}

void TZipFile::AddItem(const packswap::TItemRecord& item, bool enabled)
{
    // The row stores the address of the caller's record, so item must be an element of items_, not
    // a temporary. The cast only satisfies the parameter type: the handlers read the pointer back
    // as const.
    CheckListBox1->AddItem(item.Name, const_cast<packswap::TItemRecord*>(&item));
    QListWidgetItem* row = CheckListBox1->item(CheckListBox1->count() - 1);
    Qt::ItemFlags flags = Qt::ItemIsUserCheckable | Qt::ItemIsSelectable;
    if (enabled)
        flags |= Qt::ItemIsEnabled;
    // The flags are replaced as a whole. Without ItemIsEnabled the row is greyed and the user
    // can't tick it.
    row->setFlags(flags);
    // Qt draws a check box only once a row has a check state, so unchecked must be set explicitly.
    row->setCheckState(Qt::Unchecked);
}

bool TZipFile::ItemEnabled(int index) const
{
    // item() returns null for an index out of range, which then counts as not enabled.
    const QListWidgetItem* row = CheckListBox1->item(index);
    return row && (row->flags() & Qt::ItemIsEnabled);
}

bool TZipFile::ItemChecked(int index) const
{
    const QListWidgetItem* row = CheckListBox1->item(index);
    return row && row->checkState() == Qt::Checked;
}

void TZipFile::SetItemChecked(int index, bool on)
{
    if (QListWidgetItem* row = CheckListBox1->item(index))
        row->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void TZipFile::EnterExport()
{
    mode_ = 2;
    BitBtn3->SetCaption("確定匯出");
    CheckListBox1->Clear();
    for (const auto& item : items_) {
        const std::string path = packswap::ItemPath(root_, item);
        // An item with no usable path or no file on disk is still listed, but disabled.
        AddItem(item, !path.empty() && fs::is_regular_file(path));
    }
}

void TZipFile::EnterImport()
{
    mode_ = 1;
    BitBtn3->SetCaption("確定匯入");
    // Cleared before the dialog opens, so a cancelled or rejected choice leaves no rows to tick.
    CheckListBox1->Clear();
    std::string name = packswap::Trim(Chooser()(this, false, userFolder_));
    if (name.empty())
        return;
    switch (packswap::ImportNameRule(name)) {
    case packswap::NameRule::BareExtension:
        Message("輸入錯誤 請輸入檔名 檔名並不是副檔名");
        return;
    case packswap::NameRule::OtherExtension:
        Message("輸入錯誤 請勿輸入 . 或 其他副檔名");
        return;
    case packswap::NameRule::Append:
        // A name such as "backup" that gets this verdict becomes "backup.vqx" before the file is
        // looked for.
        name += ".vqx";
        break;
    case packswap::NameRule::Use:
        break;
    }
    if (!fs::is_regular_file(name)) {
        Message("輸入錯誤 請輸入正確的檔名");
        package_.clear();
        return;
    }
    std::vector<std::string> names;
    std::string error;
    if (!packswap::ListPackage(name, key_, &names, &error)) {
        Message(error);
        package_.clear();
        return;
    }
    // Set only once the package has been listed successfully, because ImportConfirm reads from
    // this path.
    package_ = name;
    for (const auto& item : items_) {
        // Matching is exact and by FileName, not by the caption shown. Unlike export, the item's
        // file need not exist yet under root_; a non-empty path is enough.
        const bool held = std::find(names.begin(), names.end(), item.FileName) != names.end();
        AddItem(item, held && !packswap::ItemPath(root_, item).empty());
    }
}

void TZipFile::BitBtn1Click(TComponent*)
{
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (ItemEnabled(i))
            SetItemChecked(i, true);
}

void TZipFile::BitBtn2Click(TComponent*)
{
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (ItemEnabled(i))
            SetItemChecked(i, false);
}

void TZipFile::BitBtn3Click(TComponent*)
{
    if (mode_ == 2)
        ExportConfirm();
    else if (mode_ == 1)
        ImportConfirm();
}

void TZipFile::BitBtn4Click(TComponent*)
{
    Close();
}

void TZipFile::CheckListBox1Click(TComponent*)
{
    std::string text;
    // This follows the highlighted rows, not the ticked ones. When they have no About text, Label3
    // keeps what it showed before.
    for (QListWidgetItem* row : CheckListBox1->selectedItems()) {
        const int index = CheckListBox1->row(row);
        if (const auto* item = static_cast<const packswap::TItemRecord*>(CheckListBox1->ItemObject(index)))
            text += item->About;
    }
    if (!text.empty())
        Label3->SetCaption(text + Caption());
}

void TZipFile::ExportConfirm()
{
    std::vector<const packswap::TItemRecord*> chosen;
    // Checks both states, because SetItemChecked can tick a disabled row.
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (ItemChecked(i) && ItemEnabled(i))
            chosen.push_back(static_cast<const packswap::TItemRecord*>(CheckListBox1->ItemObject(i)));
    if (chosen.empty()) {
        Message("請點選至少一個商品");
        return;
    }
    std::string name = packswap::Trim(Chooser()(this, true, userFolder_));
    if (name.empty())
        return;
    switch (packswap::ExportNameRule(name)) {
    case packswap::NameRule::BareExtension:
        Message("輸入錯誤 請輸入檔名 檔名並不是副檔名");
        return;
    case packswap::NameRule::OtherExtension:
        Message("輸入錯誤 請勿輸入 . 或 其他副檔名", MB_SETFOREGROUND, "注意");
        return;
    case packswap::NameRule::Append:
        name += ".vqx";
        break;
    case packswap::NameRule::Use:
        break;
    }
    std::string error;
    if (!packswap::ExportPackage(root_, chosen, name, key_, &error)) {
        // Nothing was written: the window stays open for another try.
        Message("匯出失敗: " + error);
        return;
    }
    char text[1024];
    // snprintf stops at the buffer size and always terminates, so a very long path is shortened in
    // the message only.
    std::snprintf(text, sizeof text, "匯出項目成功，檔案儲存於下路徑 \n %s", name.c_str());
    Message(text);
    Close();
}

void TZipFile::ImportConfirm()
{
    std::vector<const packswap::TItemRecord*> chosen;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (ItemChecked(i) && ItemEnabled(i))
            chosen.push_back(static_cast<const packswap::TItemRecord*>(CheckListBox1->ItemObject(i)));
    if (chosen.empty() || package_.empty()) {
        Message("請勾選一個以上的分類");
        return;
    }
    packswap::ImportResult result;
    std::string error;
    // False means the import failed as a whole. True can still come with refused items, which are
    // sorted out below.
    if (!packswap::ImportPackage(root_, chosen, package_, key_, &result, &error)) {
        Message("匯入失敗: " + error);
        return;
    }
    // What was written and what was not, item by item: a refusal never reads as a success.
    std::string refused;
    for (const auto& [item, reason] : result.refused)
        refused += "\n" + ItemName(*item) + "：" + reason;
    // With nothing restored the window stays open, so the user can change the ticks and try again.
    if (result.restored == 0) {
        Message("匯入失敗，沒有匯入任何項目：" + refused);
        return;
    }
    std::string imported;
    // The separator goes before every name but the first: two items A and B read "A、B".
    for (const packswap::TItemRecord* item : result.imported)
        imported += (imported.empty() ? "" : "、") + ItemName(*item);
    Message("匯入項目成功：" + imported + (refused.empty() ? "" : "\n未匯入的項目：" + refused) +
            "\n有些項目必須於程式重啟後才會套用。  \n   建議:立刻手動重啟程式");
    // The three steps run in this order, before the form closes, since the upload is given this
    // form. Each is a function pointer that may be null, and a null one is skipped without
    // stopping the rest.
    if (result.profile) {
        if (tilebankbinding::SaveProfilToXML)
            tilebankbinding::SaveProfilToXML();
        if (tilebankbinding::UpdateProfilFromXML)
            tilebankbinding::UpdateProfilFromXML(0);
        if (tilebankbinding::UploadXML)
            tilebankbinding::UploadXML(this);
    }
    Close();
}
