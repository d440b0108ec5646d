// The order forms' window-sync records on their way to the container that embeds a form, and the
// account notice to the order data store's window.
#pragma once

#include <cstdint>

class QWidget;
struct tagSyncOrderData;

namespace ordersync {

// Hands data to the window that is form's parent as the order data store's link item, with a
// synchronous VNTR_SYNCLINK: the container handles it before this returns (the record lives on
// the caller's stack). False when the order data store keeps no item for it.
bool SendToContainer(QWidget* form, std::int32_t id, tagSyncOrderData& data);

// Posts the account notice (1031, wParam the account) to the order data store's window.
void PostAccountNotice(std::intptr_t account);

} // namespace ordersync
