#include "platform/ui/messagebox.h"

#include "platform/core/lasterror.h"
#include "platform/core/messages.h"
#include "platform/ui/form.h"
#include "platform/ui/windowframe.h"

#include <QtCore/QPointer>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <future>
#include <map>
#include <memory>
#include <mutex>

namespace {

struct OpenBox {
    plat::MessageBoxInfo info;
    QPointer<QMessageBox> box; // null while an answerer replies
    int forcedResult = 0; // set by CloseMessageBox
};

std::mutex g_mutex;
std::vector<std::shared_ptr<OpenBox>> g_open;
int g_nextId = 1;
plat::MessageBoxAnswerer g_answerer; // GUI thread only

std::shared_ptr<OpenBox> FindBox(int id)
{
    for (auto& b : g_open)
        if (b->info.id == id)
            return b;
    return nullptr;
}

// Button texts the program set for its language (GUI thread).
std::map<int, std::string> g_buttonTexts;

// Room beside a caption for the window's icon and its close button.
constexpr int CaptionAllowance = 96;

// Button texts as a Traditional Chinese desktop shows them.
const char* DefaultButtonText(int id)
{
    switch (id) {
    case IDOK:
        return "確定";
    case IDCANCEL:
        return "取消";
    case IDABORT:
        return "中止(&A)";
    case IDRETRY:
        return "重試(&R)";
    case IDIGNORE:
        return "略過(&I)";
    case IDYES:
        return "是(&Y)";
    case IDNO:
        return "否(&N)";
    case IDTRYAGAIN:
        return "再試一次(&T)";
    case IDCONTINUE:
        return "繼續(&C)";
    default:
        return "";
    }
}

QString ButtonText(int id)
{
    const auto set = g_buttonTexts.find(id);
    return set != g_buttonTexts.end() ? QString::fromStdString(set->second) : QString::fromUtf8(DefaultButtonText(id));
}

QString PlainText(const std::string& text)
{
    QString s = QString::fromStdString(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

// The window a box stands in front of: a modal dialog open now (the box's owner waits behind it,
// or the box has none), else the owner's dialog the user works in, else its owner's window, else
// the window the user works in. A box made
// the child of that window is kept in front of it by the window manager.
QWidget* FrontParent(QWidget* owner)
{
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible())
        return modal;
    QWidget* active = QApplication::activeWindow();
    if (active && !active->isVisible())
        active = nullptr;
    if (!owner)
        return active;
    // A dialog of the owner's that the user works in stands above the owner: the box goes there.
    QWidget* window = owner->window();
    for (QWidget* w = active; w; w = w->parentWidget())
        if (w->window() == window)
            return active;
    return window;
}

// Whether a window that stays on top is shown (the start-up window, an announcement window): a
// box then stays on top too, or it would open under them.
bool StayOnTopShown(const QWidget* except)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != except && w->isVisible() && (w->windowFlags() & Qt::WindowStaysOnTopHint))
            return true;
    return false;
}

// Raises and activates the box as it shows, and drops every key and short-cut typed to it or to
// its buttons while no part of it is on the screen: a key meant for a window above it must not
// answer a box nobody has seen.
class TBoxGuard : public QObject {
public:
    explicit TBoxGuard(QMessageBox* box) : QObject(box), box_(box) { }

