// The quote log-in dialog's rules that do not need a window: when a typed host text is complete,
// how a saved user name is shown, which connect a log-in uses, and the log-in record.
#pragma once

#include "platform/core/wintypes.h"

#include "common/records/quoterecords.h"

#include <cstdint>
#include <string>

namespace logingate {

// A typed host is complete when it has at least 7 characters with a "." and, split at "." with
// empty parts dropped, either 4 or more parts, or exactly 3 parts of which one is not a number
// (a name of three labels). Three numeric parts are an address still being typed.
bool IsHostTextComplete(const std::string& text);

// With maskOn and more than 3 characters, characters 4 to 7 (as far as the text goes) become "*".
std::string MaskUserName(const std::string& userName, bool maskOn);

// The text without its leading blanks.
std::string TrimLeftBlanks(const std::string& text);

// A port text as a number; fallback when it is not a number from 1 to 65535.
std::uint16_t PortFromText(const std::string& text, std::uint16_t fallback);

// The kind of the next connect: the manager's host list, one host entry, a typed host and port,
// or through the proxy.
enum TConnectKind : int { ckAuto = 1, ckEntry = 2, ckTyped = 3, ckProxy = 4 };

struct TConnectPanels {
    bool Proxy = false; // the proxy box is ticked
    bool HostShown = false;
    bool PortShown = false;
    bool HostChosen = false; // the host box has a chosen entry (not a typed text)
};

struct TConnectChoice {
    TConnectKind Kind = ckAuto;
    // ckEntry: the entry is a copy of the chosen one whose Ports become the port text and ";"
    // (else the chosen entry itself).
    bool CopyWithPort = false;
};

TConnectChoice ChooseConnect(const TConnectPanels& panels);

// What goes into the log-in record, as the dialog holds it (UTF-8).
struct TLoginTexts {
    std::string UserName; // the saved user name
    std::string Password;
    std::string Software;
    std::string Version;
    std::string Company;
    std::string Branch;
};

// Why a log-in record can not be built: a code too long for its field would be cut into another
// company's or branch's code, so it is refused.
enum class TLoginTextError { None, Software, Company, Branch };

// Fills the record (zeroed first; texts in code page 950). A user name of 96 or more bytes and a
// password of 24 or more are left empty; the version is cut to its field.
TLoginTextError BuildLoginRecord(const TLoginTexts& texts, records::TQuoteLoginRecord& record);

} // namespace logingate

namespace logingate {

// The "Flag" value of a module's "&"-separated name=value parameters; 0 when missing or not a
// number.
int FlagFromParams(const char* params);

} // namespace logingate

namespace logingate {

// The font character set of a language's controls: Chinese Big5 (136) for 1028, GB2312 (134)
// for 2052, the default set (1) for any other.
int CharsetOfLanguage(int languageId);

// Ends the message boxes a log-in dialog has open (owner its handle) as if No had been chosen:
// a reconnect that starts takes the dropped link's box away. Returns how many were closed.
int CloseOwnedDialogs(HWND owner);

} // namespace logingate
