#include "platform/ui/qtapplication.h"

#include "platform/ui/application.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/form.h"

#include <stdexcept>

namespace plat {

namespace {

// The form a receiver belongs to, else the application.
TComponent* SenderOf(QObject* receiver)
{
    if (auto* widget = qobject_cast<QWidget*>(receiver))
        for (QWidget* w = widget; w; w = w->parentWidget())
            if (auto* form = dynamic_cast<TForm*>(w))
                return form;
    return Application;
}

// A web view that a module opens later needs the shared GL contexts, which can only be asked for
// before the application object exists.
int& BeforeApplication(int& argc)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return argc;
}

} // namespace

QtApplication::QtApplication(int& argc, char** argv) : QApplication(BeforeApplication(argc), argv)
{
    InstallToolkitTexts();
}

bool QtApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        Application->HandleException(SenderOf(receiver), error);
    } catch (...) {
        Application->HandleException(SenderOf(receiver), std::runtime_error("unknown exception"));
    }
    return false;
}

} // namespace plat
