// The board message's pieces that need no window: the head id check for file names, the body's
// symbol list, the page text, the default board names and the investment board file's sections.
// The page is written in code page 950, as the server's bodies beside it are; the texts of the
// module come in UTF-8 and are converted on the way.
#pragma once

#include "common/records/recordtypes.h"

#include <string>
#include <string_view>
#include <vector>

class TMemIniFile;

namespace noticeboard {

struct TNoticeTexts;

// Whether a head id may name files in the message folder: not empty, at most 64 bytes, no "..",
// no separator and no control character.
bool SafeHeadId(std::string_view id);

// The symbol keys after the first "sno=": items E:S:CODE each ended by "|". A code of 20 bytes or
// more is skipped; an item without its "|" or one of its two ":" ends the list.
std::vector<records::TSymbolKey> ReadBoardKeys(std::string_view body);

// "<", ">" and "&" as entities; every other byte as it is.
std::string EscapeHtml(std::string_view text);

// One row of the page, texts in code page 950.
struct TBoardRow {
    std::string Code;
    std::string Name;
    double Last = 0; // NaN: no value
    double Prev = 0;
};

// The page: the send time (yyyymmdd?hhmmss), the subject (code page 950, converted), the rows
// and the time of building ("yyyy/mm/dd hh:nn:ss").
std::string BoardPageText(const std::string& sendTime, const std::string& subject, const std::vector<TBoardRow>& rows,
                          const std::string& now, const TNoticeTexts& texts);

// The style openers of the page's cells.
extern const char* const WhiteOpener;
extern const char* const RedOpener;
extern const char* const GreenOpener;
const char* PriceOpener(double last, double prev);

// The default name of board n: the prefix, then T(n mod 10) below 11, else T9 and T(n mod 10).
std::string DefaultBoardName(int n, const TNoticeTexts& texts);

// A name as one line of an INI value: line ends and other control characters become blanks.
std::string OneLine(std::string_view text);

// The investment board file's sections (INVEST.ini).
inline constexpr int FreeBoardCount = 10;
// The Head section and the ten default boards, when the file has no Head section; true when it
// wrote them.
bool EnsureInvestHead(TMemIniFile& ini, const TNoticeTexts& texts);
void WriteDefaultBoard(TMemIniFile& ini, int n, const TNoticeTexts& texts);
// Board n gets the name and the symbol list; an empty list resets it to its default.
void UpdateInvestBoard(TMemIniFile& ini, int n, const std::string& name, const std::vector<records::TSymbolKey>& keys,
                       const TNoticeTexts& texts);

} // namespace noticeboard
