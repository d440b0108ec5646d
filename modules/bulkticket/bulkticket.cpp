// BulkTicket's exports: the module frame over the batch window, the settings dialog, and the four
// entry points another window embeds a batch window with.
#include "common/forms/moduleframeexports.h"
#include "modules/bulkticket/batchsetup.h"
#include "modules/bulkticket/bulkticketform.h"

#include "common/bindings/vantoroplatform.h"
#include "platform/core/streams.h"
#include "platform/ui/application.h"

#include <QtGui/QGuiApplication>

VN_MODULE_FRAME(TBulkTicketForm, BulkTicketForm);

namespace {

// Gives null for a null form or one of another class, which the exports below turn into 0, false
// or no action.
TBulkTicketForm* BatchWindow(TForm* form)
{
    return dynamic_cast<TBulkTicketForm*>(form);
}

} // namespace

VN_MODULE_API std::int32_t SetupParam(TForm* form)
{
    moduleframe::Attach();
    if (!BatchWindow(form))
        return 0;
    // The stream is shared by the whole module, so the last settings are emptied before the dialog
    // gets it.
    BulkTicketParams().Clear();
    TBatchSetup dialog(moduleframe::ModuleApplication());
    return dialog.Execute(&BulkTicketParams());
}

VN_MODULE_API TForm* BulkTicketStartup(TApplication* application, TComponent* owner, TWinControl* parent)
{
    moduleframe::Attach();
    // A null application leaves the module's present one in place.
    if (application)
        moduleframe::SetModuleApplication(application);
    auto* form = new TBulkTicketForm(owner, 2);
    if (parent)
        form->setParent(reinterpret_cast<QWidget*>(parent), Qt::Widget);
    // With no BookKeep passed, the form makes and owns one. Later InitForm calls return at once.
    form->InitForm(nullptr, false);
    form->show();
    return form;
}

VN_MODULE_API bool ClearBulkTicketForm(TForm* form)
{
    moduleframe::Attach();
    TBulkTicketForm* batch = BatchWindow(form);
    if (!batch)
        return false;
    // True also when a running send makes the form put the clearing off.
    batch->SaveAndClear();
    return true;
}

VN_MODULE_API void SendKeyToBulkTicketForm(TForm* form, std::uint16_t key)
{
    moduleframe::Attach();
    // The Ctrl state is asked from the system at the time of the call, since the key code does not
    // carry it.
    if (TBulkTicketForm* batch = BatchWindow(form))
        batch->SendKey(key, (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) != 0);
}

VN_MODULE_API bool InvalidateBulkTicketForm(TForm* form)
{
    moduleframe::Attach();
    TBulkTicketForm* batch = BatchWindow(form);
    if (!batch)
        return false;
    batch->ApplyColours();
    return true;
}
