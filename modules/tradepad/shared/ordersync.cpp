#include "modules/tradepad/shared/ordersync.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/contracts/linkmessages.h"
#include "platform/core/messages.h"
#include "platform/ui/form.h"

#include <QtWidgets/QWidget>

namespace ordersync {

namespace {

constexpr UINT kAccountNotice = 1031;

} // namespace

bool SendToContainer(QWidget* form, std::int32_t id, tagSyncOrderData& data)
{
    TSyncItem item{};
    if (!bookkeep::AddSyncData || !bookkeep::AddSyncData(&item, id, sizeof data, &data))
        return false;
    QWidget* parent = form ? form->parentWidget() : nullptr;
    const HWND window = parent ? plat::HandleOfWidget(parent) : HWND(0);
    if (window)
        ::SendMessage(window, VNTR_SYNCLINK, 0, reinterpret_cast<LPARAM>(&item));
    return true;
}

void PostAccountNotice(std::intptr_t account)
{
    const HWND window = bookkeep::GetHandle ? bookkeep::GetHandle() : HWND(0);
    if (window)
        ::PostMessage(window, kAccountNotice, static_cast<WPARAM>(account), 0);
}

} // namespace ordersync
