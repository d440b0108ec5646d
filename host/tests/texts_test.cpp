// Every text a trader reads is in Traditional Chinese: each module window the catalogue offers,
// each window the band's menu runs, the host's own menus and dialogs, the file dialogs and the
// message texts of a table of cases, walked in process on the offscreen platform. A text fails
// on a word of Latin letters outside the allow-list below, on a raw "(Code" and on a class name.
#include "framefixture.h"
#include "hosttestkit.h"

#include "host/controller/speedmode.h"
#include "host/services/launchrunner.h"
#include "platform/core/library.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"
#include "platform/core/syserror.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/messagebox.h"
#include "testsupport/modulewindows.h"

#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtWidgets/QDialog>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFontDialog>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>

#include <dlfcn.h>
#include <link.h>

#include <set>

namespace texts_test {

namespace {

using frametest::FrameTest;

// Latin words a Traditional Chinese trading desk writes as they are: the product's own name,
// market and product codes, indicator and chart names traders know by their letters, key caps
// and units. A single letter is no word (a key, "K線", a price's "S" side).
const std::set<std::string>& AllowedWords()
{
    static const std::set<std::string> words = {
        // the product, its maker, the maker's company code and the uploader's software name; a
        // language named in its own words in the language menu
        "Vantoro",
        "Palvenor",
        "KVTR",
        "Murzo",
        "English",
        // market, product and order terms written in letters on Taiwanese desks
        "ETF",
        "ETN",
        "TXF",
        "MXF",
        "TXO",
        "TWSE",
        "OTC",
        "IOC",
        "FOK",
        "ROD",
        "OCO",
        "TICK",
        "API",
        "Proxy",
        "IP",
        "ID",
        // the order bar, as the order windows' language file names its preset (下單Bar)
        "Bar",
        // chart and indicator names, the options' Greeks
        "KD",
        "MACD",
        "RSI",
        "MA",
        "OHLC",
        "Delta",
        "Gamma",
        "Vega",
        "Theta",
        "Rho",
        // key caps, as printed on the keyboard
        "Ctrl",
        "Alt",
        "Shift",
        "BackSpace",
        "TAB",
        "Esc",
        "PageUp",
        "PageDown",
        "End",
        "Home",
        "Left",
        "Up",
        "Right",
        "Down",
        "Print",
        "Screen",
        "Insert",
        "Delete",
        "Help",
        "Enter",
        // the calculator's all-clear key, as calculators print it
        "AC",
        // units and time zones
        "ms",
        "KB",
        "MB",
        "GB",
        "GMT",
    };
    return words;
}

// Keeps every library loaded now loaded to the process's end. The walk opens and closes windows
// of forty libraries, which load the link libraries in turn; a single-shot timer one of them
// queued may still be due, or be deleted with the application, after its library has gone.
void PinLoadedLibraries()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && *info->dlpi_name)
                ::dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD);
            return 0;
        },
        nullptr);
}

struct TFinding {
    std::string where;
    std::string text;
    std::string why;
};

