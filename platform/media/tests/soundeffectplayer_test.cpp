// The report sound player: one control, a second sound stops the first, nothing raised for a
// file that cannot be played.
#include "platform/media/soundeffectplayer.h"

#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <link.h>

#include <cstddef>

#include <memory>
#include <string>
#include <vector>

namespace soundeffectplayer_test {

namespace {

// Records what the player asks of its control; files named "bad" cannot be opened.
struct TRecordingOutput final : TSoundOutput {
    explicit TRecordingOutput(std::vector<std::string>* log) : log_(log) { }
    bool Open(const std::string& fileName) override
    {
        log_->push_back("open " + fileName);
        return fileName != "bad";
    }
    void Start() override
    {
        log_->push_back("start");
        playing = true;
    }
    bool Playing() const override { return playing; }
    void Stop() override
    {
        log_->push_back("stop");
        playing = false;
    }
    void Close() override { log_->push_back("close"); }
    bool playing = false;

private:
    std::vector<std::string>* log_;
};

} // namespace

// Qt Multimedia (and Qt Network and the audio stack it brings) loads with the first control the
// player makes, from the module beside the media library, and not with the library.
TEST(SoundEffectPlayer, QtMultimediaLoadsWithTheFirstSound)
{
    // Looked for by file name among the loaded objects: a module has no soname to be asked for by,
    // and a search by name follows the caller's run path, which a sanitizer's own dlopen lacks.
    const auto loaded = [](const char* name) {
        struct Look {
            const char* name;
            bool found = false;
        } look{name};
        dl_iterate_phdr(
            [](dl_phdr_info* info, std::size_t, void* data) {
                auto* l = static_cast<Look*>(data);
                const std::string path = info->dlpi_name ? info->dlpi_name : "";
                l->found = l->found || path.substr(path.rfind('/') + 1) == l->name;
                return 0;
            },
            &look);
        return look.found;
    };
    ASSERT_FALSE(loaded("libQt6Multimedia.so.6")) << "linked: a window that may play a sound would load it at start";
    TSoundEffectPlayer player(0);
    plat::test::TempAppRoot root;
    std::string wav("RIFF\x2c\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x80\x3e\0\0\x02\0\x10\0data\x08\0\0\0",
                    44);
    wav.append(8, '\0');
    player.Play(root.Write("first.wav", wav));
    ASSERT_NE(player.Control(), nullptr);
    EXPECT_TRUE(loaded("libvplatform_sound.so"));
    EXPECT_TRUE(loaded("libQt6Multimedia.so.6"));
    player.Stop();
}

TEST(SoundEffectPlayer, SecondSoundStopsTheFirstOnTheSameControl)
{
    std::vector<std::string> log;
    int made = 0;
    TSoundEffectPlayer player(HWND(7), [&] {
        ++made;
        return std::make_unique<TRecordingOutput>(&log);
    });
    EXPECT_EQ(player.Control(), nullptr);
    player.Play("one.wav");
    TSoundOutput* first = player.Control();
    player.Play("two.wav");
    EXPECT_EQ(player.Control(), first);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(player.FileName(), "two.wav");
    EXPECT_EQ(log, (std::vector<std::string>{"open one.wav", "start", "stop", "close", "open two.wav", "start"}));

    // The end of a playback closes the device; a failed one leaves it.
    log.clear();
    static_cast<TRecordingOutput*>(first)->playing = false;
    first->OnFinished(true);
    first->OnFinished(false);
    EXPECT_EQ(log, std::vector<std::string>{"close"});

    // A file the control cannot open plays nothing.
    log.clear();
    player.Play("bad");
    EXPECT_EQ(log, std::vector<std::string>{"open bad"});
    EXPECT_FALSE(first->Playing());
}

TEST(SoundEffectPlayer, MissingFileAndNoControlPlayNothing)
{
    // The library's own control with a file that does not exist.
    TSoundEffectPlayer player(0);
    EXPECT_NO_THROW(player.Play("/nonexistent/report.wav"));
    ASSERT_NE(player.Control(), nullptr);
    EXPECT_FALSE(player.Control()->Playing());
    EXPECT_NO_THROW(player.Stop());

    // A real sound on a machine that may have no audio device: played or silent, never an error.
    plat::test::TempAppRoot root;
    std::string wav("RIFF\x2c\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x80\x3e\0\0\x02\0\x10\0data\x08\0\0\0",
                    44);
    wav.append(8, '\0');
    EXPECT_NO_THROW(player.Play(root.Write("ok.wav", wav)));
    EXPECT_NO_THROW(player.Stop());

    // A factory that makes no control (no device) leaves the player silent.
    TSoundEffectPlayer silent(0, [] { return std::unique_ptr<TSoundOutput>(); });
    EXPECT_NO_THROW(silent.Play("x.wav"));
    EXPECT_EQ(silent.Control(), nullptr);
}

} // namespace soundeffectplayer_test
