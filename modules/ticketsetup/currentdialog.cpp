#include "modules/ticketsetup/currentdialog.h"

#include "modules/ticketsetup/ordercfgsetup.h"

namespace ticketsetup {

namespace {
TOrderCfgSetup* Current = nullptr;
} // namespace

TOrderCfgSetup* CurrentDialog()
{
    return Current;
}

void SetCurrentDialog(TOrderCfgSetup* dialog)
{
    Current = dialog;
}

void ReleaseDialog(const TForm* form)
{
    if (form && form == Current)
        Current = nullptr;
}

} // namespace ticketsetup
