/*
 * Keeps an ordered list of window pointers that it does not own, so a window must be removed
 * before it is destroyed, or its pointer stays behind in the list.
 */
#include "modules/wholeticket/containerregistry.h"

#include <algorithm>

void TContainerRegistry::Input(TForm* form)
{
    if (form && std::find(forms_.begin(), forms_.end(), form) == forms_.end())
        forms_.push_back(form);
}

void TContainerRegistry::Remove(TForm* form)
{
    forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
}

void TContainerRegistry::Activate(TForm* form)
{
    if (!form)
        return;
    Remove(form);
    forms_.insert(forms_.begin(), form);
}

TContainerRegistry& WholeTicketRegistry()
{
    static TContainerRegistry registry;
    return registry;
}
