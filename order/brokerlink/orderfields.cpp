#include "order/brokerlink/orderfields.h"

#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"

#include <cstring>

namespace orderfields {

const std::int16_t TOrderFieldTable::Tags[Slots] = {
    1,   2,   4,   5,   48,  6,   9,   10,  11,  12,  13,  14, 15, 16,  17,  68, 100, 101, 102, 103,
    208, 188, 24,  165, 166, 8,   19,  104, 106, 214, 216, 51, 52, 111, 181, 54, 192, 193, 195, 134,
    217, 255, 225, 7,   28,  282, 281, 119, 21,  -1,  -1,  -1, -1, -1,  -1,  -1, -1,  -1};

void TOrderFieldTable::Reset()
{
    for (std::string& v : values_)
        v.clear();
    overflow_ = false;
}

bool TOrderFieldTable::Set(int slot, const std::string& value)
{
    if (slot < 0 || slot >= Slots)
        return false;
    if (value.size() > MaxValue) {
        overflow_ = true;
        values_[slot].clear();
        return false;
    }
    values_[slot] = value;
    return true;
}

void TOrderFieldTable::SetChar(int slot, char c)
{
    Set(slot, c ? std::string(1, c) : std::string());
}

void TOrderFieldTable::SetNumber(int slot, long long n)
{
    Set(slot, std::to_string(n));
}

void EscapeValue(int tag, std::string& v)
{
    switch (tag) {
    case 10:
        for (char& c : v)
            if (c == ' ')
                c = 'S';
        break;
    case 16:
    case 216:
    case 217:
        for (char& c : v) {
            if (c == ' ')
                c = 'S';
            else if (c == '+')
                c = 'M';
        }
        break;
    case 102:
        for (char& c : v) {
            if (c == ' ')
                c = 'S';
            else if (c == '+')
                c = '1';
            else if (c == '-')
                c = '2';
        }
        if (v.size() >= 3)
            v[2] = 'P';
        break;
    default:
        break;
    }
}

const char* RoutingTail(const std::string& category, const std::string& function)
{
    if (category == "1" && function == "20")
        return "94=APQT;";
    if (category == "12" && function == "3")
        return "189=-1;94=HCND;";
    if (category == "1" && (function == "1" || function == "2"))
        return "189=-1;94=AKVT;";
    return "94=AKVT;";
}

std::string WriteBody(TOrderFieldTable& table, int mode, const std::string& serverTime, const std::string& localTime)
{
    std::string body;
    body.reserve(512);
    for (int slot = 0; slot < Slots; ++slot) {
        const int tag = TOrderFieldTable::Tags[slot];
        if (tag < 0 || table.Empty(slot))
            continue;
        if (mode == 1 && (tag == 1 || tag == 2))
            continue;
        std::string value = table.Get(slot);
        EscapeValue(tag, value);
        table.Set(slot, value);
        body += std::to_string(tag);
        body += '=';
        body += value;
        body += ';';
    }
    body += "124=" + serverTime + ";224=" + localTime + ";";
    body += RoutingTail(table.Ref(sCategory), table.Ref(sFunction));
    return body;
}

std::string KindList(std::int32_t mask)
{
    if (mask <= 0)
        return "0:";
    std::string list;
    for (int bit = 0; bit < 32; ++bit) {
        if (!(static_cast<std::uint32_t>(mask) & (1u << bit)))
            continue;
        const std::string item = std::to_string(bit) + ":";
        if (list.size() + item.size() > 63)
            break;
        list += item;
    }
    return list;
}

std::string ConditionFrame(int function, const records::AccountHeader& h, std::int32_t mask)
{
    std::string m = "1=12;2=" + std::to_string(function) + ";";
    m += "4=" + records::FieldString(h.BranchCode) + ";";
    m += "5=" + records::FieldString(h.AccountNo) + ";";
    m += "48=";
    if (h.AccountType)
        m += h.AccountType;
    m += ";213=" + KindList(mask) + ";8=H0;94=HCND;";
    return m;
}

std::string Clause(const char* p1, std::size_t s1, const char* p2, std::size_t s2, const char* p3, std::size_t s3)
{
    std::string out;
    const char* marks[3] = {"*1#", "*2#", "*3#"};
    const std::string parts[3] = {records::FieldString(p1, s1), records::FieldString(p2, s2),
                                  records::FieldString(p3, s3)};
    for (int i = 0; i < 3; ++i)
        if (!parts[i].empty())
            out += marks[i] + parts[i].substr(0, 16);
    return out;
}

std::string ConditionMessage(const TConditionRecord& r)
{
    std::string m = "1=12;2=2;201=;";
    m += "202=" + Clause(r.First1, sizeof r.First1, r.First2, sizeof r.First2, r.First3, sizeof r.First3) + ";";
    m += "203=" + records::FieldString(r.Condition) + ";";
    m += "204=" + Clause(r.Second1, sizeof r.Second1, r.Second2, sizeof r.Second2, r.Second3, sizeof r.Second3) + ";";
    m += "94=HCND;";
    return m;
}

bool SafeValues(const TOrderFieldTable& table)
{
    for (int slot = 0; slot < Slots; ++slot)
        if (table.Ref(slot).find_first_of(";=") != std::string::npos)
            return false;
    return true;
}

} // namespace orderfields
