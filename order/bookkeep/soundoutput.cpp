// The library's media control: Qt Multimedia's player on the default audio output when the
// build has Qt Multimedia, else a control that plays nothing.
#include "order/bookkeep/soundeffectplayer.h"

#ifdef VANTORO_HAVE_QT_MULTIMEDIA
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtMultimedia/QAudioOutput>
#include <QtMultimedia/QMediaPlayer>
#endif

namespace {

#ifdef VANTORO_HAVE_QT_MULTIMEDIA
class TQtSoundOutput final : public TSoundOutput {
public:
    TQtSoundOutput()
    {
        player_.setAudioOutput(&audio_);
        QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, [this](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::EndOfMedia && OnFinished)
                OnFinished(true);
        });
        QObject::connect(&player_, &QMediaPlayer::errorOccurred, [this](QMediaPlayer::Error, const QString&) {
            player_.stop();
            if (OnFinished)
                OnFinished(false);
        });
    }

    bool Open(const std::string& fileName) override
    {
        const QString path = QString::fromStdString(fileName);
        if (!QFileInfo(path).isFile())
            return false;
        player_.setSource(QUrl::fromLocalFile(path));
        return player_.error() == QMediaPlayer::NoError;
    }
    void Start() override { player_.play(); }
    bool Playing() const override { return player_.playbackState() == QMediaPlayer::PlayingState; }
    void Stop() override { player_.stop(); }
    void Close() override { player_.setSource(QUrl()); }

private:
    QAudioOutput audio_;
    QMediaPlayer player_;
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
