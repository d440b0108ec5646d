// ChangeRequest: the 88-byte change or delete request of an order that BrokerLink's
// RecoverOrder and BatchRecoverOrder take.
#pragma once

#include <cstddef>
#include <cstdint>

namespace records {

// ChangeRequest: the 88-byte change or delete request that RecoverOrder and BatchRecoverOrder
// take. An empty text keeps the order's own value where the order road says so.
struct ChangeRequest {
    char FunctionCode; // 0: 'C' change, 'D' delete
    char Price[19]; // 1
    std::int32_t CancelQty; // 20
    std::int32_t OrderQty; // 24
    std::int32_t SecondQty; // 28
    char OrderKind[4]; // 32
    char ChangeFlag; // 36: 'Y' price change, 'S' the change kind sent as tag 225 "Y", 'N' none
    char TimeInForce[8]; // 37
    char PriceType[8]; // 45
    char StopPrice[16]; // 53
    char ChasePrice[16]; // 69
    char Tag255; // 85
    std::int16_t Tag7; // 86
};
static_assert(sizeof(ChangeRequest) == 88);
static_assert(offsetof(ChangeRequest, Price) == 1);
static_assert(offsetof(ChangeRequest, CancelQty) == 20);
static_assert(offsetof(ChangeRequest, OrderQty) == 24);
static_assert(offsetof(ChangeRequest, SecondQty) == 28);
static_assert(offsetof(ChangeRequest, OrderKind) == 32);
static_assert(offsetof(ChangeRequest, ChangeFlag) == 36);
static_assert(offsetof(ChangeRequest, TimeInForce) == 37);
static_assert(offsetof(ChangeRequest, PriceType) == 45);
static_assert(offsetof(ChangeRequest, StopPrice) == 53);
static_assert(offsetof(ChangeRequest, ChasePrice) == 69);
static_assert(offsetof(ChangeRequest, Tag255) == 85);
static_assert(offsetof(ChangeRequest, Tag7) == 86);

} // namespace records
