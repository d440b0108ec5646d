#include "platform/ui/form.h"

#include "platform/core/messages.h"
#include "platform/ui/application.h"
#include "platform/ui/vkeys.h"
#include "platform/ui/windowframe.h"
#include "platform/ui/wincontrol.h"

#include <QtCore/QEventLoop>
#include <QtCore/QPointer>
#include <QtGui/QCloseEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace {

std::mutex g_formsMutex;
std::unordered_map<HWND, TForm*>& Forms()
{
    static std::unordered_map<HWND, TForm*> forms;
    return forms;
}

// The copy of a key event that FormKeyFilter hands on to the control after the form has seen
// it; the forms it passes through on its way up do not run their handlers again.
const QEvent* g_redelivered = nullptr;

TForm* NearestForm(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (auto* form = dynamic_cast<TForm*>(p))
            return form;
        // A window of its own (a message box, a dialog) is not part of the form below it.
        if (p->isWindow())
            return nullptr;
    }
    return nullptr;
}

} // namespace

// Gives a form its short cuts and key preview before the focused control sees the key, as the
// class library does: the form's handlers run first, then (unless they swallowed the key) a
// copy goes to the control by the usual route.
class FormKeyFilter : public QObject {
public:
    static void Install()
    {
        static FormKeyFilter* filter = nullptr;
        if (!filter && qApp) {
            filter = new FormKeyFilter;
            filter->setParent(qApp);
            qApp->installEventFilter(filter);
        }
    }

protected:
    bool eventFilter(QObject* obj, QEvent* e) override
    {
        // The receiver first: the events posted to objects from other threads (the message
        // layer's wake-ups) are not looked into here before their receiver takes them over.
        if (!obj->isWidgetType())
            return false;
        const auto type = e->type();
        if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || e == g_redelivered)
            return false;
        auto* w = static_cast<QWidget*>(obj);
        if (dynamic_cast<TForm*>(w))
            return false; // the form's own key events
        TForm* form = w->parentWidget() ? NearestForm(w->parentWidget()) : nullptr;
        if (!form)
            return false;
        auto* key = static_cast<QKeyEvent*>(e);
        QPointer<TForm> alive(form);
        QPointer<QObject> target(obj);
        const bool swallowed = type == QEvent::KeyPress ? form->HandleKeyPress(key, true)
                                                        : (form->keyPreview_ && form->HandleKeyRelease(key));
        if (swallowed || !alive || !target) {
            e->accept();
            return true;
        }
        std::unique_ptr<QEvent> copy(e->clone());
        const QEvent* saved = g_redelivered;
        g_redelivered = copy.get();
        QCoreApplication::sendEvent(obj, copy.get());
        g_redelivered = saved;
        // The copy went up the parents already; the original must not go up again.
        e->accept();
        return true;
    }
};

TForm::TForm(TComponent* owner, QWidget* parent)
    : QWidget(parent, parent ? Qt::Widget : Qt::Window), TComponent(owner), parent_(parent)
{
    handle_ = plat::CreateMessageTarget(
        [this](HWND, UINT msg, WPARAM wParam, LPARAM lParam) { return Dispatch(msg, wParam, lParam); });
    {
        std::lock_guard<std::mutex> lock(g_formsMutex);
        Forms()[handle_] = this;
    }
    FormKeyFilter::Install();
}

TForm::~TForm()
{
    // Reached without Free/Release (plain delete, a Qt parent): OnDestroy still runs, though the
    // derived form is gone by now.
    RunBeforeDestruction();
    destroying_ = true;
    if (modalLoop_)
        modalLoop_->exit();
    {
        std::lock_guard<std::mutex> lock(g_formsMutex);
        Forms().erase(handle_);
    }
    if (handle_)
        DestroyWindow(handle_);
    if (Application->MainForm() == this)
        Application->SetMainForm(nullptr);
}

void TForm::SetParent(QWidget* parent)
{
    if (parent == parent_ && parentWidget() == parent)
        return;
    const bool wasVisible = Visible();
    parent_ = parent;
    QWidget::setParent(parent, parent ? Qt::Widget : Qt::Window);
    if (wasVisible)
        QWidget::show();
}

