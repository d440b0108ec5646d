#include "mdichild/mdichild.h"

#include "platform/ui/application.h"

#include <QtCore/QEvent>
#include <QtGui/QFont>
#include <QtGui/QWindowStateChangeEvent>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

namespace {

constexpr const char* MDIClientName = "MDIClient";

// Sets a flag for the length of a scope.
class TFlagScope {
public:
    explicit TFlagScope(bool& flag) : flag_(flag), saved_(flag) { flag_ = true; }
    ~TFlagScope() { flag_ = saved_; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& flag_;
    bool saved_;
};

} // namespace

TMDIChild::TMDIChild(TComponent* owner) : TForm(owner)
{
    // The class's own empty form; derived forms put their own content over it.
    SetName("MDIChild");
    SetCaption("MDIChild");
    resize(320, 240);
    QFont face(QStringLiteral("MS Sans Serif"));
    face.setPixelSize(11);
    setFont(face);
}

TMDIChild::TMDIChild(TComponent* owner, TFormStyle style) : TMDIChild(owner)
{
    SetFormStyle(style);
}

TMDIChild::~TMDIChild()
{
    // Freed without Free (a plain delete, or Qt deleting its children): the form's own
    // teardown still runs, though a derived form is gone by now.
    RunBeforeDestruction();
    if (MDISubWindow()) {
        TFlagScope placing(FPlacing);
        LeaveSubWindow();
    }
}

QMdiArea* TMDIChild::MDIClientOf(TComponent* owner)
{
    auto* frame = dynamic_cast<TForm*>(owner);
    if (!frame || frame->FormStyle() != fsMDIForm)
        return nullptr;
    if (auto* named = frame->findChild<QMdiArea*>(QString::fromLatin1(MDIClientName)))
        return named;
    return frame->findChild<QMdiArea*>();
}

QMdiArea* TMDIChild::MDIClient() const
{
    return FMDIClient.data();
}

QMdiSubWindow* TMDIChild::MDISubWindow() const
{
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

void TMDIChild::HandleNeeded()
{
    if (FHandleAllocated)
        return;
    TFlagScope placing(FPlacing);
    TCreateParams params;
    CreateParams(params);
    FHandleAllocated = true;
    CreateWindowHandle(params);
}

void TMDIChild::DestroyHandle()
{
    if (!FHandleAllocated)
        return;
    TFlagScope placing(FPlacing);
    DestroyWindowHandle();
    FHandleAllocated = false;
}

void TMDIChild::RecreateWnd()
{
    if (!FHandleAllocated)
        return;
    const bool wasVisible = Visible();
    DestroyHandle();
    HandleNeeded();
    if (wasVisible)
        setVisible(true);
}

void TMDIChild::SetFormStyle(TFormStyle style)
{
    const TFormStyle old = FormStyle();
    TForm::SetFormStyle(style);
    if (style == old)
        return;
    if (FHandleAllocated) {
        if (style == fsMDIChild || old == fsMDIChild)
            RecreateWnd();
    } else if (style == fsMDIChild) {
        HandleNeeded();
    }
}

void TMDIChild::Loaded()
{
    if (FLoaded)
        return;
    FLoaded = true;
    if (OnResourceLoaded)
        OnResourceLoaded(this);
}

void TMDIChild::CreateParams(TCreateParams& params)
{
    params.Caption = Caption();
    params.X = Left();
    params.Y = Top();
    params.ClassStyle |= CS_GLOBALCLASS;
    params.Width = Width();
    params.Height = Height();
}

void TMDIChild::CreateWindowHandle(const TCreateParams& params)
{
    FMDIClient = nullptr;
    if (FormStyle() == fsMDIChild)
        FMDIClient = MDIClientOf(Owner());
    if (FMDIClient) {
        PlaceInClient(FMDIClient, params);
        FCreatedMDIChild = true;
    } else {
        CreateStandardWindow(params);
    }
    FPreviousHandle = FCurrentHandle;
    FCurrentHandle = Handle();
    if (FCreated && OnHandleChanged)
        OnHandleChanged(this, FPreviousHandle, FCurrentHandle);
}

void TMDIChild::DestroyWindowHandle()
{
    if (OnBeforeDestroyHandle)
        OnBeforeDestroyHandle(this);
    if (FCreatedMDIChild && FMDIClient) {
        LeaveSubWindow();
        FCreatedMDIChild = false;
    } else {
        DestroyStandardWindow();
    }
    FMDIClient = nullptr;
}

void TMDIChild::DoCreate()
{
    if (!FLoaded)
        Loaded();
    TForm::DoCreate();
    FCreated = true;
    if (OnHandleChanged && FCurrentHandle)
        OnHandleChanged(this, FPreviousHandle, FCurrentHandle);
}

void TMDIChild::DoShow()
{
    HandleNeeded();
    TForm::DoShow();
    if (QMdiSubWindow* sub = MDISubWindow(); sub && sub->mdiArea())
        sub->mdiArea()->setActiveSubWindow(sub);
}

void TMDIChild::DoDestroy()
{
    if (OnHandleChanged)
        OnHandleChanged(this, FCurrentHandle, 0);
    TForm::BeforeDestruction();
}

void TMDIChild::BeforeDestruction()
{
    DoDestroy();
    DestroyHandle();
}

void TMDIChild::setVisible(bool visible)
{
    if (visible && !FPlacing) {
        AfterConstruction();
        HandleNeeded();
    }
    TForm::setVisible(visible);
    if (QMdiSubWindow* sub = MDISubWindow(); sub && !FPlacing)
        sub->setVisible(visible);
}

void TMDIChild::changeEvent(QEvent* event)
{
    TForm::changeEvent(event);
    // Minimising or maximising an MDI child acts on the subwindow that frames it. A change the
    // subwindow itself imposes on the form (an override) is its own state already: handing it
    // back would loop, since a subwindow that cannot be seen yet (its frame is being rebuilt)
    // drops its state and imposes it again on every show.
    if (event->type() != QEvent::WindowStateChange || static_cast<QWindowStateChangeEvent*>(event)->isOverride())
        return;
    QMdiSubWindow* sub = MDISubWindow();
    if (!sub)
        return;
    if ((windowState() & Qt::WindowMinimized) && !sub->isMinimized())
        sub->showMinimized();
    else if ((windowState() & Qt::WindowMaximized) && !sub->isMaximized())
        sub->showMaximized();
}

void TMDIChild::CreateStandardWindow(const TCreateParams& params)
{
    if (FormStyle() == fsMDIChild) {
        TForm* main = Application->MainForm();
        if (main && main != this) {
            if (QMdiArea* client = MDIClientOf(main)) {
                PlaceInClient(client, params);
                return;
            }
        }
    }
    // A form given a parent stays embedded there; any other becomes a window of its own.
    if (!Parent() && !isWindow())
        QWidget::setParent(nullptr, Qt::Window);
}

void TMDIChild::DestroyStandardWindow()
{
    if (MDISubWindow())
        LeaveSubWindow();
    else if (isWindow())
        TForm::setVisible(false);
}

void TMDIChild::PlaceInClient(QMdiArea* client, const TCreateParams& params)
{
    QMdiSubWindow* sub = client->addSubWindow(this);
    sub->setWindowTitle(QString::fromStdString(params.Caption));
    // The form keeps its own size; the subwindow adds its frame and title bar around it.
    const QMargins frame = sub->contentsMargins();
    sub->resize(params.Width + frame.left() + frame.right(), params.Height + frame.top() + frame.bottom());
}

void TMDIChild::LeaveSubWindow()
{
    QMdiSubWindow* sub = MDISubWindow();
    if (!sub)
        return;
    QMdiArea* area = sub->mdiArea();
    plat::ReleaseFocusWithin(this);
    QWidget::setParent(nullptr, Qt::Window);
    if (area)
        area->removeSubWindow(sub);
    delete sub;
}
