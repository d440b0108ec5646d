#include "common/quotes/msgsplitter.h"

#include "common/quotes/relinfo.h"
#include "platform/core/stringlist.h"
#include "platform/core/sysutils.h"

#include <cstring>
#include <string>

namespace {

// The key's code field holds 19 characters and a NUL.
constexpr std::size_t kMaxCode = sizeof(records::TSymbolKey::sno) - 1;

int NumberOr(const std::string& text, int fallback)
{
    int value = 0;
    return TryStrToInt(text, value) ? value : fallback;
}

} // namespace

TCustomMsgSplitter::TCustomMsgSplitter(const char* text) : TAttendant(nullptr), FItems(std::make_unique<TStringList>())
{
    FItems->SetDelimiter(':');
    Attach(const_cast<char*>(text));
}

TCustomMsgSplitter::~TCustomMsgSplitter() = default;

void TCustomMsgSplitter::Attach(void* text)
{
    TAttendant::Attach(text);
    Parse();
}

void TCustomMsgSplitter::Parse()
{
    FItems->Clear();
    FKey = records::TSymbolKey{};
    const char* text = static_cast<const char*>(FRecord);
    if (!text)
        return;
    const std::string whole(text);
    const std::size_t equals = whole.find('=');
    if (equals == std::string::npos)
        return;
    const std::string key = whole.substr(0, equals);
    const std::size_t dot = key.find('.');
    if (dot == std::string::npos)
        return;
    const int exchange = NumberOr(key.substr(0, dot), -1);
    FKey.exc = static_cast<std::uint16_t>(exchange);
    if (exchange == -1)
        return;
    const std::string rest = key.substr(dot + 1);
    const std::size_t second = rest.find('.');
    int subExchange = -1;
    std::string code = rest;
    if (second != std::string::npos) {
        subExchange = NumberOr(rest.substr(0, second), -1);
        code = rest.substr(second + 1);
    }
    // A longer code does not fit the key; cut, it would name another symbol.
    if (code.size() > kMaxCode) {
        FKey = records::TSymbolKey{};
        return;
    }
    FKey.sexc = static_cast<std::uint16_t>(subExchange);
    std::memcpy(FKey.sno, code.data(), code.size());
    FItems->SetDelimitedText(whole.substr(equals + 1));
}

int TCustomMsgSplitter::GetPartCount() const
{
    return FRecord ? FItems->Count() : 0;
}

records::CodePageText TCustomMsgSplitter::GetPart(int index) const
{
    if (index < 0 || index >= GetPartCount())
        return records::CodePageText();
    return records::CodePageText(FItems->Get(index));
}

bool TCustomMsgSplitter::ForEachItem(TMsgItemCallback callback, void* list) const
{
    if (!callback || !FRecord || FItems->Count() == 0)
        return false;
    for (int i = 0; i < FItems->Count(); ++i) {
        const std::string item = FItems->Get(i);
        if (item.empty())
            continue;
        const records::CodePageText shown = ConvertQuoteText(records::CodePageText(item));
        callback(shown.bytes.c_str(), list);
    }
    return true;
}
