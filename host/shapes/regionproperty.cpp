/*
 * Runs the region editor modally on a script and writes the text back only when the dialog ends
 * with mrOk. The names it offers are those of the TExternalRegion components owned by the same
 * form.
 */
#include "host/shapes/regionproperty.h"

#include "host/shapes/externalregion.h"
#include "host/shapes/regioncomp.h"
#include "host/shapes/rgneditdlg.h"

#include "platform/ui/application.h"

#include <vector>

bool EditRegionProperty(TComponent* component, const std::string& propertyName, std::string& value)
{
    auto* dialog = new TRgnEditDlg(Application);
    dialog->SetCaption(component ? component->Name() + "." + propertyName : propertyName);
    std::vector<std::string> names;
    if (auto* region = dynamic_cast<TRegionComp*>(component); region && region->Owner()) {
        TComponent* form = region->Owner();
        for (int i = 0; i < form->ComponentCount(); ++i)
            if (auto* shape = dynamic_cast<TExternalRegion*>(form->Components(i)))
                names.push_back(shape->Name());
    }
    // The dialog gets the address of this local vector, so names has to live until the dialog is
    // freed.
    dialog->SetNames(&names);
    bool confirmed = false;
    try {
        dialog->SetRgnString(value);
        if (dialog->ShowModal() == mrOk) {
            value = dialog->GetRgnString();
            confirmed = true;
        }
    } catch (...) {
        dialog->Free();
        throw;
    }
    dialog->Free();
    return confirmed;
}
