// Small routines the alert-order form's panels share.
#pragma once

#include "common/bindings/orderinterface.h"
#include "platform/ui/combobox.h"

#include <cstdint>
#include <string>

namespace triggerpad {

// True while the order link is bound and on line.
inline bool OrderLinkOnLine()
{
    return brokerlink::OnLine && brokerlink::OnLine();
}

// The order symbol a combo keeps in its Tag.
inline records::SymbolRecord* TagSymbol(const TComboBox* combo)
{
    return combo ? reinterpret_cast<records::SymbolRecord*>(combo->Tag()) : nullptr;
}

// The text without the spaces around it (fixed-width fields of the order link).
inline std::string TrimSpaces(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The text without the blanks around it (spaces, tabs and line ends; code-page bytes stay).
inline std::string TrimBlanks(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace triggerpad
