// The component form of the worker thread (platform/core/workthread.h): TWorkThread owns one
// THandleThread and republishes its events with itself as sender, so forms can own it as a
// component.
#pragma once

#include "platform/core/workthread.h"
#include "platform/ui/component.h"

#include <memory>
#include <string>

class TWorkThread : public TComponent {
public:
    using TNotifyEvent = THandleThread::TNotifyEvent;

    static constexpr const char* VersionText = "20060711";
    static constexpr const char* PalettePage = "Drovak";

    explicit TWorkThread(TComponent* owner = nullptr);
    ~TWorkThread() override;

    // Creates the worker on the first call, then starts it (THandleThread::Start).
    bool Start(DWORD timeoutMs = THandleThread::DefaultStartTimeoutMs);
    // Nothing when no worker exists.
    void StopBy(TStopThreadMethod method);

    const std::string& Version() const { return version_; }
    // Writing the version has no effect.
    void SetVersion(const std::string&) { }

    // The worker, null before the first Start.
    THandleThread* Worker() const { return worker_.get(); }

    // Called on the worker thread with the component as sender.
    TNotifyEvent OnExecute;
    TNotifyEvent OnBegin;
    TNotifyEvent OnEnd;

private:
    std::string version_ = VersionText;
    std::unique_ptr<THandleThread> worker_;
};
