/*
 * Parses risk alarm term lines in stages. SetBaseText cuts a line into key and parts,
 * TRiskAlarmTerm names the parts and passes the condition to TTermContent, and TRiskAlarm runs a
 * temporary term over its attached line and keeps copies of the results. Each stage clears or
 * overwrites what it derives, except that a non-empty condition with too few fields leaves the
 * earlier values of its TTermContent. RiskInteger is the common number check for bounds, field
 * numbers and keys.
 */
#include "common/orders/riskalarm.h"

#include "common/base/charsetconverter.h"
#include "common/base/delimitedtext.h"
#include "common/records/codepagetext.h"

#include "platform/core/textcodec.h"

#include <climits>

bool RiskInteger(const std::string& text, std::int32_t& value)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    // Rejects an empty text as well as a lone sign.
    if (i >= text.size())
        return false;
    long long v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        v = v * 10 + (text[i] - '0');
        // Checking inside the loop keeps v from overflowing on long digit runs. One more than
        // INT_MAX must pass here, because "-2147483648" is valid; "2147483648" is turned down by
        // the range test after the sign is applied.
        if (v > static_cast<long long>(INT_MAX) + 1)
            return false;
    }
    v = negative ? -v : v;
    if (v < INT_MIN || v > INT_MAX)
        return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

namespace {

// Folds only a to z, independent of the locale; other bytes must match exactly.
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
std::size_t FindSingleByte(const std::string& text, char c)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A lead byte and its partner are passed over together. A lead byte at the very end has no
        // partner and is compared like a single byte.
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

TRiskData::TRiskData(const std::string& text)
{
    // A virtual call from this constructor would not reach a derived SetText, so derived classes
    // must split the parts in their own constructors.
    SetBaseText(text);
}

TRiskData::~TRiskData() = default;

bool TRiskData::SetBaseText(const std::string& text)
{
    if (text == Text)
        return false;
    Text = text;
    // Cleared before the search, so a line without "=" keeps nothing of the previous one.
    Key.clear();
    Parts.clear();
    const std::size_t eq = FindSingleByte(text, '=');
    if (eq == std::string::npos)
        return true;
    // "7=Msg|1:5:20:>:X|Name|Hint" gives key "7" and four parts. Any later "=" stays inside its
    // part, where PartValue looks for it.
    Key = text.substr(0, eq);
    Parts = SplitDelimitedText(std::string_view(text).substr(eq + 1), '|');
    return true;
}

void TRiskData::SetText(const std::string& text)
{
    SetBaseText(text);
}

// Parts without "=" are passed over, and the first match wins: with "a=1" and "A=2", the name "a"
// gives "1". On false, value is untouched.
bool TRiskData::PartValue(const std::string& name, std::string& value) const
{
    for (const std::string& part : Parts) {
        const std::size_t eq = FindSingleByte(part, '=');
        if (eq == std::string::npos)
            continue;
        if (SameAsciiText(part.substr(0, eq), name)) {
            value = part.substr(eq + 1);
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------

TTermContent::TTermContent(const std::string& text)
{
    Parse(text);
}

void TTermContent::Parse(const std::string& text)
{
    if (text != Text) {
        Text = text;
        const std::vector<std::string> fields = SplitDelimitedText(text, ':');
        if (fields.size() > 4) {
            std::int32_t* numbers[3] = {&MinValue, &MaxValue, &FieldId};
            // A bad number is overwritten with RiskNoValue, so no earlier bound survives:
            // "abc:5:20:>:X" gives -9999, 5 and 20. Fields after the fifth are ignored.
            for (int i = 0; i < 3; ++i)
                if (!RiskInteger(fields[static_cast<std::size_t>(i)], *numbers[i]))
                    *numbers[i] = RiskNoValue;
            Operator = fields[3];
            Threshold = fields[4];
        }
    }
    // An empty text splits into too few fields to reset anything above, so the reset is done here.
    if (Text.empty()) {
        MinValue = MaxValue = FieldId = RiskNoValue;
        Operator.clear();
        Threshold.clear();
    }
}

// ---------------------------------------------------------------------------------------------

TRiskAlarmTerm::TRiskAlarmTerm(const std::string& text) : TRiskData(text)
{
    SplitParts();
}

void TRiskAlarmTerm::SetText(const std::string& text)
{
    SetBaseText(text);
    SplitParts();
}

void TRiskAlarmTerm::SplitParts()
{
    // With fewer than four parts, Condition becomes empty too, which makes the Parse call below
    // reset the bounds.
    if (Parts.size() < 4) {
        Message.clear();
        Condition.clear();
        Name.clear();
        Hint.clear();
    } else {
        Message = Parts[0];
        Condition = Parts[1];
        Name = ConvertOrderText(records::CodePageText(Parts[2])).bytes;
        Hint = Parts[3];
    }
    Content.Parse(Condition);
    // Must follow Parse, which sets Threshold. The match is exact, so "x" does not count.
    UserThreshold = Content.Threshold == "X";
}

// ---------------------------------------------------------------------------------------------

TRiskAlarm::TRiskAlarm(const char* line) : TAttendant(const_cast<char*>(line))
{
    Load();
}

void TRiskAlarm::Attach(void* record)
{
    // The base must store the pointer first, since Load reads FRecord.
    TAttendant::Attach(record);
    Load();
}

void TRiskAlarm::Load()
{
    // A fresh term on each load means that a short condition cannot inherit bounds from the line
    // attached before. The fields are copies, so later changes to the line show only after another
    // Attach.
    const TRiskAlarmTerm term(FRecord ? std::string(static_cast<const char*>(FRecord)) : std::string());
    Key = term.GetKey();
    Message = term.Message;
    Condition = term.Condition;
    Name = term.Name;
    Hint = term.Hint;
    UserThreshold = term.UserThreshold;
    MinValue = term.Content.MinValue;
    MaxValue = term.Content.MaxValue;
}

std::int32_t TRiskAlarm::KeyNumber(std::int32_t fallback) const
{
    std::int32_t value = fallback;
    // A key of "12" gives 12 and "A1" gives the fallback. With the default fallback, a key of "-1"
    // looks the same as no number.
    return RiskInteger(Key, value) ? value : fallback;
}
