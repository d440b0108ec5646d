// Arbitrary bytes as the order form's saved state from a view file: ImportParam must keep every
// text of the pending state terminated inside its field, zero behind its end, and whole UTF-8;
// the restore then puts it into a form with one account and no order link without harm.
#include "common/records/codepagetext.h"
#include "modules/tradepad/accountform.h"

#include "platform/core/streams.h"
#include "platform/core/utf8.h"
#include "platform/ui/combobox.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/qtapplication.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

// The one account of the fixture form; a stream that names it is restored to the end.
constexpr const char* FixtureAccount = "9A95-1111111";

TTAccountForm* Pad()
{
    static TTAccountForm* form = [] {
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "fuzz_tradepad_importparam";
        static char* argv[] = {name, nullptr};
        static plat::QtApplication app(argc, argv);
        // A restored state the form refuses says so in a box: answered, as nobody is there to.
        plat::SetMessageBoxAnswerer([](const plat::MessageBoxInfo&) { return IDOK; });
        TTAccountForm* created = CreateForm<TTAccountForm>(nullptr);
        created->ComboBox1->AddItem(FixtureAccount);
        return created;
    }();
    return form;
}

template <std::size_t N>
void CheckField(const char (&field)[N])
{
    const std::string_view text = records::FieldView(field);
    const std::size_t length = text.size();
    if (length == N)
        std::abort(); // no terminator inside the field
    for (std::size_t i = length; i < N; ++i)
        if (field[i] != 0)
            std::abort(); // something behind the text's end
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t at = i;
        plat::DecodeUtf8(text, i);
        if (i == at + 1 && static_cast<unsigned char>(text[at]) >= 0x80)
            std::abort(); // half a character
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TTAccountForm* form = Pad();
    TMemoryStream stream;
    if (size > 0)
        stream.WriteBuffer(data, static_cast<int>(size));
    stream.SetPosition(0);
    form->ImportParam(&stream);
    const TPendingTradeContents& s = form->PendingState;
    CheckField(s.Account);
    CheckField(s.Symbol);
    CheckField(s.Price);
    CheckField(s.Symbol2);
    CheckField(s.StopPrice);
    CheckField(s.PriceDenominator);
    CheckField(s.StopPriceDenominator);
    for (const char code : {s.OrderType, s.Condition, s.StockTradeType, s.StockOpenClose, s.FutCombine, s.OptCombine})
        if (static_cast<unsigned char>(code) >= 0x80)
            std::abort();
    form->RestoreTradeContents();
    if (form->PendingState.PageIndex != -1 && std::string_view(s.Account) == FixtureAccount)
        std::abort(); // a restore that selected its account uses the state up
    return 0;
}
