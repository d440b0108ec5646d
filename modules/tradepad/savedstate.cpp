/*
 * Reduces codes to plain text or a single character, with an empty string or 0 when there is none.
 */
#include "modules/tradepad/savedstate.h"

#include "modules/tradepad/coderow.h"

#include "common/records/codepagetext.h"
#include "common/records/recordtypes.h"
#include "platform/ui/combobox.h"

namespace savedstate {

char FirstChar(const std::string& text)
{
    // Where char is signed, a byte such as 0xA4 is negative and would pass the comparison without
    // the cast.
    return !text.empty() && static_cast<unsigned char>(text[0]) < 0x80 ? text[0] : 0;
}

std::string FirstCharText(const std::string& code)
{
    return code.empty() ? std::string() : code.substr(0, 1);
}

std::string SelectedCode(const TComboBox* combo)
{
    const auto* row = combo ? static_cast<const TCodeRow*>(combo->SelectedObject()) : nullptr;
    return row ? records::FieldString(row->Code) : std::string();
}

std::string SymbolCode(const records::TSymbolKey& key)
{
    return records::FieldString(key.sno);
}

} // namespace savedstate
