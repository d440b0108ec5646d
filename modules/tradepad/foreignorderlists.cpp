// The order form's follow-up of a foreign futures contract chosen in the shared tab's contract box.
#include "modules/tradepad/foreignorderlists.h"
#include "modules/tradepad/orderformsync.h"

#include "common/forms/synclist.h"
#include "common/orders/orderconfigcover.h"
#include "common/records/orderrecords.h"

#include <utility>

TForeignOrderLists::TForeignOrderLists(TForeignOrderListLinks links) : form_(std::move(links)) { }

TForeignOrderLists::~TForeignOrderLists() = default;

void TForeignOrderLists::ContractChosen(records::SymbolRecord* contract)
{
    // Linked windows are told only of a real contract, with syncing on, SyncDepth at 0 and a
    // sender present. The key travels as its raw bytes, so receivers must share its layout;
    // ClearData keeps earlier data out of the broadcast.
    if (contract && form_.CfgCover->GetSync() && form_.FSync->SyncDepth == 0 && form_.FSync->SyncOut) {
        form_.FSync->SyncOut->ClearData();
        form_.FSync->SyncOut->AddData(0, sizeof contract->Key, &contract->Key);
        form_.FSync->SyncOut->Broadcast();
    }
    // These steps run for a null contract too.
    form_.KeepQuantityWhileClearing();
    form_.SetDefaultQuantity(form_.Edit301);
    form_.NotifyOwnerCaption(4);
}
