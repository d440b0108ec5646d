// Arbitrary bytes as the window's saved state (a view file's param stream or Config's
// QuickFlip.ini, both on disk): the state reader must keep the symbol code and the remembered
// account terminated inside their fields and zero behind their ends, and what it took must write
// out and read back unchanged.
#include "modules/quickflip/formfasttrader.h"

#include "modules/ladderpro/shared/pointersymbol.h"

#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"
#include "platform/ui/qtapplication.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

TFormFastTrader* Trader()
{
    static TFormFastTrader* form = [] {
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // No libraries of an application root: the reader alone.
        setenv("VANTORO_APP_ROOT", "/nonexistent-quickflip-fuzz", 1);
        static int argc = 1;
        static char name[] = "fuzz_quickflip_state";
        static char* argv[] = {name, nullptr};
        static plat::QtApplication app(argc, argv);
        return CreateForm<TFormFastTrader>(nullptr);
    }();
    return form;
}

template <std::size_t N>
void CheckField(const char (&field)[N])
{
    const std::size_t length = strnlen(field, N);
    if (length == N)
        std::abort(); // no terminator inside the field
    for (std::size_t i = length; i < N; ++i)
        if (field[i] != 0)
            std::abort(); // something behind the text's end
}

void Read(TFormFastTrader* form, const std::string& text)
{
    TStringList lines;
    lines.SetText(text);
    TMemIniFile ini("");
    ini.SetStrings(&lines);
    form->ReadState(ini);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFormFastTrader* form = Trader();
    Read(form, std::string(reinterpret_cast<const char*>(data), size));
    const records::TSymbolKey key = form->Symbol()->Key;
    const records::AccountHeader account = form->RememberedAccount();
    CheckField(key.sno);
    CheckField(account.BranchCode);
    CheckField(account.AccountNo);
    // What was taken survives a write and a read.
    TMemIniFile out("");
    form->WriteState(out);
    TStringList lines;
    out.GetStrings(&lines);
    Read(form, lines.Text());
    if (key.exc != 0 && std::memcmp(&key, &form->Symbol()->Key, sizeof key) != 0)
        std::abort();
    if (account.BranchCode[0] && account.AccountNo[0] &&
        std::memcmp(&account, &form->RememberedAccount(), sizeof account) != 0)
        std::abort();
    return 0;
}
