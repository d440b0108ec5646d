// The settings file "QuickFlip.ini" (defaults in System, the last state in Config) and the
// window's saved state, one INI text for the host's param stream and for that file.
#include "modules/quickflip/formfasttrader.h"

#include "modules/ladderpro/shared/ladderwindow.h"
#include "modules/ladderpro/shared/pointersymbol.h"

#include "common/base/launchparams.h"
#include "common/bindings/vantoroplatform.h"
#include "common/orders/orderacct.h"
#include "common/records/codepagetext.h"
#include "components/message.h"
#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/meminifile.h"
#include "platform/core/streams.h"
#include "platform/core/stringlist.h"
#include "platform/core/sysutils.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/edit.h"
#include "platform/ui/updown.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kSettingsFile = "QuickFlip.ini";

// The host's numbered folder, or the application root's when no host answers.
std::string Folder(int number)
{
    std::string folder = PlatformFolder(number);
    if (folder.empty())
        folder = plat::AppFolder(number);
    return IncludeTrailingPathDelimiter(folder);
}

// A saved key is outside input: a value that does not fit its field is dropped, never cut
// into another account.
template <std::size_t N>
bool PutWhole(char (&field)[N], const std::string& text)
{
    std::memset(field, 0, N);
    // A zero byte inside would end the text early and leave the rest behind its end.
    if (text.size() >= N || text.find('\0') != std::string::npos)
        return false;
    std::memcpy(field, text.data(), text.size());
    return true;
}

} // namespace

void TFormFastTrader::ReadSystemSettings()
{
    TMemIniFile ini(Folder(2) + kSettingsFile);
    configVersion_ = ini.ReadString("System", "ConfigVersion", kDefaultConfigVersion);
    lastPriceInView_ = ini.ReadBool("Property", "LastPriceInView", false);
    showMatchQty_ = ini.ReadBool("Property", "ShowMatchQty", true);
}

void TFormFastTrader::ReadState(TMemIniFile& ini)
{
    if (ini.ReadString("System", "ClassName", "") != kClassName)
        return;
    if (ini.ReadString("System", "ConfigVersion", kDefaultConfigVersion) != configVersion_)
        return;
    SetCaptionText(ini.ReadString("Property", "Caption", captionBase_));
    topMost_ = ini.ReadBool("Property", "TopMost", false);
    lastPriceInView_ = ini.ReadBool("Property", "LastPriceInView", false);
    showMatchQty_ = ini.ReadBool("Property", "ShowMatchQty", true);

    // The exchange in the low half, the sub-exchange in the high half; a value that is no
    // 32-bit integer leaves the symbol unset and the other keys are still read.
    const std::string exchange = ini.ReadString("LastSymbol", "Exchange", "0");
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(exchange.c_str(), &end, 0);
    if (!exchange.empty() && end && *end == '\0' && errno == 0 && value >= INT32_MIN && value <= UINT32_MAX) {
        const auto word = static_cast<std::uint32_t>(value);
        records::TSymbolKey key{};
        key.exc = static_cast<std::uint16_t>(word & 0xFFFF);
        key.sexc = static_cast<std::uint16_t>(word >> 16);
        const std::string code = ini.ReadString("LastSymbol", "Symbol", "0000");
        // A code no key holds leaves the symbol unset too.
        if (PutWhole(key.sno, code))
            symbol_->Key = key;
        else
            symbol_->Key = {};
    } else {
        symbol_->Key = {};
    }

    records::AccountHeader account{};
    const bool branch = PutWhole(account.BranchCode, ini.ReadString("LastOrderAccount", "BranchNo", ""));
    const bool number = PutWhole(account.AccountNo, ini.ReadString("LastOrderAccount", "Account", ""));
    account.AccountType = static_cast<char>(ini.ReadInteger("LastOrderAccount", "AcctType", 32) & 0xFF);
    accountKey_ = branch && number ? account : records::AccountHeader{};

    UpDownQty->SetPosition(ini.ReadInteger("LastStuff", "OrderQuantity", 1));
    const int left = ini.ReadInteger("LastFormPos", "Left", x());
    const int top = ini.ReadInteger("LastFormPos", "Top", y());
    savedRect_[0] = left;
    savedRect_[1] = top;
    savedRect_[2] = left + ini.ReadInteger("LastFormPos", "Width", width());
    savedRect_[3] = top + ini.ReadInteger("LastFormPos", "Height", height());
}

