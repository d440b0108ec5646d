// The start's two pictures, the program's icon and the start-up window's logo, decoded from
// their files on a worker while the main thread binds the links: each is waited for where it is
// first needed. Images (unlike pixmaps) may be made on any thread.
#pragma once

#include <QtGui/QImage>

#include <future>
#include <string>
#include <thread>
#include <vector>

class TStartImages {
public:
    TStartImages(std::string icon, std::string logo);
    ~TStartImages();
    TStartImages(const TStartImages&) = delete;
    TStartImages& operator=(const TStartImages&) = delete;

    // The decoding images of the running start; null outside their lifetime.
    static TStartImages* Current();

    // Every image of the file at path (an icon file holds several sizes); none when it cannot
    // be read. The path decoded beside the start is waited for, any other read here.
    std::vector<QImage> IconImages(const std::string& path);
    // The picture of the file at path, null when it cannot be read; likewise.
    QImage Logo(const std::string& path);

    static std::vector<QImage> ReadAll(const std::string& path);
    static QImage ReadOne(const std::string& path);

private:
    std::string FIconPath;
    std::string FLogoPath;
    std::promise<std::vector<QImage>> FIconPromise;
    std::promise<QImage> FLogoPromise;
    std::future<std::vector<QImage>> FIcon;
    std::future<QImage> FLogo;
    std::jthread FWorker;
};
