// BrokerLink's own risk record texts, on the common term classes (common/orders/riskalarm.h):
// each parses one stored entry "key=part|part|..." (code page 950; parts split by the
// delimited-text rules, so a blank also ends a part unless the part is quoted). The manager builds
// one for a single question and drops it afterwards.
//
//   TRiskOptionFormat   FieldName=code:text|code:text|... (read as code=text pairs)
//   TRiskDisplayFormat  Kind=template|template|...
//   TRiskSymbol         Exchange:SubExchange:Code=fieldId:value|... (read as fieldId=value pairs)
#pragma once

#include "common/orders/riskalarm.h"

#include <cstdint>
#include <string>

class TRiskOptionFormat : public TRiskData {
public:
    // Blanks of the entry become "_" before it is parsed, and "_" reads back as a blank.
    explicit TRiskOptionFormat(const std::string& entry);
    void SetText(const std::string& text) override;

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
    void SetText(const std::string& text) override;

    std::string KeyText;
    TKey Key{};

private:
    void ParseSymbol();
};

// Replaces every single-byte `from` by `to`, leaving double-byte characters whole.
std::string ReplaceSingleByte(const std::string& text, char from, char to);
