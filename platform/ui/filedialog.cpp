/*
 * Shows the toolkit's widget-based file dialog in Traditional Chinese and returns the chosen path
 * as a string. The three Get functions differ only in the mode, filter and options they pass to
 * Run, which asks the process-wide answerer first and builds a dialog only when there is none.
 * PrepareFileDialog then sets the wording in two ways: a translator installed once for the
 * application answers the toolkit's own lookups, while labels, tool buttons and menu entries are
 * also set on the dialog itself. The order of calls inside Run matters, since later ones overwrite
 * options and labels set by earlier ones.
 */
#include "platform/ui/filedialog.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTranslator>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <cstring>
#include <utility>

namespace plat {

namespace {

// Holds the one answerer that Run and SetFileDialogAnswerer share. As a local static it is built
// on first use, so it can be set even while other globals are still being initialised. It starts
// empty, which Run takes as "show the dialog".
FileDialogAnswerer& Answerer()
{
    static FileDialogAnswerer answerer;
    return answerer;
}

// The texts of the dialog's tool buttons and list menu, by their object names.
const struct {
    // Has to equal the object name the toolkit gave the button; a name that matches no child is
    // skipped and the button keeps its own text.
    const char* name;
    const char* text;
} kToolTips[] = {
    {"backButton", "上一頁"},          {"forwardButton", "下一頁"}, {"toParentButton", "上一層"},
    {"newFolderButton", "新增資料夾"}, {"listModeButton", "清單"},  {"detailModeButton", "詳細資料"},
};

// Rewrites in place the actions whose whole text equals a listed English one and leaves the others
// alone. It may run on the same menu again and again, as PrepareFileDialog makes it do, because a
// translated text no longer equals any of the English keys.
void TranslateMenu(QMenu* menu)
{
    // Each entry stands here with and without its '&', since the comparison is exact: "&Delete"
    // and "Delete" are two different texts. The replacements carry no '&', so a translated entry
    // has no mnemonic letter.
    static const struct {
        const char* english;
        const char* text;
    } items[] = {
        {"&Rename", "重新命名"},
        {"&Delete", "刪除"},
        {"Show &hidden files", "顯示隱藏檔案"},
        {"&New Folder", "新增資料夾"},
        {"Rename", "重新命名"},
        {"Delete", "刪除"},
        {"Show hidden files", "顯示隱藏檔案"},
        {"New Folder", "新增資料夾"},
    };
    for (QAction* action : menu->actions())
        for (const auto& item : items)
            if (action->text() == QLatin1String(item.english))
                action->setText(QString::fromUtf8(item.text));
}

// The toolkit's own texts of its file dialog and file list, in Chinese: the column headings, the
// default titles, the list's menu, the questions it asks and the standard buttons.
class TFileDialogTexts : public QTranslator {
public:
    // The base class reports empty as long as no translation file is loaded, and installTranslator
    // sends no LanguageChange event for an empty translator. The texts here come from a table, so
    // this has to say otherwise.
    bool isEmpty() const override { return false; }
    // Looks the pair of context and source up in the table. The context decides between equal
    // sources: "Open" gives 開啟舊檔 under QFileDialog, where it is a title, but 開啟 under
    // QPlatformTheme, where it is a button.
    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override
    {
        (void)disambiguation;
        (void)n;
        // A source has to match the toolkit's string exactly, with its '&', line breaks and
        // trailing blanks, or the lookup misses. Placeholders such as %1 must survive in the
        // translation, because the toolkit fills them in afterwards. Entries that map to
        // themselves, like "%1 KB", still count as found and end the search through the installed
        // translators.
        static const struct {
            const char* context;
            const char* source;
            const char* text;
        } texts[] = {
            {"QFileSystemModel", "Name", "名稱"},
            {"QFileSystemModel", "Size", "大小"},
            {"QFileSystemModel", "Type", "類型"},
            {"QFileSystemModel", "Kind", "類型"},
            {"QFileSystemModel", "Date Modified", "修改日期"},
            {"QFileSystemModel", "My Computer", "我的電腦"},
            {"QFileSystemModel", "Computer", "電腦"},
            {"QFileSystemModel", "%1 TB", "%1 TB"},
            {"QFileSystemModel", "%1 GB", "%1 GB"},
            {"QFileSystemModel", "%1 MB", "%1 MB"},
            {"QFileSystemModel", "%1 KB", "%1 KB"},
            {"QFileSystemModel", "%1 bytes", "%1 位元組"},
            {"QFileSystemModel", "Invalid filename", "檔案名稱無效"},
            {"QFileDialog", "Open", "開啟舊檔"},
            {"QFileDialog", "Save As", "另存新檔"},
            {"QFileDialog", "Find Directory", "選擇資料夾"},
            {"QFileDialog", "All Files (*)", "所有檔案 (*)"},
            {"QFileDialog", "Directories", "資料夾"},
            {"QFileDialog", "Directory:", "資料夾："},
            {"QFileDialog", "Look in:", "查詢位置："},
            {"QFileDialog", "File &name:", "檔案名稱："},
            {"QFileDialog", "Files of type:", "檔案類型："},
            {"QFileDialog", "&Open", "開啟"},
            {"QFileDialog", "&Save", "儲存"},
            {"QFileDialog", "&Choose", "選擇"},
            {"QFileDialog", "Cancel", "取消"},
            {"QFileDialog", "Back", "上一頁"},
            {"QFileDialog", "Forward", "下一頁"},
            {"QFileDialog", "Parent Directory", "上一層"},
            {"QFileDialog", "Create New Folder", "新增資料夾"},
            {"QFileDialog", "New Folder", "新增資料夾"},
            {"QFileDialog", "&New Folder", "新增資料夾"},
            {"QFileDialog", "List View", "清單"},
            {"QFileDialog", "Detail View", "詳細資料"},
            {"QFileDialog", "Sidebar", "側邊欄"},
            {"QFileDialog", "Recent Places", "最近的位置"},
            {"QFileDialog", "My Computer", "我的電腦"},
            {"QFileDialog", "Computer", "電腦"},
            {"QFileDialog", "&Rename", "重新命名"},
            {"QFileDialog", "&Delete", "刪除"},
            {"QFileDialog", "Show &hidden files", "顯示隱藏檔案"},
            {"QFileDialog", "Show ", "顯示"},
            {"QFileDialog", "Delete", "刪除"},
            {"QFileDialog", "Are you sure you want to delete '%1'?", "確定要刪除「%1」嗎？"},
            {"QFileDialog", "'%1' is write protected.\nDo you want to delete it anyway?",
             "「%1」有防寫保護。\n仍要刪除嗎？"},
            {"QFileDialog", "Could not delete directory.", "無法刪除資料夾。"},
            {"QFileDialog", "%1 already exists.\nDo you want to replace it?", "%1 已經存在。\n要取代它嗎？"},
            {"QFileDialog", "%1\nFile not found.\nPlease verify the correct file name was given.",
             "%1\n找不到檔案。\n請確認檔案名稱是否正確。"},
            {"QFileDialog", "%1\nDirectory not found.\nPlease verify the correct directory name was given.",
             "%1\n找不到資料夾。\n請確認資料夾名稱是否正確。"},
            {"QFileDialog", "Drive", "磁碟機"},
            {"QFileDialog", "File", "檔案"},
            {"QFileDialog", "File Folder", "檔案資料夾"},
            {"QFileDialog", "Folder", "資料夾"},
            {"QFileDialog", "Alias", "別名"},
            {"QFileDialog", "Shortcut", "捷徑"},
            {"QFileDialog", "Unknown", "未知"},
            {"QFileSystemModel", "Folder", "資料夾"},
            {"QFileSystemModel", "File Folder", "檔案資料夾"},
            {"QFileSystemModel", "Drive", "磁碟機"},
            {"QFileSystemModel", "Alias", "別名"},
            {"QFileSystemModel", "Shortcut", "捷徑"},
            {"QFileSystemModel", "Unknown", "未知"},
            {"QFileSystemModel", "%1 File", "%1 檔案"},
            {"QFileIconProvider", "Folder", "資料夾"},
            {"QFileIconProvider", "File", "檔案"},
            {"QFileIconProvider", "Drive", "磁碟機"},
            {"QFileIconProvider", "Unknown", "未知"},
            {"QFileIconProvider", "%1 File", "%1 檔案"},
            {"QAbstractFileIconProvider", "Folder", "資料夾"},
            {"QAbstractFileIconProvider", "File", "檔案"},
            {"QAbstractFileIconProvider", "Drive", "磁碟機"},
            {"QAbstractFileIconProvider", "Unknown", "未知"},
            {"QAbstractFileIconProvider", "%1 File", "%1 檔案"},
            // The font and colour choosers.
            {"QFontDialog", "Select Font", "選擇字型"},
            {"QFontDialog", "&Font", "字型"},
            {"QFontDialog", "Font st&yle", "字型樣式"},
            {"QFontDialog", "&Size", "大小"},
            {"QFontDialog", "Effects", "效果"},
            {"QFontDialog", "Stri&keout", "刪除線"},
            {"QFontDialog", "&Underline", "底線"},
            {"QFontDialog", "Sample", "範例"},
            {"QFontDialog", "Wr&iting System", "文字系統"},
            {"QFontDatabase", "Normal", "標準"},
            {"QFontDatabase", "Regular", "標準"},
            {"QFontDatabase", "Bold", "粗體"},
            {"QFontDatabase", "Italic", "斜體"},
            {"QFontDatabase", "Bold Italic", "粗斜體"},
            {"QFontDatabase", "Any", "全部"},
            {"QFontDatabase", "Latin", "拉丁文"},
            {"QFontDatabase", "Traditional Chinese", "繁體中文"},
            {"QFontDatabase", "Simplified Chinese", "簡體中文"},
            {"QFontDatabase", "Japanese", "日文"},
            {"QFontDatabase", "Korean", "韓文"},
            {"QFontDatabase", "Greek", "希臘文"},
            {"QFontDatabase", "Cyrillic", "斯拉夫文"},
            {"QFontDatabase", "Armenian", "亞美尼亞文"},
            {"QFontDatabase", "Hebrew", "希伯來文"},
            {"QFontDatabase", "Arabic", "阿拉伯文"},
            {"QFontDatabase", "Syriac", "敘利亞文"},
            {"QFontDatabase", "Thaana", "塔安那文"},
            {"QFontDatabase", "Devanagari", "天城文"},
            {"QFontDatabase", "Bengali", "孟加拉文"},
            {"QFontDatabase", "Gurmukhi", "古木基文"},
            {"QFontDatabase", "Gujarati", "古吉拉特文"},
            {"QFontDatabase", "Oriya", "奧里亞文"},
            {"QFontDatabase", "Tamil", "坦米爾文"},
            {"QFontDatabase", "Telugu", "泰盧固文"},
            {"QFontDatabase", "Kannada", "坎那達文"},
            {"QFontDatabase", "Malayalam", "馬拉雅拉姆文"},
            {"QFontDatabase", "Sinhala", "僧伽羅文"},
            {"QFontDatabase", "Thai", "泰文"},
            {"QFontDatabase", "Lao", "寮文"},
            {"QFontDatabase", "Tibetan", "藏文"},
            {"QFontDatabase", "Myanmar", "緬甸文"},
            {"QFontDatabase", "Georgian", "喬治亞文"},
            {"QFontDatabase", "Khmer", "高棉文"},
            {"QFontDatabase", "Vietnamese", "越南文"},
            {"QFontDatabase", "Symbol", "符號"},
            {"QFontDatabase", "Ogham", "歐甘文"},
            {"QFontDatabase", "Runic", "盧恩文"},
            {"QFontDatabase", "N'Ko", "西非書面文"},
            {"QColorDialog", "Select Color", "選擇色彩"},
            {"QColorDialog", "Hu&e:", "色調："},
            {"QColorDialog", "&Sat:", "飽和度："},
            {"QColorDialog", "&Val:", "亮度："},
            {"QColorDialog", "&Red:", "紅："},
            {"QColorDialog", "&Green:", "綠："},
            {"QColorDialog", "Bl&ue:", "藍："},
            {"QColorDialog", "A&lpha channel:", "透明度："},
            {"QColorDialog", "&HTML:", "色碼："},
            {"QColorDialog", "&Basic colors", "基本色彩"},
            {"QColorDialog", "&Custom colors", "自訂色彩"},
            {"QColorDialog", "&Add to Custom Colors", "加入自訂色彩"},
            {"QColorDialog", "&Pick Screen Color", "從螢幕取色"},
            {"QColorDialog", "Cursor at %1, %2\nPress ESC to cancel", "游標位於 %1, %2\n按 ESC 取消"},
            // The standard buttons of the toolkit's dialogs.
            {"QPlatformTheme", "OK", "確定"},
            {"QPlatformTheme", "Open", "開啟"},
            {"QPlatformTheme", "Save", "儲存"},
            {"QPlatformTheme", "Cancel", "取消"},
            {"QPlatformTheme", "Close", "關閉"},
            {"QPlatformTheme", "Apply", "套用"},
            {"QPlatformTheme", "Reset", "重設"},
            {"QPlatformTheme", "Help", "說明"},
            {"QPlatformTheme", "Yes", "是"},
            {"QPlatformTheme", "No", "否"},
            {"QPlatformTheme", "Yes to All", "全部皆是"},
            {"QPlatformTheme", "No to All", "全部皆否"},
            {"QPlatformTheme", "Save All", "全部儲存"},
            {"QPlatformTheme", "Abort", "中止"},
            {"QPlatformTheme", "Retry", "重試"},
            {"QPlatformTheme", "Ignore", "略過"},
            {"QPlatformTheme", "Discard", "捨棄"},
            {"QPlatformTheme", "Don't Save", "不要儲存"},
            {"QPlatformTheme", "Close without Saving", "關閉而不儲存"},
            {"QPlatformTheme", "Restore Defaults", "還原預設值"},
        };
        // strcmp must not be given a null pointer.
        if (!context || !source)
            return {};
        for (const auto& t : texts)
            if (std::strcmp(context, t.context) == 0 && std::strcmp(source, t.source) == 0)
                return QString::fromUtf8(t.text);
        // A null string, unlike an empty text, means "not known here": the toolkit goes on to the
        // other translators and finally shows the source text.
        return {};
    }
};

} // namespace

// Can be called any number of times; PrepareFileDialog does so for each dialog, so the texts are
// there even if nobody installed them earlier.
void InstallToolkitTexts()
{
    static TFileDialogTexts* texts = nullptr;
    // Without an application object nothing is recorded, so a call made too early does not stop a
    // later one from installing the texts.
    if (texts || !QCoreApplication::instance())
        return;
    texts = new TFileDialogTexts;
    // The application owns the translator and deletes it at its own end.
    texts->setParent(QCoreApplication::instance());
    QCoreApplication::installTranslator(texts);
}

// Expects a dialog whose file mode and other options are set already. The accept label it writes
// is the general one for opening or saving, so a caller that wants another has to set it
// afterwards.
void PrepareFileDialog(QFileDialog& dialog, QFileDialog::AcceptMode mode)
{
    InstallToolkitTexts();
    // The tool buttons and menus looked up below are child widgets of the toolkit's own dialog; a
    // native dialog would not show the changes made to them.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // Comes before the labels, as the accept button and its default wording depend on the mode.
    dialog.setAcceptMode(mode);
    const bool save = mode == QFileDialog::AcceptSave;
    dialog.setLabelText(QFileDialog::LookIn, QString::fromUtf8("查詢位置："));
    dialog.setLabelText(QFileDialog::FileName, QString::fromUtf8("檔案名稱："));
    dialog.setLabelText(QFileDialog::FileType, QString::fromUtf8("檔案類型："));
    dialog.setLabelText(QFileDialog::Accept, QString::fromUtf8(save ? "儲存" : "開啟"));
    dialog.setLabelText(QFileDialog::Reject, QString::fromUtf8("取消"));
    // A caption given by the caller stays; only a blank title is filled in.
    if (dialog.windowTitle().isEmpty())
        dialog.setWindowTitle(QString::fromUtf8(save ? "另存新檔" : "開啟舊檔"));
    for (const auto& tip : kToolTips)
        if (auto* button = dialog.findChild<QToolButton*>(QLatin1String(tip.name))) {
            // Tooltip and text are both replaced, so no English is left whichever of them is
            // shown.
            button->setToolTip(QString::fromUtf8(tip.text));
            button->setText(QString::fromUtf8(tip.text));
        }
    // The list's pop-up menu is built when it opens: translated then.
    for (QMenu* menu : dialog.findChildren<QMenu*>())
        QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] { TranslateMenu(menu); });
    // Catches menus that did not exist when the loop above ran: the children are searched afresh
    // each time another entry becomes current. The dialog is also the connection's context, so the
    // captured reference is not used after the dialog is gone.
    QObject::connect(&dialog, &QFileDialog::currentChanged, &dialog, [&dialog] {
        for (QMenu* menu : dialog.findChildren<QMenu*>())
            TranslateMenu(menu);
    });
}

