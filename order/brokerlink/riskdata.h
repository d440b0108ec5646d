// The record text classes of the risk manager: each parses one stored entry "name=item|item|..."
// (code page 950; items split by the delimited-text rules, so a blank also ends an item unless
// the item is quoted). The manager builds one for a single question and drops it afterwards.
//
//   TRiskData           the entry, its name and its items
//   TTermContent        an alarm condition Low:High:FieldId:Operator:Value
//   TRiskAlarmTerm      Id=Message|Condition|Caption|Hint
//   TRiskOptionFormat   FieldName=code:text|code:text|... (read as code=text pairs)
//   TRiskDisplayFormat  Kind=template|template|...
//   TRiskSymbol         Exchange:SubExchange:Code=fieldId:value|... (read as fieldId=value pairs)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A missing or unreadable number of a risk text.
inline constexpr std::int32_t RiskNoValue = -9999;

// A whole text as a decimal integer (an optional sign and digits, within 32 bits).
bool RiskInteger(const std::string& text, std::int32_t& value);

class TRiskData {
public:
    explicit TRiskData(const std::string& entry);
    virtual ~TRiskData();
    TRiskData(const TRiskData&) = delete;
    TRiskData& operator=(const TRiskData&) = delete;

    // An equal text (exact comparison) changes nothing; otherwise Data takes the text, Name the
    // text before the first "=" and Items the rest, split on "|"; without "=" no name, no items.
    virtual void SetData(const std::string& text);

    const std::string& GetData() const { return Data; }
    const std::string& GetName() const { return Name; }
    const std::vector<std::string>& GetItems() const { return Items; }
    // The value after the first "=" of the first item whose name (before it) is name (ASCII
    // letters in either case); false when no item has that name.
    bool ItemValue(const std::string& name, std::string& value) const;

protected:
    // The base rule; true when the entry changed.
    bool SetBaseData(const std::string& text);

    std::string Data;
    std::string Name;
    std::vector<std::string> Items;
};

class TTermContent {
public:
    TTermContent();
    // A text that differs is stored and split on ":"; five parts or more set the fields (numbers
    // that are not integers become -9999), fewer leave them. An empty text clears them.
    void SetText(const std::string& text);

    std::string Text;
    std::int32_t Low = RiskNoValue;
    std::int32_t High = RiskNoValue;
    std::int32_t FieldId = RiskNoValue;
    std::string Operator;
    std::string Value;
};

class TRiskAlarmTerm : public TRiskData {
public:
    explicit TRiskAlarmTerm(const std::string& entry);
    void SetData(const std::string& text) override;

    bool UserValue = false; // the condition's Value is exactly "X"
    std::string Message;
    std::string Condition;
    std::string Caption; // after the order-text conversion
    std::string Hint;
    TTermContent Content;

private:
    void ParseParts();
};

class TRiskOptionFormat : public TRiskData {
public:
    // Blanks of the entry become "_" before it is parsed, and "_" reads back as a blank.
    explicit TRiskOptionFormat(const std::string& entry);
    void SetData(const std::string& text) override;

private:
    void ParseOptions();
};

class TRiskDisplayFormat : public TRiskData {
public:
    explicit TRiskDisplayFormat(const std::string& entry);
};

class TRiskSymbol : public TRiskData {
public:
    struct TKey {
        std::int16_t Exchange;
        std::int16_t SubExchange;
        char Code[20];
    };

    explicit TRiskSymbol(const std::string& entry);
    void SetData(const std::string& text) override;

    std::string KeyText;
    TKey Key{};

private:
    void ParseSymbol();
};

// Replaces every single-byte `from` by `to`, leaving double-byte characters whole.
std::string ReplaceSingleByte(const std::string& text, char from, char to);