    void Watch()
    {
        box_->installEventFilter(this);
        for (QWidget* child : box_->findChildren<QWidget*>())
            child->installEventFilter(this);
        // A window that stays on top and shows while a box that stays on top is up would come
        // above it (the later one wins among them): the box is raised again.
        if (box_->windowFlags() & Qt::WindowStaysOnTopHint)
            qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            if (watched == box_) {
                box_->raise();
                box_->activateWindow();
            } else if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow() && w != box_ &&
                       (w->windowFlags() & Qt::WindowStaysOnTopHint) && box_->isVisible()) {
                QMetaObject::invokeMethod(
                    box_, [box = box_] { box->raise(); }, Qt::QueuedConnection);
            }
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
            if (Own(watched) && !Seen()) {
                event->accept();
                return true;
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The box or one of its buttons (the application's events pass here too).
    bool Own(QObject* watched) const
    {
        auto* w = qobject_cast<QWidget*>(watched);
        return w && (w == box_ || box_->isAncestorOf(w));
    }
    bool Seen() const
    {
        const QWindow* window = box_->windowHandle();
        return window && window->isExposed();
    }

    QMessageBox* box_;
};

int RunDialog(const std::shared_ptr<OpenBox>& entry)
{
    const UINT flags = entry->info.flags;
    QWidget* owner = plat::WidgetOfHandle(entry->info.owner);
    // A topmost box of no window stands on its own: made the child of whatever window is active,
    // the window manager would keep it in that window's layer, under the windows that stay on top.
    const bool standsAlone = !owner && (flags & (MB_TOPMOST | MB_SYSTEMMODAL));
    QWidget* parent = standsAlone ? nullptr : FrontParent(owner);
    auto* box = new QMessageBox(parent);
    // A box of an owner goes with it, also when it stands in front of another window.
    if (owner && parent != owner->window())
        QObject::connect(owner, &QObject::destroyed, box, [box] { box->done(0); });
    box->setWindowTitle(QString::fromStdString(entry->info.caption));
    box->setTextFormat(Qt::PlainText);
    box->setText(PlainText(entry->info.text));
    switch (flags & MB_ICONMASK) {
    case MB_ICONHAND:
        box->setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box->setIcon(QMessageBox::Question);
        break;
    case MB_ICONEXCLAMATION:
        box->setIcon(QMessageBox::Warning);
        break;
    case MB_ICONASTERISK:
        box->setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    // One role for all keeps the buttons in the Windows order on every style.
    std::map<const QAbstractButton*, int> ids;
    std::map<int, QPushButton*> buttons;
    for (int id : plat::MessageBoxButtons(flags)) {
        QPushButton* b = box->addButton(ButtonText(id), QMessageBox::ActionRole);
        ids[b] = id;
        buttons[id] = b;
    }
    box->setDefaultButton(buttons[plat::MessageBoxDefaultButton(flags)]);
    const int closeResult = plat::MessageBoxCloseResult(flags);
    if (closeResult)
        box->setEscapeButton(buttons[closeResult]);
    // A caption and a close button (only where closing has a result), as a message box has: no
    // minimise or maximise buttons.
    Qt::WindowFlags frame = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (closeResult)
        frame |= Qt::WindowCloseButtonHint;
    if ((flags & (MB_TOPMOST | MB_SYSTEMMODAL)) || StayOnTopShown(box))
        frame |= Qt::WindowStaysOnTopHint;
    // Wide enough for its whole caption: the box sizes itself to its text otherwise, and the
    // window manager would cut the caption short.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        const int captionWidth = box->fontMetrics().horizontalAdvance(box->windowTitle()) + CaptionAllowance;
        grid->addItem(new QSpacerItem(captionWidth, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0,
                      1, grid->columnCount());
    }
    box->setWindowModality(owner && !(flags & (MB_TASKMODAL | MB_SYSTEMMODAL)) ? Qt::WindowModal
                                                                               : Qt::ApplicationModal);
    // After the modality: a box's modality sets its window flags anew (a window-modal box with a
    // parent lost the flags above, staying on top among them).
    box->setWindowFlags(frame);

    {
        std::lock_guard<std::mutex> lock(g_mutex);
        entry->box = box;
    }
    QPointer<QMessageBox> alive(box);
    plat::DropResizeHandle(box);
    (new TBoxGuard(box))->Watch();
    box->exec();

    int result = 0;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        result = entry->forcedResult;
    }
    if (alive) {
        if (!result) {
            auto it = ids.find(box->clickedButton());
            result = it != ids.end() ? it->second : closeResult;
        }
        delete box;
    }
    // Its owner went away with it: as if cancelled.
    if (!result)
        result = closeResult ? closeResult : IDCANCEL;
    return result;
}

int ShowOnGuiThread(HWND owner, const std::string& text, const std::string& caption, UINT flags)
{
    auto entry = std::make_shared<OpenBox>();
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        entry->info = plat::MessageBoxInfo{g_nextId++, owner, text, caption, flags};
        g_open.push_back(entry);
    }
    int result = 0;
    if (g_answerer) {
        const auto answerer = g_answerer; // it may replace itself
        result = answerer(entry->info);
    }
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (entry->forcedResult)
            result = entry->forcedResult;
    }
    if (!result)
        result = RunDialog(entry);
    std::lock_guard<std::mutex> lock(g_mutex);
    std::erase(g_open, entry);
    return result;
}

} // namespace