namespace {

// Returns the first selected path, or an empty string on cancel. `start` is the folder or file the
// dialog opens at.
QString Run(bool save, QWidget* parent, const QString& caption, const QString& start, const QString& filter,
            QFileDialog::FileMode fileMode, QFileDialog::Options options = {})
{
    // The answerer gets neither parent, file mode nor options. A folder request therefore reaches
    // it as save = false with an empty filter.
    if (Answerer())
        return Answerer()(save, caption, start, filter);
    QFileDialog dialog(parent, caption, start, filter);
    dialog.setFileMode(fileMode);
    // Replaces the whole option set, so ShowDirsOnly here and DontUseNativeDialog in
    // PrepareFileDialog have to be set after it.
    dialog.setOptions(options);
    if (fileMode == QFileDialog::Directory)
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
    PrepareFileDialog(dialog, save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Has to follow PrepareFileDialog, which has just labelled this button 開啟.
    if (fileMode == QFileDialog::Directory)
        dialog.setLabelText(QFileDialog::Accept, QString::fromUtf8("選擇資料夾"));
    // Blocks in a nested event loop until the dialog closes. The check for an empty list guards
    // constFirst below, which needs at least one element.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

// ExistingFile lets the user pick a single file, and only one that is there already.
QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                        QFileDialog::Options options)
{
    return Run(false, parent, caption, folder, filter, QFileDialog::ExistingFile, options);
}

// AnyFile also accepts a name that does not exist yet, as a new file needs.
QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& file, const QString& filter,
                        QFileDialog::Options options)
{
    return Run(true, parent, caption, file, filter, QFileDialog::AnyFile, options);
}

// Passes no filter and no options of the caller's; Run adds ShowDirsOnly and the folder wording
// because of the Directory mode.
QString GetExistingDirectory(QWidget* parent, const QString& caption, const QString& folder)
{
    return Run(false, parent, caption, folder, QString(), QFileDialog::Directory);
}

// Takes effect with the next call of Run. The previous answerer is dropped, not returned, so a
// caller cannot restore it from here.
void SetFileDialogAnswerer(FileDialogAnswerer answerer)
{
    Answerer() = std::move(answerer);
}

} // namespace plat
