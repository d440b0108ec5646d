// The frames list of the host.
#include "host/frameslist.h"

std::unique_ptr<THostFrames> CreateHostFrames(TFormController& controller)
{
    return std::make_unique<TFramesList>(controller);
}
