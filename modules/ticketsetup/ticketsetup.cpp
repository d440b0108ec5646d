// TicketSetup's exports: the plug-in entry points over the order settings dialog, and the two
// that the order windows call to open it at a tab and to let it go.
#include "modules/ticketsetup/currentdialog.h"
#include "modules/ticketsetup/ordercfgsetup.h"
#include "modules/ticketsetup/setuppages.h"

#include "common/base/launchparams.h"
#include "common/forms/moduleframeexports.h"
#include "platform/core/stringlist.h"
#include "platform/core/sysutils.h"

namespace {

// The shared dialog, made when missing. One that another window has taken in as its page (the
// settings window embeds it) is that window's now: the next caller gets a dialog of its own
// rather than one sitting inside someone else's window.
TOrderCfgSetup* SharedDialog(TComponent* owner)
{
    if (TOrderCfgSetup* current = ticketsetup::CurrentDialog(); current && !current->isWindow())
        ticketsetup::SetCurrentDialog(nullptr);
    if (!ticketsetup::CurrentDialog())
        ticketsetup::SetCurrentDialog(CreateForm<TOrderCfgSetup>(owner));
    return ticketsetup::CurrentDialog();
}

// A child window is always a new dialog, never the shared one; the dialog keeps nothing in the
// host's view files.
struct TTicketSetupFrame {
    // CL_NEWWINDOW=1 makes a dialog of its own; otherwise the shared one, made when missing. The
    // dialog is returned, not shown, unless the menu item's data names a tab code (TabCode=n): the
    // host shows nothing a library returns, so a menu item opens the dialog as OrderSetupExec does.
    static TForm* Execute(TComponent* owner, void*, const char* data, const char* params)
    {
        TStringList list;
        SplitParams(params, &list);
        TOrderCfgSetup* dialog = nullptr;
        if (GetNewWindowParam(&list, 0) == 1) {
            dialog = CreateForm<TOrderCfgSetup>(owner);
        } else {
            dialog = SharedDialog(owner);
        }
        TStringList items;
        SplitParams(data, &items);
        if (items.IndexOfName("TabCode") >= 0) {
            dialog->ShowAtTab(StrToIntDef(items.Values("TabCode"), -1), 0);
            dialog->Show();
        }
        return dialog;
    }
};

// The shared dialog is the current one (currentdialog.h); this pointer is never set.
TOrderCfgSetup* g_noSharedDialog = nullptr;

} // namespace

VN_MODULE_FRAME_ENTRIES(TOrderCfgSetup, g_noSharedDialog, TTicketSetupFrame);

VN_MODULE_API void SetupParam(TForm*)
{
    VnModuleAttach();
}
static_assert(std::is_same_v<decltype(&::SetupParam), ::TSetupParamProc>);

// Shows the shared dialog at the page the tab code selects; the caller's Tag picks the report
// grid of the font page.
VN_MODULE_API void OrderSetupExec(BYTE mode, TComponent* owner, TComponent* caller)
{
    VnModuleAttach();
    TOrderCfgSetup* dialog = SharedDialog(owner);
    dialog->ShowAtTab(static_cast<signed char>(mode), caller ? caller->Tag() : 0);
    dialog->Show();
    if (static_cast<signed char>(mode) == ticketsetup::TabReportFonts)
        dialog->ShowFontsForCaller();
}

VN_MODULE_API void ReleaseOrderSetup(TForm* form)
{
    VnModuleAttach();
    ticketsetup::ReleaseDialog(form);
}

// The dialog OrderSetupExec reuses, for the tests to compare; null when there is none.
VN_MODULE_API TForm* CurrentOrderSetup()
{
    return ticketsetup::CurrentDialog();
}
