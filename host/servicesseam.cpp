// The controller's message interface: the full service interface (service messages, notices,
// launch runner) over the controller.
#include "host/messageinterface.h"

std::unique_ptr<THostMessageInterface> CreateHostMessageInterface(TFormController& controller)
{
    return CreateServiceMessageInterface(controller);
}
