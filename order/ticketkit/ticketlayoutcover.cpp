#include "order/ticketkit/ticketlayoutcover.h"

#include "common/bindings/orderconfiginterface.h"

namespace {
constexpr const char* kSection = "WindowPosition";
} // namespace

TTicketLayoutCover::TTicketLayoutCover(std::int32_t setType) : FConfig(std::make_unique<TOrderConfigInterface>())
{
    FConfig->GetIniFileListPtr(setType, &FConfigSet);
    FConfig->GetIniFileListPtr(3, &FLayoutSet);
}

TTicketLayoutCover::~TTicketLayoutCover() = default;

bool TTicketLayoutCover::HasEntrustmentPosition() const
{
    // Without the repository there is no set to read: no saved position.
    if (!FConfigSet)
        return false;
    return FConfig->GetIntValue(kSection, "EntrustmentX", NoPosition, FConfigSet) != NoPosition;
}

std::int32_t TTicketLayoutCover::GetEntrustmentX() const
{
    return FConfig->GetIntValue(kSection, "EntrustmentX", 0, FConfigSet);
}

std::int32_t TTicketLayoutCover::GetEntrustmentY() const
{
    return FConfig->GetIntValue(kSection, "EntrustmentY", 0, FConfigSet);
}

void TTicketLayoutCover::SetEntrustmentPosition(std::int32_t x, std::int32_t y)
{
    if (!FConfigSet || !ticketprefs::SetKeyValueC)
        return;
    ticketprefs::SetKeyValueC(kSection, "EntrustmentX", x, FConfigSet);
    ticketprefs::SetKeyValueC(kSection, "EntrustmentY", y, FConfigSet);
    // Written to OrdConfig.ini when a report pop-up closes or BookKeep is unloaded.
    FConfig->SetValueChanged(true);
}
