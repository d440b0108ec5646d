// The message interface of the host. The host's full interface (service messages, notices,
// launch runner) replaces this function with its own class derived from THostMessageInterface.
#include "host/hostmessages.h"

std::unique_ptr<THostMessageInterface> CreateHostMessageInterface(TFormController& controller)
{
    return std::make_unique<THostMessageInterface>(controller);
}
