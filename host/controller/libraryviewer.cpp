/*
 * Shows the module catalogue in a list and lets the user bind or free the selected library.
 * FormCreate fills the list once, and each line carries the address of its catalogue entry, which
 * SelectedEntry turns back into a pointer for the click handlers. Loading and freeing also tell
 * the main form with HM_LIBRARYCHANGE: after the binding when a library is loaded, before the
 * unbinding when one is freed.
 */
#include "host/controller/libraryviewer.h"

#include "host/base/hostmessages.h"
#include "host/base/langtext.h"
#include "host/catalogue/childformlib.h"
#include "host/controller/formcontroller.h"
#include "platform/core/library.h"
#include "platform/core/messages.h"
#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"

#include <QtGui/QFontDatabase>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// The item data slot that holds the entry's address; values from Qt::UserRole up are left to the
// application.
constexpr int EntryRole = Qt::UserRole + 1;
constexpr int NotInstalledText = 33718;
constexpr int NotLoadedText = 33719;

std::string TextOr(int id, const char* english)
{
    const std::string text = LangText(id);
    // An empty result counts as a missing translation, so the user still gets a readable message.
    return text.empty() ? std::string(english) : text;
}

} // namespace

TFormLibraryViewer::TFormLibraryViewer(TComponent* owner) : TForm(owner)
{
    SetName("FormLibraryViewer");
    SetCaption("Library Viewer");
    // A window of its own with its own task-bar button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Child Library List :"), this));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    ListBox1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(ListBox1, 1);
    auto* details = new QGridLayout;
    const char* captions[] = {"ChildName :", "ClassName :", "FileName :"};
    // The addresses of the label members, in the order of the captions, let one loop create each
    // row and set its member. The "--" stays until an entry is selected.
    QLabel** values[] = {&LabelChildName, &LabelClassName, &LabelFileName};
    for (int i = 0; i < 3; ++i) {
        details->addWidget(new QLabel(QString::fromLatin1(captions[i]), this), i, 0);
        *values[i] = new QLabel(QStringLiteral("--"), this);
        details->addWidget(*values[i], i, 1);
    }
    layout->addLayout(details);
    auto* buttons = new QHBoxLayout;
    Button3 = new QPushButton(QStringLiteral("Load Library"), this);
    Button2 = new QPushButton(QStringLiteral("Free Library"), this);
    Button1 = new QPushButton(QStringLiteral("Close"), this);
    buttons->addWidget(Button3);
    buttons->addWidget(Button2);
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    layout->addLayout(buttons);
    resize(480, 360);
    // There may be no primary screen, and the position is then left alone. On a free area of 1920
    // by 1080 at the origin, the centre (959, 539) less the form's own (239, 179) puts the corner
    // at (720, 360), so the resize has to come first.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // This signal also follows the keyboard and setCurrentRow, so the labels keep up without a
    // mouse click.
    QObject::connect(ListBox1, &QListWidget::currentRowChanged, this, [this] { ListBox1Click(); });
    QObject::connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    QObject::connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    QObject::connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    OnCreate = [this] { FormCreate(); };
}

void TFormLibraryViewer::FormCreate()
{
    TChildFormLib* catalogue = ChildFormLib();
    // Without a catalogue the list stays empty and both library buttons do nothing.
    if (!catalogue)
        return;
    for (int i = 0; i < catalogue->GetLibraryCount(); ++i) {
        TLibInfo* entry = catalogue->GetLibrary(i);
        // Passing ListBox1 appends the line and makes the list its owner.
        auto* line =
            new QListWidgetItem(QString::fromStdString(entry->ChildName + " (" + entry->FileName + ")"), ListBox1);
        // Only the address is stored. The entry remains the catalogue's and must outlive this
        // line.
        line->setData(EntryRole, QVariant::fromValue<qintptr>(reinterpret_cast<qintptr>(entry)));
    }
    if (ListBox1->count() > 0) {
        ListBox1->setCurrentRow(0);
        // Called directly as well, since setCurrentRow sends no signal when row 0 is already
        // current. Running it twice just sets the same texts again.
        ListBox1Click();
    }
}

TLibInfo* TFormLibraryViewer::SelectedEntry() const
{
    const QListWidgetItem* line = ListBox1->currentItem();
    // Qt keeps the current item and the selection apart, so a line can be current without being
    // selected. That counts as no choice.
    if (!line || !line->isSelected())
        return nullptr;
    return reinterpret_cast<TLibInfo*>(line->data(EntryRole).value<qintptr>());
}

void TFormLibraryViewer::ListBox1Click()
{
    const TLibInfo* entry = SelectedEntry();
    if (!entry)
        return;
    LabelChildName->setText(QString::fromStdString(entry->ChildName));
    LabelClassName->setText(QString::fromStdString(entry->ClassName));
    LabelFileName->setText(QString::fromStdString(entry->FileName));
}

void TFormLibraryViewer::Button1Click()
{
    Close();
}

void TFormLibraryViewer::Button2Click()
{
    TLibInfo* entry = SelectedEntry();
    if (!entry)
        return;
    // The frames delete their windows of the class before the library goes.
    if (TForm* main = Application->MainForm())
        ::SendMessage(main->Handle(), HM_LIBRARYCHANGE, 2, reinterpret_cast<LPARAM>(entry));
    // SendMessage returns only after the main form has handled the message, so its work on the
    // entry is done by now. Without a main form the library is unbound all the same.
    TChildFormLib::UnbindLibrary(entry);
}

void TFormLibraryViewer::Button3Click()
{
    TLibInfo* entry = SelectedEntry();
    if (!entry)
        return;
    // A TAdvLibInfo entry names its library through LibraryFile; for other entries FileName is
    // used. The name serves the check and the messages, while BindLibrary gets the entry itself.
    const auto* catalogued = dynamic_cast<const TAdvLibInfo*>(entry);
    const std::string file = catalogued ? catalogued->LibraryFile() : entry->FileName;
    // An entry that already has a handle skips the check for the file, so it is not reported as
    // missing.
    if (!entry->Handle && !TLibraryLoader::Exists(file)) {
        const std::string text = FillText(TextOr(NotInstalledText, "The module library %s is not installed."), {file});
        ::MessageBox(Handle(), text.c_str(), Application->Title().c_str(), MB_OK | MB_ICONWARNING);
        return;
    }
    TChildFormLib::BindLibrary(entry);
    // The handle tells whether the binding worked. On failure the main form hears nothing, because
    // there is no new library to announce.
    if (!entry->Handle) {
        const std::string text = FillText(TextOr(NotLoadedText, "The module library %s could not be loaded: %s"),
                                          {file, plat::LastLoadError()});
        ::MessageBox(Handle(), text.c_str(), Application->Title().c_str(), MB_OK | MB_ICONWARNING);
        return;
    }
    // A wParam of 1 announces a loaded library, where Button2Click sends 2 for one about to be
    // freed.
    if (TForm* main = Application->MainForm())
        ::SendMessage(main->Handle(), HM_LIBRARYCHANGE, 1, reinterpret_cast<LPARAM>(entry));
}
