// The texts of signing result codes: one table per pair of signing library types, the wording of
// a component creation error and the account line of the error box.
#pragma once

#include "platform/core/sysutils.h"

#include <cstdint>
#include <functional>
#include <string>

namespace records {
struct AccountRecord;
}

namespace signtexts {

// Language texts by number.
using TextSource = std::function<std::string(std::int32_t)>;

// The table of a library type writes its text for code into text; false for the table's success
// codes, true for an error. Types 21 to 24 (component texts) and types outside 1 to 26 have no
// table here: they give "Unknown Error" and true.
bool TableText(int libType, std::int32_t code, std::string& text);
// The table of 11 and 12 alone: the CAPICOM name of 0x80880000 plus the code's low 16 bits.
bool CapiComText(std::int32_t code, std::string& text);
// "<message>\r\n(CapiErrorCode : n)" cut to 259 characters; without a component message
// "GetCapiErrorMsg() fail. (CapiErrorCode : n)".
std::string ComponentText(const std::string* componentMessage, std::int32_t code);

// "(kind)branch-nnnnnnn name", or "( -- )bhno-cseq sname" without an account.
std::string FormatAccountLabel(const records::AccountRecord* account, const TextSource& texts);
// The text of the account's last signing for libType: the sign-status word's status and code.
std::string ErrorText(const records::AccountRecord* account, int libType, const TextSource& texts);
// The caption of the error box for libType.
std::string ErrorCaption(int libType, const TextSource& texts);
// "錯誤代碼 : %08X\n\n錯誤原因 : %s\n\n錯誤訊息 : %s" for a failure result (negative), with the
// reason text and the given text; false and nothing written for a success result.
bool FormatComError(std::int32_t result, const std::string& reason, const std::string& text, std::string& out);

// A language text used as a format, filled by the checked Format; a text whose specifiers do not
// fit the arguments is given as it stands.
std::string FillFormat(const std::string& format, std::initializer_list<FormatArg> args);

// At most max characters of UTF-8 text, cut between characters.
std::string CutCharacters(const std::string& text, std::size_t max);

} // namespace signtexts
