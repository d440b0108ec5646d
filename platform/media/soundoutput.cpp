// The platform's media control: Qt Multimedia's sound effect on the default audio output when the
// build has Qt Multimedia, else a control that plays nothing. The report sounds are short WAV
// files, which the sound effect plays without a media pipeline; a machine without an audio
// device or with an unreadable file gets silence, never an error.
#include "platform/media/soundeffectplayer.h"

#ifdef VANTORO_HAVE_QT_MULTIMEDIA
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtMultimedia/QSoundEffect>
#endif

namespace {

#ifdef VANTORO_HAVE_QT_MULTIMEDIA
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
#else
class TSilentSoundOutput final : public TSoundOutput {
public:
    bool Open(const std::string&) override { return false; }
    void Start() override { }
    bool Playing() const override { return false; }
    void Stop() override { }
    void Close() override { }
};
#endif

} // namespace

std::unique_ptr<TSoundOutput> MakeSoundOutput()
{
#ifdef VANTORO_HAVE_QT_MULTIMEDIA
    return std::make_unique<TQtSoundOutput>();
#else
    return std::make_unique<TSilentSoundOutput>();
#endif
}
