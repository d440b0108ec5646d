// Stand-in for a TicketSetup build without the dialog's entry point.
#include "common/bindings/bindingmacros.h"

VN_MODULE_API int TicketSetupVersion()
{
    return 1;
}
