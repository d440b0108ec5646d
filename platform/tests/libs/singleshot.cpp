// Test library for the loader: starts a Qt single-shot timer whose function object is this
// library's code, as a module's window does.
#include <QtCore/QObject>
#include <QtCore/QTimer>

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

PROBE_EXPORT void singleshot_start(QObject* context, int ms, int* fired)
{
    QTimer::singleShot(ms, context, [fired] { ++*fired; });
}
