/*
 * Keeps the list free of dangling pointers: Add hooks the form's destroyed signal, whose handler
 * calls Remove.
 */
#include "modules/typeface/fontforms.h"

#include "modules/typeface/mfontform.h"

#include <QtCore/QObject>

#include <algorithm>
#include <vector>

namespace typefaceforms {

namespace {

std::vector<TForm*>& FontFormList()
{
    static std::vector<TForm*> list;
    return list;
}

} // namespace

void Add(TForm* form)
{
    if (!form)
        return;
    FontFormList().push_back(form);
    ForgetWhenGone(form, nullptr);
}

void Remove(TForm* form)
{
    if (!form)
        return;
    auto& list = FontFormList();
    const auto at = std::find(list.begin(), list.end(), form);
    if (at != list.end())
        list.erase(at);
}

int Count()
{
    return static_cast<int>(FontFormList().size());
}

bool Alive(const TForm* form)
{
    // Addresses are compared before the cast, because a dynamic_cast on a freed form would be
    // undefined.
    for (TForm* live : plat::LiveForms())
        if (live == form)
            return dynamic_cast<const TMFontForm*>(form) != nullptr;
    return false;
}

void ForgetWhenGone(TForm* form, TForm** slot)
{
    // slot is read when form dies, so the variable it points to must still exist then.
    QObject::connect(form, &QObject::destroyed, [form, slot] {
        Remove(form);
        if (slot && *slot == form)
            *slot = nullptr;
    });
}

} // namespace typefaceforms