std::string TForm::Caption() const
{
    return windowTitle().toStdString();
}
void TForm::SetCaption(const std::string& caption)
{
    setWindowTitle(QString::fromStdString(caption));
}

void TForm::SetName(const std::string& name)
{
    TComponent::SetName(name);
    setObjectName(QString::fromStdString(name));
}

int TForm::Left() const
{
    return x();
}
int TForm::Top() const
{
    return y();
}
int TForm::Width() const
{
    return width();
}
int TForm::Height() const
{
    return height();
}
void TForm::SetLeft(int left)
{
    move(left, y());
}
void TForm::SetTop(int top)
{
    move(x(), top);
}
void TForm::SetWidth(int width)
{
    SetBounds(x(), y(), width, height());
}
void TForm::SetHeight(int height)
{
    SetBounds(x(), y(), width(), height);
}

// The aligned children follow at once: a form not shown yet gets its resize event only when it
// shows, and code reads their places before that.
void TForm::SetBounds(int left, int top, int width, int height)
{
    move(left, top);
    resize(width, height);
    plat::AlignChildren(this);
    if (plat::AlignOf(this) != alNone && plat::AlignOf(this) != alCustom)
        plat::AlignChildren(parentWidget());
}

TRect TForm::BoundsRect() const
{
    return Bounds(x(), y(), width(), height());
}

bool TForm::Visible() const
{
    return parentWidget() ? isVisibleTo(parentWidget()) : isVisible();
}

void TForm::SetVisible(bool visible)
{
    if (visible)
        Show();
    else
        Hide();
}

void TForm::Show()
{
    AfterConstruction();
    DoShow();
}

void TForm::DoShow()
{
    QWidget::show();
    if (isWindow()) {
        raise();
        activateWindow();
        // Hidden and shown again before the window system has reported the focus anywhere else,
        // the form is still the focus window, so activateWindow asks for nothing, while its
        // widgets lost their active window as it hid: the first click would only activate it.
        if (QGuiApplication::focusWindow() && QGuiApplication::focusWindow() == windowHandle() &&
            QApplication::activeWindow() != this)
            QApplication::setActiveWindow(this);
    }
}

void TForm::Hide()
{
    QWidget::hide();
}

void TForm::Close()
{
    if (closing_)
        return;
    if (modal_) {
        SetModalResult(mrCancel);
        return;
    }
    closing_ = true;
    TCloseAction action = caNone;
    if (CloseQuery()) {
        action = formStyle_ == fsMDIChild ? caMinimize : caHide;
        DoClose(action);
    }
    closing_ = false;
    if (action == caNone)
        return;
    if (Application->MainForm() == this) {
        Application->Terminate();
        return;
    }
    switch (action) {
    case caHide:
        Hide();
        break;
    case caMinimize:
        showMinimized();
        break;
    case caFree:
        Release();
        break;
    case caNone:
        break;
    }
}

void TForm::Release()
{
    QWidget::hide();
    deleteLater();
}

void TForm::SetModalResult(TModalResult result)
{
    modalResult_ = result;
    if (result != mrNone && modalLoop_)
        modalLoop_->exit();
}