class TextWalk : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        title = Application->Title();
        Application->SetTitle("Vantoro"); // as DeskHost names itself
        for (const char* part : {"ChildForms", "CommonLib", "CustomLib", "Order", "OrderInitialSetup", "Quote",
                                 "Config", "Icons", "Language", "MultiFrame", "MDIBand", "System", "Graphics",
                                 "Resource", "Dialogs", "Update", "Backup", "AutoRun"})
            root.CopyFromBuildRoot(part);
        catalogue = std::make_unique<TChildFormLib>(root.Path() + "ChildForms");
        groups = std::make_unique<TViewsGroup>(root.Path());
        FrameHost().Catalogue = catalogue.get();
        FrameHost().ViewsGroup = groups.get();
        for (int i = 0; i < catalogue->GetLibraryCount(); ++i) {
            const std::string cls = catalogue->GetLibrary(i)->ClassName;
            classNames.insert(cls);
            if (cls.size() > 1)
                classNames.insert(cls.substr(1));
        }
    }

    // Why the text may not be shown, or nothing.
    std::string Fault(const std::string& text) const
    {
        if (text.find("(Code") != std::string::npos)
            return "raw code";
        for (const std::string& name : classNames)
            if (name.size() > 3 && text.find(name) != std::string::npos)
                return "class name " + name;
        // A file pattern of a filter ("*.vqx", "CommandStrip_*.ini") names files, not a word.
        static const QRegularExpression pattern(QStringLiteral("[\\w.]*\\*[\\w.*]*"));
        QString words = QString::fromStdString(text);
        words.remove(pattern);
        static const QRegularExpression word(QStringLiteral("[A-Za-z]+"));
        auto it = word.globalMatch(words);
        while (it.hasNext()) {
            const std::string w = it.next().captured().toStdString();
            if (w.size() > 1 && !AllowedWords().count(w))
                return "Latin word " + w;
        }
        return {};
    }

    void Check(const std::string& where, const QString& shown)
    {
        QString text = shown;
        text.remove(QLatin1Char('&'));
        // Empty texts, and paths (a folder the user is in), are no words of ours; nor the test
        // program's file name, which stands where DeskHost shows the product's name.
        if (text.trimmed().isEmpty() || text.startsWith(QLatin1Char('/')) ||
            text == QCoreApplication::applicationName())
            return;
        const std::string utf8 = text.toStdString();
        const std::string why = Fault(utf8);
        if (!why.empty() && seen.insert(where + "|" + utf8).second)
            findings.push_back({where, utf8, why});
    }

    void WalkMenu(const std::string& where, const QList<QAction*>& actions)
    {
        for (QAction* action : actions) {
            if (action->isSeparator() || !action->isVisible())
                continue;
            Check(where + " menu", action->text());
            if (QMenu* sub = action->menu())
                WalkMenu(where, sub->actions());
        }
    }

    void WalkModel(const std::string& where, QAbstractItemModel* model, bool rows)
    {
        if (!model)
            return;
        for (int c = 0; c < model->columnCount(); ++c)
            Check(where + " heading", model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
        if (rows)
            for (int r = 0; r < std::min(model->rowCount(), 200); ++r)
                Check(where + " item", model->data(model->index(r, 0), Qt::DisplayRole).toString());
    }

    // Every text of a window a user can see: its title, its controls' captions, its lists'
    // headings and fixed items, its menus (its own and its pop-ups).
    void Walk(QWidget* window, const std::string& where)
    {
        if (!window)
            return;
        Check(where + " title", window->windowTitle());
        QList<QWidget*> widgets = window->findChildren<QWidget*>();
        widgets.prepend(window);
        for (QWidget* w : widgets) {
            const bool shown = w == window || w->isVisibleTo(window) || qobject_cast<QMenu*>(w);
            if (!shown)
                continue;
            const std::string at = where + " " + w->objectName().toStdString();
            if (auto* label = qobject_cast<QLabel*>(w))
                Check(at, label->text());
            else if (auto* button = qobject_cast<QAbstractButton*>(w))
                Check(at, button->text());
            if (auto* group = qobject_cast<QGroupBox*>(w))
                Check(at, group->title());
            if (auto* tabs = qobject_cast<QTabBar*>(w))
                for (int i = 0; i < tabs->count(); ++i)
                    Check(at + " tab", tabs->tabText(i));
            if (auto* combo = qobject_cast<QComboBox*>(w))
                for (int i = 0; i < combo->count(); ++i)
                    Check(at + " item", combo->itemText(i));
            if (auto* grid = dynamic_cast<TAdvStringGrid*>(w)) {
                for (int r = 0; r < grid->FixedRows(); ++r)
                    for (int c = 0; c < grid->ColCount(); ++c)
                        Check(at + " heading", QString::fromStdString(grid->Cells(c, r)));
            } else if (auto* list = qobject_cast<QListWidget*>(w)) {
                WalkModel(at, list->model(), true);
            } else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
                auto* table = qobject_cast<QTableView*>(view);
                if (!table || table->horizontalHeader()->isVisible())
                    WalkModel(at, view->model(), qobject_cast<QTreeWidget*>(w) != nullptr);
            }
            if (auto* menu = qobject_cast<QMenu*>(w))
                WalkMenu(at, menu->actions());
            else if (auto* bar = qobject_cast<QMenuBar*>(w))
                WalkMenu(at, bar->actions());
            else if (!w->actions().isEmpty())
                WalkMenu(at, w->actions());
            if (auto* tool = qobject_cast<QToolButton*>(w); tool && tool->menu())
                WalkMenu(at, tool->menu()->actions());
        }
    }

    void WalkBoxes(const plat::test::MessageBoxRecorder& boxes, const std::string& where)
    {
        for (const plat::MessageBoxInfo& box : boxes.Shown()) {
            Check(where + " box title", QString::fromStdString(box.caption));
            Check(where + " box", QString::fromStdString(box.text));
        }
    }

    // Every new top-level window since `before`, walked.
    void WalkNewWindows(const std::set<QWidget*>& before, const std::string& where)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!before.count(w) && w->isVisible()) {
                opened.emplace_back(w);
                Walk(w, where);
            }
    }

    static std::set<QWidget*> TopLevels()
    {
        const QWidgetList list = QApplication::topLevelWidgets();
        return {list.begin(), list.end()};
    }

    // A window that runs modally (a dialog's Execute) is walked and closed from the event loop
    // it runs, so that the walk goes on.
    void CloseModals(QTimer& timer, const std::string* where)
    {
        timer.setInterval(50);
        QObject::connect(&timer, &QTimer::timeout, [this, where] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            Walk(modal, *where + " (modal)");
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else if (auto* form = dynamic_cast<TForm*>(modal))
                form->Close();
            else
                modal->close();
        });
        timer.start();
    }

    std::string Report() const
    {
        std::string text;
        for (const TFinding& f : findings)
            text += f.where + ": \"" + f.text + "\" (" + f.why + ")\n";
        return text;
    }

    void TearDown() override
    {
        FrameTest::TearDown();
        Application->SetTitle(title);
    }

    std::string title;
    std::vector<QPointer<QWidget>> opened; // the windows the walk opened
    std::set<std::string> classNames;
    std::set<std::string> seen;
    std::vector<TFinding> findings;
};

