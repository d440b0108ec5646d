// Test library for the loader: starts Qt single-shot timers and posts calls whose function
// objects are this library's code, as a module's window does.
#include <QtCore/QObject>
#include <QtCore/QTimer>

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

PROBE_EXPORT void singleshot_start(QObject* context, int ms, int* fired)
{
    QTimer::singleShot(ms, context, [fired] { ++*fired; });
}

// The calls Qt 6 posts as events: a zero-time shot with and without a context and a queued call,
// each adding one to *ran; the chained one posts one more from inside its run.
PROBE_EXPORT void singleshot_post(QObject* context, int* ran)
{
    QTimer::singleShot(0, context, [ran] { ++*ran; });
    QMetaObject::invokeMethod(
        context, [ran] { ++*ran; }, Qt::QueuedConnection);
    QTimer::singleShot(0, [ran] { ++*ran; });
}

PROBE_EXPORT void singleshot_chain(QObject* context, int* ran)
{
    QTimer::singleShot(0, context, [context, ran] {
        ++*ran;
        QMetaObject::invokeMethod(
            context, [ran] { ++*ran; }, Qt::QueuedConnection);
    });
}
