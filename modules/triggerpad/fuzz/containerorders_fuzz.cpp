// Container order requests of any size and content to the embedded alert form's kind dispatch.
// The first byte picks, for each record slot of the block (order symbol, both legs, composite
// position, product), null or one of a few records the order link lists here: a container hands
// its own records, so only listed ones or none are fed, while every other byte (kind, action
// code, texts, side, combination type) and the claimed size are arbitrary. Every request reads
// its block no further than its kind, never past the bytes given, and the form stays whole.
#include "modules/triggerpad/orderalertform.h"

#include "common/bindings/orderinterface.h"
#include "common/contracts/linkmessages.h"
#include "common/records/codepagetext.h"
#include "platform/ui/qtapplication.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

records::SymbolRecord Symbols[4];
records::CompositeRecord Composite{};
records::ProductRecord Product{};

void MakeSymbol(records::SymbolRecord& s, std::uint16_t exchange, std::uint16_t kind, const char* code)
{
    s.Key.exc = exchange;
    s.Key.sexc = kind;
    records::PutField(s.Key.sno, code);
}

TOrderAlertForm* Form()
{
    static TOrderAlertForm* form = [] {
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "fuzz_triggerpad_containerorders";
        static char* argv[] = {name, nullptr};
        static plat::QtApplication app(argc, argv);
        // A request the panels cannot place may say so in a box: nobody is there to answer it.
        plat::SetMessageBoxAnswerer([](const plat::MessageBoxInfo&) { return IDOK; });
        MakeSymbol(Symbols[0], 1, 0, "2330");
        MakeSymbol(Symbols[1], 2, 2, "TXFD4");
        MakeSymbol(Symbols[2], 2, 3, "TXO18000D4");
        MakeSymbol(Symbols[3], 5, 0, "ESM4");
        Composite.ComboType = 2;
        // The order link of this program: it lists the records above and is on line.
        brokerlink::OnLine = [] { return true; };
        brokerlink::FindOrderSymbol = [](const records::TSymbolKey* key) -> records::SymbolRecord* {
            for (records::SymbolRecord& s : Symbols)
                if (key && std::memcmp(&s.Key, key, sizeof s.Key) == 0)
                    return &s;
            return nullptr;
        };
        brokerlink::ListCompositePos = [](TItemCallback callback, void* data) {
            callback(&Composite, data);
            return true;
        };
        TOrderAlertForm* created = CreateForm<TOrderAlertForm>(nullptr);
        created->ChildStatus = 4;
        // The option lists hold the product, so that option positions get past it.
        for (TComboBox* products : {created->ComboBox200, created->ComboBox500})
            products->AddItem("TXO", &Product);
        return created;
    }();
    return form;
}

template <class T>
void PutSlot(std::vector<std::uint8_t>& block, std::size_t offset, T* value)
{
    if (offset + sizeof value <= block.size())
        std::memcpy(block.data() + offset, &value, sizeof value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    TOrderAlertForm* form = Form();
    const std::uint8_t pick = data[0];
    std::vector<std::uint8_t> block(data + 1, data + size);
    const auto symbol = [&](int shift) -> records::SymbolRecord* {
        const int choice = (pick >> shift) % 5;
        return choice == 4 ? nullptr : &Symbols[choice];
    };
    PutSlot(block, offsetof(tagSyncOrderData, OrderSymbol), symbol(0));
    PutSlot(block, offsetof(tagSyncOrderData, FirstLeg), symbol(2));
    PutSlot(block, offsetof(tagSyncOrderData, SecondLeg), symbol(4));
    PutSlot(block, offsetof(tagSyncOrderData, CompositePos), (pick & 0x40) ? &Composite : nullptr);
    PutSlot(block, offsetof(tagSyncOrderData, Product), (pick & 0x80) ? &Product : nullptr);
    // The container's own copy, exactly as long as the input.
    form->ApplyContainerOrder(block.empty() ? nullptr : block.data(), static_cast<std::int32_t>(block.size()));
    if (form->Edit001->Text().size() > 128 || form->Edit201->Text().size() > 64)
        std::abort();
    return 0;
}