TEST_F(TextWalk, TheRuleFindsLatinWordsRawCodesAndClassNames)
{
    classNames.insert("TFormCateView");
    const struct {
        const char* text;
        bool fault;
    } cases[] = {
        {"委託成交回報", false},
        {"Vantoro - 報價訊息", false},
        {"K線 MACD 5 ms F8", false},
        {"Turbo Boost", true},
        {"下單主機已關閉連線 (Code : 0)", true},
        {"TFormCateView", true},
        {"連線錯誤: No such host", true},
        {"設定檔 (*.vqx)", false},
        {"工具列設定檔 (CommandStrip_*.ini)", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!Fault(c.text).empty(), c.fault) << c.text;
}

TEST_F(TextWalk, EveryWindowOfTheCatalogueAndTheBandSpeaksChinese)
{
    plat::test::MessageBoxRecorder boxes{IDCANCEL};
    TVantoro* frame = OpenFrame("Vantoro", 1280, 960);

    std::string where;
    QTimer modals;
    CloseModals(modals, &where);

    // The catalogue's module windows, as the frame creates them.
    ASSERT_GT(catalogue->GetLibraryCount(), 10);
    for (int i = 0; i < catalogue->GetLibraryCount(); ++i) {
        TLibInfo* entry = catalogue->GetLibrary(i);
        where = entry->ChildName + " (" + entry->FileName + ")";
        TLibFunctions* functions = entry->GetFunctions();
        ASSERT_NE(functions, nullptr) << where;
        const std::set<QWidget*> before = TopLevels();
        QPointer<TForm> window;
        if (functions->ChildCreate)
            window = functions->ChildCreate(frame, 1);
        else if (functions->Execute)
            window = functions->Execute(Application, frame, "", "");
        PinLoadedLibraries();
        plat::test::PumpEvents();
        if (window) {
            window->show();
            plat::test::PumpEvents();
            Walk(window, where);
        }
        WalkNewWindows(before, where);
        WalkBoxes(boxes, where);
        boxes.Clear();
        if (window && functions->ChildDestroy)
            functions->ChildDestroy(window);
        else if (window)
            window->Free();
        PinLoadedLibraries();
        plat::test::PumpEvents();
    }

    // The band's menu: every library it runs, with the entry's own lines.
    TMemIniFile menu(root.Path() + "MDIBand/CommandStrip_Menu.ini");
    TStringList sections;
    menu.ReadSections(&sections);
    for (int i = 0; i < sections.Count(); ++i) {
        TStringList lines;
        menu.ReadSectionValues(sections[i], &lines);
        if (lines.Values("apfn") != "99999")
            continue;
        std::string file = lines.Values("CL_FILE");
        std::replace(file.begin(), file.end(), '\\', '/');
        where = "band " + sections[i] + " (" + file + ")";
        HMODULE library = ::LoadLibrary((root.Path() + file).c_str());
        ASSERT_NE(library, HMODULE(0)) << where;
        auto execute = reinterpret_cast<TExecuteProc>(::GetProcAddress(library, "Execute"));
        ASSERT_NE(execute, nullptr) << where;
        std::string data, launch, product;
        TLaunchRunner::SplitLaunchList(&lines, data, launch, product);
        const std::set<QWidget*> before = TopLevels();
        QPointer<TForm> window = execute(Application, frame, data.c_str(), launch.c_str());
        PinLoadedLibraries();
        plat::test::PumpEvents();
        if (window)
            Walk(window, where);
        WalkNewWindows(before, where);
        WalkBoxes(boxes, where);
        boxes.Clear();
        plat::test::PumpEvents();
    }

    // The host's own: the frame's menus, the main pop-up menus and the speed dialog.
    where = "frame";
    Walk(frame, where);
    {
        auto* speeder = new TFormSpeeder(Application);
        speeder->show();
        plat::test::PumpEvents();
        Walk(speeder, "speed dialog");
        modulewindows::Shot(speeder, "texts-speed-dialog.png");
        speeder->Free();
    }
    EXPECT_TRUE(findings.empty()) << Report();

    // Every window the walk opened goes while its library is still loaded, timers and threads
    // with it.
    modals.stop();
    auto frames = [frame](QWidget* w) { // the frame's own (its band, menus, owned forms) go with it
        if (w->parentWidget())
            return true;
        for (TComponent* c = dynamic_cast<TComponent*>(w); c; c = c->Owner())
            if (c == frame)
                return true;
        return false;
    };
    for (const QPointer<QWidget>& w : opened) {
        if (!w || frames(w))
            continue;
        if (auto* form = dynamic_cast<TForm*>(w.data()))
            form->Free();
        else
            w->deleteLater();
    }
    plat::test::PumpEvents();
}

// The host's own menus: the tray's commands and the tool menu under them.
TEST_F(TextWalk, TheHostsMenusSpeakChinese)
{
    plat::test::MessageBoxRecorder boxes{IDCANCEL};
    {
        hosttest::ControllerScope controller;
        plat::test::PumpEvents();
        Walk(controller.Get(), "host");
        WalkBoxes(boxes, "host");
    }
    Application->SetMainForm(host);
    EXPECT_TRUE(findings.empty()) << Report();
}

// The toolkit's dialogs every window opens (files, fonts, colours): labels and buttons in
// Chinese.
TEST_F(TextWalk, TheToolkitsDialogsSpeakChinese)
{
    for (const bool save : {false, true}) {
        QFileDialog dialog;
        plat::PrepareFileDialog(dialog, save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.show();
        plat::test::PumpEvents();
        Walk(&dialog, save ? "save dialog" : "open dialog");
        modulewindows::Shot(&dialog, save ? "texts-save-dialog.png" : "texts-open-dialog.png");
        for (const auto label : {QFileDialog::LookIn, QFileDialog::FileName, QFileDialog::FileType, QFileDialog::Accept,
                                 QFileDialog::Reject})
            Check("file dialog label", dialog.labelText(label));
        dialog.close();
    }
    {
        QFontDialog fonts;
        fonts.show();
        plat::test::PumpEvents();
        Walk(&fonts, "font dialog");
        fonts.close();
    }
    {
        QColorDialog colours;
        colours.setOption(QColorDialog::DontUseNativeDialog);
        colours.show();
        plat::test::PumpEvents();
        Walk(&colours, "colour dialog");
        colours.close();
    }
    EXPECT_TRUE(findings.empty()) << Report();
}

// The message texts the links raise: the socket errors a connect or a read meets.
TEST_F(TextWalk, TheLinksErrorTextsSpeakChinese)
{
    for (const DWORD code : {WSAECONNREFUSED, WSAHOST_NOT_FOUND, WSAETIMEDOUT, WSAECONNRESET, WSAECONNABORTED,
                             WSAENETUNREACH, WSAEHOSTUNREACH, WSAENOTCONN, WSAESHUTDOWN, WSANO_DATA, DWORD(0)}) {
        const std::string text = SysErrorMessage(code);
        EXPECT_FALSE(text.empty()) << code;
        Check("socket error " + std::to_string(code), QString::fromStdString(text));
    }
    EXPECT_TRUE(findings.empty()) << Report();
}

} // namespace

} // namespace texts_test
