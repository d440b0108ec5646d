#include "order/brokerlink/riskdata.h"

#include "common/base/charsetconverter.h"
#include "common/base/delimitedtext.h"

#include "platform/core/textcodec.h"

#include <climits>
#include <cstring>

bool RiskInteger(const std::string& text, std::int32_t& value)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    if (i >= text.size())
        return false;
    long long v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        v = v * 10 + (text[i] - '0');
        if (v > static_cast<long long>(INT_MAX) + 1)
            return false;
    }
    v = negative ? -v : v;
    if (v < INT_MIN || v > INT_MAX)
        return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

std::string ReplaceSingleByte(const std::string& text, char from, char to)
{
    std::string out = text;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (plat::Cp950LeadByte(out[i]) && i + 1 < out.size()) {
            ++i;
            continue;
        }
        if (out[i] == from)
            out[i] = to;
    }
    return out;
}

namespace {

bool SameAsciiText(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 32);
        if (x != y)
            return false;
    }
    return true;
}

// The first single-byte `c` of text (double-byte characters skipped); npos when none.
std::size_t FindSingleByte(const std::string& text, char c, std::size_t from = 0)
{
    for (std::size_t i = from; i < text.size(); ++i) {
        if (plat::Cp950LeadByte(text[i]) && i + 1 < text.size()) {
            ++i;
            continue;
        }
        if (text[i] == c)
            return i;
    }
    return std::string::npos;
}

} // namespace

// ---------------------------------------------------------------------------------------------

TRiskData::TRiskData(const std::string& entry)
{
    SetBaseData(entry);
}

TRiskData::~TRiskData() = default;

bool TRiskData::SetBaseData(const std::string& text)
{
    if (text == Data)
        return false;
    Data = text;
    Name.clear();
    Items.clear();
    const std::size_t eq = FindSingleByte(text, '=');
    if (eq == std::string::npos)
        return true;
    Name = text.substr(0, eq);
    Items = SplitDelimitedText(std::string_view(text).substr(eq + 1), '|');
    return true;
}

void TRiskData::SetData(const std::string& text)
{
    SetBaseData(text);
}

bool TRiskData::ItemValue(const std::string& name, std::string& value) const
{
    for (const std::string& item : Items) {
        const std::size_t eq = FindSingleByte(item, '=');
        if (eq == std::string::npos)
            continue;
        if (SameAsciiText(item.substr(0, eq), name)) {
            value = item.substr(eq + 1);
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------

TTermContent::TTermContent() = default;

void TTermContent::SetText(const std::string& text)
{
    if (text != Text) {
        Text = text;
        const std::vector<std::string> parts = SplitDelimitedText(text, ':');
        if (parts.size() > 4) {
            std::int32_t* numbers[3] = {&Low, &High, &FieldId};
            for (int i = 0; i < 3; ++i)
                if (!RiskInteger(parts[static_cast<std::size_t>(i)], *numbers[i]))
                    *numbers[i] = RiskNoValue;
            Operator = parts[3];
            Value = parts[4];
        }
    }
    if (Text.empty()) {
        Low = High = FieldId = RiskNoValue;
        Operator.clear();
        Value.clear();
    }
}

// ---------------------------------------------------------------------------------------------

TRiskAlarmTerm::TRiskAlarmTerm(const std::string& entry) : TRiskData(entry)
{
    ParseParts();
}

void TRiskAlarmTerm::SetData(const std::string& text)
{
    if (SetBaseData(text))
        ParseParts();
}

void TRiskAlarmTerm::ParseParts()
{
    if (Items.size() < 4) {
        Message.clear();
        Condition.clear();
        Caption.clear();
        Hint.clear();
    } else {
        Message = Items[0];
        Condition = Items[1];
        Caption = ConvertOrderText(records::CodePageText(Items[2])).bytes;
        Hint = Items[3];
    }
    Content.SetText(Condition);
    UserValue = Content.Value == "X";
}

// ---------------------------------------------------------------------------------------------

TRiskOptionFormat::TRiskOptionFormat(const std::string& entry) : TRiskData(std::string())
{
    SetData(ReplaceSingleByte(entry, ' ', '_'));
}

void TRiskOptionFormat::SetData(const std::string& text)
{
    if (SetBaseData(text))
        ParseOptions();
}

void TRiskOptionFormat::ParseOptions()
{
    for (std::string& item : Items)
        item = ReplaceSingleByte(ReplaceSingleByte(item, ':', '='), '_', ' ');
}

// ---------------------------------------------------------------------------------------------

TRiskDisplayFormat::TRiskDisplayFormat(const std::string& entry) : TRiskData(entry) { }

// ---------------------------------------------------------------------------------------------

TRiskSymbol::TRiskSymbol(const std::string& entry) : TRiskData(entry)
{
    ParseSymbol();
}

void TRiskSymbol::SetData(const std::string& text)
{
    if (SetBaseData(text))
        ParseSymbol();
}

void TRiskSymbol::ParseSymbol()
{
    KeyText = Name;
    std::memset(&Key, 0, sizeof Key);
    // "%d:%d:%s": two numbers, then the code up to the first blank.
    bool read = false;
    const std::vector<std::string> parts = [this] {
        std::vector<std::string> p;
        std::size_t from = 0;
        for (int i = 0; i < 2; ++i) {
            const std::size_t colon = KeyText.find(':', from);
            if (colon == std::string::npos)
                return p;
            p.push_back(KeyText.substr(from, colon - from));
            from = colon + 1;
        }
        p.push_back(KeyText.substr(from));
        return p;
    }();
    if (parts.size() == 3) {
        std::int32_t exchange = 0, sub = 0;
        const std::size_t blank = parts[2].find_first_of(" \t\r\n");
        const std::string code = parts[2].substr(0, blank);
        if (RiskInteger(parts[0], exchange) && RiskInteger(parts[1], sub) && !code.empty()) {
            Key.Exchange = static_cast<std::int16_t>(exchange);
            Key.SubExchange = static_cast<std::int16_t>(sub);
            const std::string cut = plat::Cp950CutToWidth(code, sizeof Key.Code - 1);
            std::memcpy(Key.Code, cut.data(), cut.size());
            read = true;
        }
    }
    if (!read) {
        Key.Exchange = -1;
        Key.SubExchange = -1;
        std::memset(Key.Code, 0, sizeof Key.Code);
        std::memcpy(Key.Code, "0000", 4);
    }
    for (std::string& item : Items) {
        const std::size_t colon = FindSingleByte(item, ':');
        if (colon != std::string::npos)
            item[colon] = '=';
    }
}
