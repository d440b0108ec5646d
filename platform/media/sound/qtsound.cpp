// The platform's sound through Qt Multimedia, in a module of its own beside the media library,
// which opens it for the first sound: Qt Multimedia brings Qt Network, the audio server's client
// and its codecs, which cost a start milliseconds and megabytes that nothing before the log-in
// needs. Qt's sound effect on the default audio output: the report sounds are short WAV files,
// which it plays without a media pipeline.
#include "platform/media/soundeffectplayer.h"

#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtMultimedia/QSoundEffect>

namespace {

class TQtSoundOutput final : public TSoundOutput {
public:
    TQtSoundOutput()
    {
        QObject::connect(&effect_, &QSoundEffect::playingChanged, [this] {
            if (!effect_.isPlaying() && started_) {
                started_ = false;
                if (OnFinished)
                    OnFinished(true);
            }
        });
        QObject::connect(&effect_, &QSoundEffect::statusChanged, [this] {
            if (effect_.status() == QSoundEffect::Error && started_) {
                started_ = false;
                if (OnFinished)
                    OnFinished(false);
            }
        });
    }

    bool Open(const std::string& fileName) override
    {
        const QString path = QString::fromStdString(fileName);
        if (!QFileInfo(path).isFile())
            return false;
        effect_.setSource(QUrl::fromLocalFile(path));
        return effect_.status() != QSoundEffect::Error;
    }
    void Start() override
    {
        started_ = true;
        effect_.play();
    }
    bool Playing() const override { return effect_.isPlaying(); }
    void Stop() override { effect_.stop(); }
    void Close() override
    {
        started_ = false;
        effect_.setSource(QUrl());
    }

private:
    QSoundEffect effect_;
    bool started_ = false;
};
} // namespace

// A new control, the caller's to delete; called on the application's thread.
extern "C" __attribute__((visibility("default"))) TSoundOutput* vantoro_make_sound_output()
{
    return new TQtSoundOutput;
}