int MessageBox(HWND owner, const char* text, const char* caption, UINT flags)
{
    if (!qApp) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    const std::string t = text ? text : "";
    const std::string c = caption ? caption : "";
    if (plat::IsGuiThread())
        return ShowOnGuiThread(owner, t, c, flags);
    // A worker's box is shown by the GUI thread; the worker waits for the answer (0 when the
    // GUI goes away without showing it).
    auto answer = std::make_shared<std::promise<int>>();
    auto result = answer->get_future();
    // Qt hands the call over under its own locks, which the sanitizer does not see, and makes the
    // call's copy of what it carries only as it queues it, so no mark made before the queueing
    // covers that copy. The call is queued under a lock of ours instead, which the call takes
    // before it reads anything it carries: once it runs, its queueing (the copy) is done.
    static std::mutex queueing;
    auto show = [answer, owner, t, c, flags] {
        {
            std::lock_guard lock(queueing);
        }
        answer->set_value(ShowOnGuiThread(owner, t, c, flags));
    };
    {
        std::lock_guard lock(queueing);
        QMetaObject::invokeMethod(qApp, std::move(show), Qt::QueuedConnection);
    }
    try {
        return result.get();
    } catch (const std::future_error&) {
        return 0;
    }
}

namespace plat {

void SetMessageBoxButtonText(int id, const std::string& text)
{
    if (text.empty())
        g_buttonTexts.erase(id);
    else
        g_buttonTexts[id] = text;
}

MessageBoxAnswerer SetMessageBoxAnswerer(MessageBoxAnswerer answerer)
{
    auto previous = std::move(g_answerer);
    g_answerer = std::move(answerer);
    return previous;
}

std::vector<MessageBoxInfo> OpenMessageBoxes()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    std::vector<MessageBoxInfo> list;
    list.reserve(g_open.size());
    for (const auto& b : g_open)
        list.push_back(b->info);
    return list;
}

namespace {

// Ends the dialog of a box that has one; on the GUI thread at once, else queued to it.
void EndDialog(const std::shared_ptr<OpenBox>& entry)
{
    auto end = [entry] {
        if (QMessageBox* box = entry->box.data())
            box->done(0);
    };
    if (IsGuiThread())
        end();
    else if (qApp)
        QMetaObject::invokeMethod(qApp, end, Qt::QueuedConnection);
}

} // namespace

bool CloseMessageBox(int id, int result)
{
    std::shared_ptr<OpenBox> entry;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        entry = FindBox(id);
        if (!entry || entry->forcedResult)
            return false;
        entry->forcedResult = result;
    }
    EndDialog(entry);
    return true;
}

int CloseMessageBoxes(HWND owner, int result)
{
    std::vector<std::shared_ptr<OpenBox>> hit;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        for (auto& b : g_open)
            if ((owner == 0 || b->info.owner == owner) && !b->forcedResult) {
                b->forcedResult = result;
                hit.push_back(b);
            }
    }
    // Newest first, so nested boxes unwind in order.
    for (auto it = hit.rbegin(); it != hit.rend(); ++it)
        EndDialog(*it);
    return static_cast<int>(hit.size());
}

bool RaiseMessageBox(int id)
{
    std::shared_ptr<OpenBox> entry;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        entry = FindBox(id);
    }
    if (!entry)
        return false;
    auto raise = [entry] {
        if (QMessageBox* box = entry->box.data()) {
            box->raise();
            box->activateWindow();
        }
    };
    if (IsGuiThread())
        raise();
    else if (qApp)
        QMetaObject::invokeMethod(qApp, raise, Qt::QueuedConnection);
    return true;
}

std::vector<int> MessageBoxButtons(UINT flags)
{
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case MB_RETRYCANCEL:
        return {IDRETRY, IDCANCEL};
    case MB_CANCELTRYCONTINUE:
        return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
    default:
        return {IDOK};
    }
}

int MessageBoxDefaultButton(UINT flags)
{
    const auto buttons = MessageBoxButtons(flags);
    const std::size_t index = (flags & MB_DEFMASK) >> 8;
    return index < buttons.size() ? buttons[index] : buttons.front();
}

int MessageBoxCloseResult(UINT flags)
{
    const auto buttons = MessageBoxButtons(flags);
    for (int id : buttons)
        if (id == IDCANCEL)
            return IDCANCEL;
    return buttons.size() == 1 ? buttons.front() : 0;
}

} // namespace plat
