// TSoundEffectPlayer: plays short sounds (the order data store's report sounds, the message
// centre's notice sound) in the background, one at a time, through a small output interface (Qt
// Multimedia in the platform's media part, a recorder in tests). A file that is missing or that
// no device or codec can play plays nothing and raises nothing. A part of its own, so that only
// what plays sound links Qt Multimedia.
#pragma once

#include "platform/core/export.h"
#include "platform/core/wintypes.h"

#include <functional>
#include <memory>
#include <string>

// One media control: opens a file, plays it without waiting and tells when it ended.
class PLAT_API TSoundOutput {
public:
    virtual ~TSoundOutput() = default;
    // False when the file cannot be opened for playing.
    virtual bool Open(const std::string& fileName) = 0;
    virtual void Start() = 0;
    virtual bool Playing() const = 0;
    virtual void Stop() = 0;
    virtual void Close() = 0;
    // Set by the player: told once a playback ended, true when it ran to its end.
    std::function<void(bool completed)> OnFinished;
};

// The control the platform plays through: Qt Multimedia when the build has it, else a control
// that opens nothing.
PLAT_API std::unique_ptr<TSoundOutput> MakeSoundOutput();

class PLAT_API TSoundEffectPlayer {
public:
    using TOutputFactory = std::function<std::unique_ptr<TSoundOutput>()>;

    explicit TSoundEffectPlayer(HWND parent, TOutputFactory factory = &MakeSoundOutput);
    ~TSoundEffectPlayer();
    TSoundEffectPlayer(const TSoundEffectPlayer&) = delete;
    TSoundEffectPlayer& operator=(const TSoundEffectPlayer&) = delete;

    // Stops a sound still playing and plays the file with the same control; returns at once.
    void Play(const std::string& fileName);
    void Stop();

    HWND Parent() const { return parent_; }
    const std::string& FileName() const { return fileName_; }
    // The control, made at the first Play.
    TSoundOutput* Control() const { return control_.get(); }
    // Controls are made by this factory from the next Play on that needs a new one.
    void SetOutputFactory(TOutputFactory factory) { factory_ = std::move(factory); }

private:
    HWND parent_;
    std::string fileName_;
    TOutputFactory factory_;
    std::unique_ptr<TSoundOutput> control_;
};
