// The frames list of the host. Until the frames subsystem provides its own (it replaces this
// function), the host runs without frames: the start completes as soon as the frames would
// have been opened.
#include "host/hostframes.h"

std::unique_ptr<THostFrames> CreateHostFrames(TFormController& controller)
{
    return std::make_unique<THostFrames>(controller);
}