TModalResult TForm::ShowModal()
{
    if (modal_)
        return mrCancel;
    AfterConstruction();
    QPointer<TForm> self(this);
    modal_ = true;
    modalResult_ = mrNone;
    if (isVisible())
        QWidget::hide();
    setWindowModality(Qt::ApplicationModal);
    Show();
    // A window this form blocks that gets the focus while it is shown (the window system hands
    // it to the owner as the form hides, and may say so only after it shows again) gives it back.
    // Only windows that were up before the form: one the form opens itself (a price table beside
    // a dialog) keeps the focus it was given.
    QList<QPointer<QWindow>> blocked;
    for (QWindow* w : QGuiApplication::topLevelWindows())
        if (w->isVisible() && w != windowHandle())
            blocked.append(w);
    const QMetaObject::Connection focusBack =
        QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this, blocked](QWindow* focus) {
            QWindow* own = windowHandle();
            if (!focus || !own || focus == own || QGuiApplication::modalWindow() != own || !isVisible())
                return;
            if (!blocked.contains(QPointer<QWindow>(focus)))
                return;
            if (focus->type() == Qt::Popup || focus->type() == Qt::ToolTip)
                return;
            for (QWindow* w = focus; w; w = w->transientParent())
                if (w == own)
                    return;
            own->requestActivate();
        });

    QEventLoop loop;
    modalLoop_ = &loop;
    TCloseAction action = caHide;
    for (;;) {
        while (modalResult_ == mrNone && !Application->Terminated()) {
            loop.exec();
            if (!self)
                return mrCancel; // freed while it was shown
        }
        if (modalResult_ == mrNone)
            modalResult_ = mrCancel; // the application is ending
        // Closing the modal form still asks OnCloseQuery and OnClose; caNone keeps it open.
        action = caHide;
        if (!CloseQuery())
            action = caNone;
        else
            DoClose(action);
        if (!self)
            return mrCancel;
        if (action != caNone || Application->Terminated())
            break;
        modalResult_ = mrNone;
    }
    QObject::disconnect(focusBack);
    modalLoop_ = nullptr;
    const TModalResult result = modalResult_;
    modal_ = false;
    QWidget::hide();
    setWindowModality(Qt::NonModal);
    if (action == caFree)
        Release();
    return result;
}

void TForm::SetFormStyle(TFormStyle style)
{
    if (style == formStyle_)
        return;
    formStyle_ = style;
    if (isWindow()) {
        const bool wasVisible = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, style == fsStayOnTop);
        if (wasVisible)
            QWidget::show();
    }
}

void TForm::SetKeyPreview(bool on)
{
    keyPreview_ = on;
}

LRESULT TForm::Perform(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return Dispatch(msg, wParam, lParam);
}

int TForm::HookWindowProc(MessageHook hook)
{
    const int id = nextHookId_++;
    hooks_.emplace_back(id, std::move(hook));
    return id;
}

void TForm::UnhookWindowProc(int id)
{
    for (auto it = hooks_.begin(); it != hooks_.end(); ++it)
        if (it->first == id) {
            hooks_.erase(it);
            return;
        }
}

LRESULT TForm::CallNextHook(int id, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (destroying_)
        return 0;
    if (!hooks_.empty()) {
        // Ids grow with each hook, so the older hooks are those with smaller ids, even when
        // the caller has been unhooked meanwhile.
        const auto hooks = hooks_;
        for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) {
            if (it->first >= id)
                continue;
            LRESULT result = 0;
            if (it->second(msg, wParam, lParam, result))
                return result;
        }
    }
    return WndProc(msg, wParam, lParam);
}

void TForm::AfterConstruction()
{
    if (created_)
        return;
    created_ = true;
    DoCreate();
}

void TForm::DoCreate()
{
    if (OnCreate)
        OnCreate();
}

void TForm::BeforeDestruction()
{
    if (OnDestroy)
        OnDestroy();
}

LRESULT TForm::Dispatch(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (destroying_)
        return 0;
    if (!hooks_.empty()) {
        // A hook may unhook itself while it runs.
        const auto hooks = hooks_;
        for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) {
            LRESULT result = 0;
            if (it->second(msg, wParam, lParam, result))
                return result;
        }
    }
    return WndProc(msg, wParam, lParam);
}

LRESULT TForm::WndProc(UINT msg, WPARAM, LPARAM)
{
    if (msg == WM_CLOSE)
        Close();
    return 0;
}

bool TForm::CloseQuery()
{
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(canClose);
    return canClose;
}

void TForm::DoClose(TCloseAction& action)
{
    if (OnClose)
        OnClose(action);
}

bool TForm::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::DeferredDelete:
        RunBeforeDestruction();
        break;
    case QEvent::WindowActivate:
        if (OnActivate)
            OnActivate();
        break;
    case QEvent::WindowDeactivate:
        if (OnDeactivate)
            OnDeactivate();
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

