#include "host/controller/startwork.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>
#include <QtGui/QFontDatabase>
#include <QtGui/QImageReader>

#include <algorithm>

namespace {

TStartWork* g_current = nullptr;

// A worker's last act: its join, posted to the main thread. A post that outlives its start work
// finds no current one (or another, whose workers it joins only once they have ended).
void PostJoin(std::atomic<bool>& ended)
{
    ended = true;
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app,
            [] {
                if (TStartWork* work = TStartWork::Current())
                    work->JoinEnded();
            },
            Qt::QueuedConnection);
}

} // namespace

TStartWork::TStartWork(std::string icon, std::string logo, std::function<void(std::stop_token)> last)
    : FIconPath(std::move(icon)),
      FLogoPath(std::move(logo)),
      FIcon(FIconPromise.get_future()),
      FLogo(FLogoPromise.get_future()),
      FLast(std::move(last))
{
    FFonts = std::jthread([this] {
        (void)QFontDatabase::families();
        PostJoin(FFontsEnded);
    });
    FWorker = std::jthread([this](std::stop_token stop) {
        FIconPromise.set_value(ReadAll(FIconPath));
        FLogoPromise.set_value(ReadOne(FLogoPath));
        if (FLast) {
            std::unique_lock lock(FLastMutex);
            const bool asked = FLastAsked.wait(lock, stop, [this] { return FLastStarted; });
            lock.unlock();
            if (asked && !stop.stop_requested())
                FLast(stop);
        }
        PostJoin(FWorkerEnded);
    });
    g_current = this;
}

TStartWork::~TStartWork()
{
    Finish();
    if (g_current == this)
        g_current = nullptr;
}

void TStartWork::StartLast()
{
    {
        std::lock_guard lock(FLastMutex);
        FLastStarted = true;
    }
    FLastAsked.notify_all();
}

void TStartWork::Finish()
{
    // An exit() called from a worker itself finishes the other one only.
    const auto self = std::this_thread::get_id();
    FWorker.request_stop();
    if (FWorker.joinable() && FWorker.get_id() != self)
        FWorker.join();
    if (FFonts.joinable() && FFonts.get_id() != self)
        FFonts.join();
}

void TStartWork::JoinEnded()
{
    if (FWorkerEnded && FWorker.joinable())
        FWorker.join();
    if (FFontsEnded && FFonts.joinable())
        FFonts.join();
}

TStartWork* TStartWork::Current()
{
    return g_current;
}

std::vector<QImage> TStartWork::IconImages(const std::string& path)
{
    if (path == FIconPath && FIcon.valid())
        return FIcon.get();
    return ReadAll(path);
}

QImage TStartWork::Logo(const std::string& path)
{
    if (path == FLogoPath && FLogo.valid())
        return FLogo.get();
    return ReadOne(path);
}

std::vector<QImage> TStartWork::ReadAll(const std::string& path)
{
    std::vector<QImage> images;
    if (path.empty())
        return images;
    // As an icon made from the file keeps them: every image, and of an icon file's images of one
    // size the one of the most colours its file held.
    QImageReader reader(QString::fromStdString(path));
    const auto depth = [](const QImage& image) {
        bool ok = false;
        const int held = image.text(QStringLiteral("_q_icoOrigDepth")).toInt(&ok);
        return ok ? held : image.depth();
    };
    const bool icon = reader.format() == "ico";
    QImage image;
    for (bool more = true; more && reader.read(&image);) {
        more = reader.jumpToNextImage();
        auto same = icon ? std::find_if(images.begin(), images.end(),
                                        [&](const QImage& held) { return held.size() == image.size(); })
                         : images.end();
        if (same == images.end())
            images.push_back(image);
        else if (depth(image) > depth(*same))
            *same = image;
    }
    return images;
}

QImage TStartWork::ReadOne(const std::string& path)
{
    if (path.empty())
        return {};
    QImageReader reader(QString::fromStdString(path));
    return reader.read();
}