void TFormFastTrader::WriteState(TMemIniFile& ini)
{
    ini.Clear();
    ini.WriteString("System", "ClassName", kClassName);
    ini.WriteString("System", "ConfigVersion", configVersion_);
    ini.WriteString("Property", "Caption", captionBase_);
    ini.WriteBool("Property", "TopMost", topMost_);
    ini.WriteBool("Property", "LastPriceInView", lastPriceInView_);
    ini.WriteBool("Property", "ShowMatchQty", showMatchQty_);
    if (symbol_ && symbol_->Key.exc != 0) {
        char text[16];
        std::snprintf(text, sizeof text, "0x%08X",
                      static_cast<unsigned>(static_cast<std::uint32_t>(symbol_->Key.sexc) << 16 | symbol_->Key.exc));
        ini.WriteString("LastSymbol", "Exchange", text);
        ini.WriteString("LastSymbol", "Symbol", records::FieldString(symbol_->Key.sno));
    }
    if (account_)
        accountKey_ = TOrderAcct(account_).GetAccountKey();
    const std::string branch = records::FieldString(accountKey_.BranchCode);
    const std::string number = records::FieldString(accountKey_.AccountNo);
    if (!branch.empty() && !number.empty()) {
        ini.WriteString("LastOrderAccount", "BranchNo", branch);
        ini.WriteString("LastOrderAccount", "Account", number);
        ini.WriteInteger("LastOrderAccount", "AcctType", static_cast<unsigned char>(accountKey_.AccountType));
    }
    ini.WriteInteger("LastStuff", "OrderQuantity", UpDownQty->Position());
    ini.WriteInteger("LastFormPos", "Left", x());
    ini.WriteInteger("LastFormPos", "Top", y());
    ini.WriteInteger("LastFormPos", "Width", width());
    ini.WriteInteger("LastFormPos", "Height", height());
}

void TFormFastTrader::ApplyState()
{
    CheckBoxLastPriceInView->SetChecked(lastPriceInView_);
    CheckBoxShowMatchQty->SetChecked(showMatchQty_);
    CheckBoxTopMost->SetChecked(topMost_);
    CheckBoxTopMostClick(nullptr);
    LoadAccounts();
    if (symbol_ && symbol_->Key.exc != 0) {
        const records::TSymbolKey key = symbol_->Key;
        EnterSymbol(key);
    }
}

void TFormFastTrader::LoadSavedState()
{
    TMemIniFile ini(Folder(3) + kSettingsFile);
    ReadState(ini);
}

void TFormFastTrader::SaveState()
{
    TMemIniFile ini(Folder(3) + kSettingsFile);
    WriteState(ini);
    ini.UpdateFile();
}

void TFormFastTrader::ShowWindowAt()
{
    LoadSavedState();
    setGeometry(savedRect_[0], savedRect_[1], savedRect_[2] - savedRect_[0], savedRect_[3] - savedRect_[1]);
    show();
    ApplyState();
}

// ---- module frame ------------------------------------------------------------------------------

void TFormFastTrader::ApplyLaunchParams(TStrings* list, const char*)
{
    SetCaptionText(GetParamText(CL_NAME_INDEX, list, captionBase_));
    ShowWindowAt();
}

void TFormFastTrader::ImportParam(TStream* params)
{
    ladder::ImportWindowState(params, [this](TMemIniFile& ini) {
        ReadState(ini);
        ApplyState();
    });
}

void TFormFastTrader::ExportParam(TStream* params)
{
    ladder::ExportWindowState(params, [this](TMemIniFile& ini) { WriteState(ini); });
}

void TFormFastTrader::ShortCutEvent(TWMKey* key, bool* handled)
{
    if (!key)
        return;
    bool taken = false;
    MDIChildShortCut(key->CharCode, taken);
    if (taken) {
        if (handled)
            *handled = true;
        return;
    }
    // The host leaves the key to the edit box; the flag says whether the box handles keys itself.
    ladder::LeaveKeyToEditBox(this, key, handled);
}