void TForm::closeEvent(QCloseEvent* e)
{
    // The form decides itself whether closing hides, frees or does nothing.
    e->ignore();
    if (!closing_)
        Close();
}

void TForm::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!e->spontaneous() && isWindow())
        plat::DropResizeHandle(this);
    if (!e->spontaneous() && OnShow)
        OnShow();
}

void TForm::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    if (!e->spontaneous() && OnHide)
        OnHide();
}

void TForm::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Docked children follow before OnResize, which may place the rest against them.
    plat::AlignChildren(this);
    if (OnResize)
        OnResize();
}

bool TForm::HandleKeyPress(QKeyEvent* e, bool preview)
{
    const WORD vk = plat::VirtualKeyFromEvent(*e);
    const TShiftState shift = plat::ShiftStateFromQt(static_cast<unsigned>(e->modifiers()));
    QPointer<TForm> self(this);
    if (vk && OnShortCut) {
        bool handled = false;
        OnShortCut(vk, shift, handled);
        if (handled || !self)
            return true;
    }
    if (preview && !keyPreview_)
        return false;
    if (vk && OnKeyDown) {
        WORD key = vk;
        OnKeyDown(key, shift);
        if (key == 0 || !self)
            return true;
    }
    const QString text = e->text();
    if (OnKeyPress && text.size() == 1 && text[0].unicode() < 0x80) {
        char c = static_cast<char>(text[0].unicode());
        OnKeyPress(c);
        if (c == 0 || !self)
            return true;
    }
    return false;
}

bool TForm::HandleKeyRelease(QKeyEvent* e)
{
    const WORD vk = plat::VirtualKeyFromEvent(*e);
    if (!vk || !OnKeyUp)
        return false;
    WORD key = vk;
    OnKeyUp(key, plat::ShiftStateFromQt(static_cast<unsigned>(e->modifiers())));
    return key == 0;
}

void TForm::keyPressEvent(QKeyEvent* e)
{
    // A control's key that came up unhandled was seen by the form already.
    if (e != g_redelivered && HandleKeyPress(e, false)) {
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TForm::keyReleaseEvent(QKeyEvent* e)
{
    if (e != g_redelivered && HandleKeyRelease(e)) {
        e->accept();
        return;
    }
    QWidget::keyReleaseEvent(e);
}

namespace plat {

TForm* FindForm(HWND handle)
{
    std::lock_guard<std::mutex> lock(g_formsMutex);
    auto it = Forms().find(handle);
    return it == Forms().end() ? nullptr : it->second;
}

QWidget* WidgetOfHandle(HWND handle)
{
    if (!handle)
        return nullptr;
    if (TForm* form = FindForm(handle))
        return form;
    if (IsGuiThread() && handle == Application->Handle())
        return Application->MainForm();
    return nullptr;
}

std::vector<TForm*> LiveForms()
{
    std::vector<std::pair<HWND, TForm*>> byHandle;
    {
        std::lock_guard<std::mutex> lock(g_formsMutex);
        byHandle.assign(Forms().begin(), Forms().end());
    }
    // Handles are handed out in increasing order and never reused.
    std::sort(byHandle.begin(), byHandle.end());
    std::vector<TForm*> forms;
    forms.reserve(byHandle.size());
    for (const auto& [handle, form] : byHandle)
        forms.push_back(form);
    return forms;
}

HWND HandleOfWidget(const QWidget* widget)
{
    for (const QWidget* p = widget; p; p = p->parentWidget())
        if (auto* form = dynamic_cast<const TForm*>(p))
            return form->Handle();
    return 0;
}

void ReleaseFocusWithin(QWidget* leaving)
{
    if (!leaving)
        return;
    QWidget* window = leaving->window();
    if (window == leaving)
        return;
    QWidget* focused = window->focusWidget();
    if (focused && (focused == leaving || leaving->isAncestorOf(focused)))
        focused->clearFocus();
}

} // namespace plat
