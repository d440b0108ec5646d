// Arbitrary bytes as the records other windows and libraries hand the alert-order form: a
// window-link item (kind, sub-kind, claimed size, data; a strategy item without its strategy
// object), a set-up notice of 1029 or a symbol message of 1032 without a strategy. Every item is
// read no further than the size it claims and the bytes it has, and the form stays whole: its link
// record's key keeps its 24 bytes.
#include "modules/triggerpad/orderalertform.h"

#include "common/contracts/linkmessages.h"
#include "common/contracts/orderconfig.h"
#include "common/contracts/ordernotices.h"
#include "platform/ui/qtapplication.h"
#include "modules/triggerpad/alertinput.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

TOrderAlertForm* Form()
{
    static TOrderAlertForm* form = [] {
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "fuzz_triggerpad_linknotices";
        static char* argv[] = {name, nullptr};
        static plat::QtApplication app(argc, argv);
        TOrderAlertForm* created = CreateForm<TOrderAlertForm>(nullptr);
        created->SetupFlags.AcceptLinkedSymbols = true;
        return created;
    }();
    return form;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 6)
        return 0;
    TOrderAlertForm* form = Form();
    const std::uint8_t what = data[0];
    const std::uint16_t kind = static_cast<std::uint16_t>(data[1] | data[2] << 8);
    const std::uint8_t subKind = data[3];
    // A claimed size up to 8 bytes more than the data holds: the item must not be believed.
    const std::int32_t claimed = static_cast<std::int32_t>(size - 6) - 4 + (data[4] % 13);
    const std::vector<std::uint8_t> body(data + 6, data + size);
    switch (what % 3) {
    case 0: {
        form->ChildStatus = 4;
        // The data as a sender would hand it: its own copy, exactly as long as it is.
        std::vector<std::uint8_t> copy = body;
        // A strategy item carries the sender's live strategy object; arbitrary bytes there would
        // be no object at all, so the fuzzed item carries none.
        if (kind % 5 == 3 && copy.size() >= sizeof(TLinkedOptionStrategy)) {
            TLinkedOptionStrategy* strategy = nullptr;
            std::memcpy(copy.data() + offsetof(TLinkedOptionStrategy, Strategy), &strategy, sizeof strategy);
        }
        const auto held = static_cast<std::int32_t>(copy.size());
        TSyncItem item{SyncItemId(kind % 5, subKind % 4), claimed <= held ? claimed : held,
                       copy.empty() ? nullptr : copy.data()};
        form->Perform(VNTR_SYNCLINK, 0, reinterpret_cast<LPARAM>(&item));
        break;
    }
    case 1: {
        TAG_MYCOPYDATA record{};
        if (!body.empty()) // an empty body's data() may be null, which memcpy must never get
            std::memcpy(&record, body.data(), std::min(body.size(), sizeof record));
        form->Perform(WM_BOOKKEEPSETUP, static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(&record));
        break;
    }
    default: {
        TOrderFormSymbolMessage message{};
        if (!body.empty())
            std::memcpy(&message, body.data(), std::min(body.size(), offsetof(TOrderFormSymbolMessage, Strategy)));
        message.Strategy = nullptr;
        form->Perform(WM_ORDERFORMSYMBOL, 0, reinterpret_cast<LPARAM>(&message));
        break;
    }
    }
    if (form->FInput->LinkRecord.Valid > 1)
        std::abort();
    return 0;
}
