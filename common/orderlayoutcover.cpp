/*
 * Fetches two configuration sets on construction and reads the order form's [Property] switches
 * from the first, each false by default.
 */
#include "common/orderlayoutcover.h"

#include "common/orderconfiginterface.h"

COrderLayoutCover::COrderLayoutCover(std::int32_t setType) : FConfig(std::make_unique<TOrderConfigInterface>())
{
    FConfig->GetIniFileListPtr(setType, &FConfigSet);
    FConfig->GetIniFileListPtr(3, &FLayoutSet);
}

// Defined here, where TOrderConfigInterface is complete, as unique_ptr needs that to delete it.
COrderLayoutCover::~COrderLayoutCover() = default;

bool COrderLayoutCover::GetBatchOptionMode() const
{
    return FConfig->GetBoolValue("Property", "BatchOptionMode", false, FConfigSet);
}

bool COrderLayoutCover::GetBatchCancelTrust() const
{
    return FConfig->GetBoolValue("Property", "BatchCancelTrust", false, FConfigSet);
}
