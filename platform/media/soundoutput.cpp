// The platform's media control: Qt Multimedia's sound effect, from the module beside this library
// (libvplatform_sound.so, opened for the first sound), else a control that plays nothing. A
// machine without an audio device, a module or a readable file gets silence, never an error.
#include "platform/media/soundeffectplayer.h"

#include "platform/core/library.h"

#include <dlfcn.h>

#include <cstdio>

namespace {

class TSilentSoundOutput final : public TSoundOutput {
public:
    bool Open(const std::string&) override { return false; }
    void Start() override { }
    bool Playing() const override { return false; }
    void Stop() override { }
    void Close() override { }
};

using SoundFactory = TSoundOutput* (*)();

// Null when the module is not there or will not load (said once on stderr).
SoundFactory QtSound()
{
    static const SoundFactory make = []() -> SoundFactory {
        const std::string path =
            plat::FileBesideModuleOf(reinterpret_cast<const void*>(&QtSound), "libvplatform_sound.so");
        if (path.empty())
            return nullptr;
        // Kept loaded: Qt's audio objects it made live to the end of the process.
        void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (!module) {
            const char* why = ::dlerror();
            std::fprintf(stderr, "sound: Qt Multimedia did not load: %s\n", why ? why : path.c_str());
            return nullptr;
        }
        return reinterpret_cast<SoundFactory>(::dlsym(module, "vantoro_make_sound_output"));
    }();
    return make;
}

} // namespace

std::unique_ptr<TSoundOutput> MakeSoundOutput()
{
    if (const SoundFactory make = QtSound())
        if (TSoundOutput* control = make())
            return std::unique_ptr<TSoundOutput>(control);
    return std::make_unique<TSilentSoundOutput>();
}
