// What the start does beside its main thread while that thread binds the links and builds the
// first windows, on two workers. One fills Qt's font database (fontconfig's configuration, then
// every installed face: a good part of the way to the first window, which needs it soonest; a
// window that needs a font first waits on the database's own lock). The other decodes the
// program's icon and the start-up window's logo from their files (images, unlike pixmaps, may be
// made on any thread; each is waited for where it is first needed), then, once the start asks
// for it (StartLast: its first window is up), runs the caller's own last step, which is asked to
// stop when the start work is finished early (a start that ends before it never runs it).
//
// Each worker is joined on the main thread as soon as it has ended (it posts that join) and
// the rest by Finish: the program's ends that skip the close (exit() from the window system's
// plug-in, _exit after a second signal) find no ended worker left unjoined, and an exit() that
// comes while one still runs calls Finish before the process's own objects go.
#pragma once

#include <QtGui/QImage>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <future>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

class TStartWork {
public:
    TStartWork(std::string icon, std::string logo, std::function<void(std::stop_token)> last = {});
    ~TStartWork();
    TStartWork(const TStartWork&) = delete;
    TStartWork& operator=(const TStartWork&) = delete;

    // The start work of the running start; null outside its lifetime.
    static TStartWork* Current();
    // Lets the worker go on to the last step (work that would only hold up the first window).
    void StartLast();
    // Asks the last step to stop and waits for the worker.
    void Finish();
    // Joins the workers that have ended (on the main thread).
    void JoinEnded();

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
    std::function<void(std::stop_token)> FLast;
    std::mutex FLastMutex;
    std::condition_variable_any FLastAsked;
    bool FLastStarted = false;
    std::atomic<bool> FFontsEnded{false};
    std::atomic<bool> FWorkerEnded{false};
    std::jthread FFonts;
    std::jthread FWorker;
};
