// The order server's risk-control alarm terms, one text line each (code page 950):
//
//   key=message|condition|name|hint      condition = min:max:field:operator:threshold
//
//   TRiskData       a line split at its first "=" into its key and its "|"-separated parts
//   TTermContent    the condition's five fields
//   TRiskAlarmTerm  a term line with its four parts named
//   TRiskAlarm      a wrapper over a term line BrokerLink keeps (it only points at the text)
//
// BrokerLink evaluates the terms with these classes and the order settings dialog lists them;
// parts are split by the delimited-text rules (a blank ends an unquoted part), walked character
// by character so that the second byte of a double-byte character is never taken for "|".
#pragma once

#include "common/base/attendant.h"

#include <cstdint>
#include <string>
#include <vector>

// A bound or field number that is missing or no number; never a valid bound.
inline constexpr std::int32_t RiskNoValue = -9999;

// A whole text as a decimal integer (an optional sign and digits, within 32 bits); false and
// value untouched otherwise.
bool RiskInteger(const std::string& text, std::int32_t& value);

class TRiskData {
public:
    explicit TRiskData(const std::string& text);
    virtual ~TRiskData();
    TRiskData(const TRiskData&) = delete;
    TRiskData& operator=(const TRiskData&) = delete;

    // An equal text changes nothing; otherwise Text takes it, Key the text before the first "="
    // (empty when the line starts with it) and Parts the rest; without "=" no key and no parts.
    virtual void SetText(const std::string& text);

    const std::string& GetText() const { return Text; }
    const std::string& GetKey() const { return Key; }
    const std::vector<std::string>& GetParts() const { return Parts; }
    // The value after the first "=" of the first part whose name (before it) is name (ASCII
    // letters in either case); false when no part has that name.
    bool PartValue(const std::string& name, std::string& value) const;

protected:
    // The base rule; true when the text changed.
    bool SetBaseText(const std::string& text);

    std::string Text;
    std::string Key;
    std::vector<std::string> Parts;
};

class TTermContent {
public:
    explicit TTermContent(const std::string& text = std::string());
    // A text that differs is stored and split on ":"; five fields or more set the values (numbers
    // that are not integers become RiskNoValue), fewer leave them. An empty text clears them.
    void Parse(const std::string& text);

    std::string Text;
    std::int32_t MinValue = RiskNoValue;
    std::int32_t MaxValue = RiskNoValue;
    std::int32_t FieldId = RiskNoValue;
    std::string Operator;
    std::string Threshold;
};

class TRiskAlarmTerm : public TRiskData {
public:
    explicit TRiskAlarmTerm(const std::string& text);
    void SetText(const std::string& text) override;

    bool UserThreshold = false; // the condition's threshold is exactly "X": the user sets it
    std::string Message;
    std::string Condition;
    std::string Name; // after the order-text conversion
    std::string Hint;
    TTermContent Content;

private:
    void SplitParts();
};

// A term line of BrokerLink's list (a NUL-terminated text, not owned); every attach parses the
// line afresh and copies its fields out. Without a line every text is empty and both bounds are
// RiskNoValue.
class TRiskAlarm : public TAttendant {
public:
    explicit TRiskAlarm(const char* line = nullptr);
    void Attach(void* record) override;

    std::int32_t MinValue = RiskNoValue;
    std::int32_t MaxValue = RiskNoValue;
    bool UserThreshold = false;
    std::string Key;
    std::string Message;
    std::string Condition;
    std::string Name;
    std::string Hint;

    // The key as a number; fallback when it is none.
    std::int32_t KeyNumber(std::int32_t fallback = -1) const;

private:
    void Load();
};
