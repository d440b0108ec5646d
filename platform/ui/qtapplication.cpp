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

} // namespace

// The shared GL context a web view needs is made by the web library when its first page opens,
// not asked for here: made as the application starts it loads the GL driver into every run.
QtApplication::QtApplication(int& argc, char** argv) : QApplication(argc, argv)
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
