// The message centre's language texts: the 28 module-wide texts the centre, its board pages and
// its pop-up share (fetched again at every language change), and the controls' own texts. Each
// text has its design value, which stands while the language library is missing or does not
// know the number.
#pragma once

#include <string>

namespace noticeboard {

struct TNoticeTexts {
    // List column headers.
    std::string ColumnId;
    std::string ColumnDate;
    std::string ColumnTime;
    std::string ColumnSubject;
    // The Caption setting's default, and the suffix after its first six bytes.
    std::string DefaultCaption;
    std::string CaptionSuffix;
    // Pane titles: a bulletin, and no message at all.
    std::string BulletinTitle;
    std::string NoMessageTitle;
    // The board page: the header row, the text before each name, the text after the rows, the
    // closing line (one %s: the time) and the line of an empty board (one %s: the subject).
    std::string BoardHeaderRow;
    std::string BoardNamePrefix;
    std::string BoardAfterRows;
    std::string BoardClosingFormat;
    std::string BoardEmptyFormat;
    // Default board names: the prefix and T0 to T9.
    std::string BoardNamePrefixText;
    std::string BoardNames[10];
    // The pop-up: the suffix of its caption and its board-line format (three numbers and a text).
    std::string PopupCaptionSuffix;
    std::string PopupBoardLineFormat;
    // The two the module fetches and never shows.
    std::string Unused1;
    std::string Unused2;
};

// The texts as they stand now; Reload fetches them again from the language library.
const TNoticeTexts& Texts();
void ReloadTexts();

// Text number of the language library, or fallback when the library is missing or has none.
std::string LanguageText(int number, const std::string& fallback);

} // namespace noticeboard
