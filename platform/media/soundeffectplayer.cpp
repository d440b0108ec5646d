/*
 * Keeps one control for all sounds: the first Play makes it, later ones stop it if needed and open
 * the next file on it.
 */
#include "platform/media/soundeffectplayer.h"

TSoundEffectPlayer::TSoundEffectPlayer(HWND parent, TOutputFactory factory)
    : parent_(parent), factory_(std::move(factory))
{
}

TSoundEffectPlayer::~TSoundEffectPlayer()
{
    Stop();
}

void TSoundEffectPlayer::Play(const std::string& fileName)
{
    fileName_ = fileName;
    if (control_ && control_->Playing()) {
        control_->Stop();
        control_->Close();
    } else if (!control_) {
        if (factory_)
            control_ = factory_();
        // Nothing is kept, so the next Play asks the factory again.
        if (!control_)
            return;
        TSoundOutput* control = control_.get();
        // Captures the control, not the player: the control owns this callback, so the pointer
        // lasts as long as it does.
        control_->OnFinished = [control](bool completed) {
            if (completed)
                control->Close();
        };
    }
    // A file the device cannot open plays nothing; report sounds are a courtesy, never an error.
    if (control_->Open(fileName_))
        control_->Start();
}

void TSoundEffectPlayer::Stop()
{
    if (control_ && control_->Playing()) {
        control_->Stop();
        control_->Close();
    }
}
