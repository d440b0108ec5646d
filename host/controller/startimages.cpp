#include "host/controller/startimages.h"

#include <QtGui/QImageReader>

#include <algorithm>

namespace {

TStartImages* g_current = nullptr;

} // namespace

TStartImages::TStartImages(std::string icon, std::string logo)
    : FIconPath(std::move(icon)), FLogoPath(std::move(logo)), FIcon(FIconPromise.get_future()),
      FLogo(FLogoPromise.get_future())
{
    FWorker = std::jthread([this] {
        FIconPromise.set_value(ReadAll(FIconPath));
        FLogoPromise.set_value(ReadOne(FLogoPath));
    });
    g_current = this;
}

TStartImages::~TStartImages()
{
    if (g_current == this)
        g_current = nullptr;
}

TStartImages* TStartImages::Current()
{
    return g_current;
}

std::vector<QImage> TStartImages::IconImages(const std::string& path)
{
    if (path == FIconPath && FIcon.valid())
        return FIcon.get();
    return ReadAll(path);
}

QImage TStartImages::Logo(const std::string& path)
{
    if (path == FLogoPath && FLogo.valid())
        return FLogo.get();
    return ReadOne(path);
}

std::vector<QImage> TStartImages::ReadAll(const std::string& path)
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

QImage TStartImages::ReadOne(const std::string& path)
{
    if (path.empty())
        return {};
    QImageReader reader(QString::fromStdString(path));
    return reader.read();
}
