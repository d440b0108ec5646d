/*
 * Keeps one shared set of texts, filled with design values at first use and overwritten from the
 * language library by ReloadTexts. Two tables tie each text number to its field or board index and
 * to its design value, and LanguageText chooses between the library's text and the fallback.
 */
#include "modules/noticeboard/noticetexts.h"

#include "common/bindings/tongueboxinterface.h"

#include <cstddef>

namespace noticeboard {

namespace {

struct TTextSlot {
    int Number;
    std::string TNoticeTexts::*Field;
    const char* Design;
};

// The first filling and each reload both run over this table, so a new field needs a row here or
// it stays empty.
const TTextSlot Slots[] = {
    {3291, &TNoticeTexts::ColumnId, "編號"},
    {31079, &TNoticeTexts::ColumnDate, "日期"},
    {32229, &TNoticeTexts::ColumnTime, "時間"},
    {32287, &TNoticeTexts::ColumnSubject, "主旨"},
    {20273, &TNoticeTexts::DefaultCaption, "Vantoro  即時訊息"},
    {20275, &TNoticeTexts::CaptionSuffix, "  即時訊息"},
    {32706, &TNoticeTexts::BulletinTitle, "本日公告"},
    {34341, &TNoticeTexts::NoMessageTitle, "目前沒有訊息"},
    {32683, &TNoticeTexts::BoardHeaderRow, "<TH>代碼<TH>名稱<TH>成交價"},
    {33458, &TNoticeTexts::BoardNamePrefix, " "},
    {33527, &TNoticeTexts::BoardAfterRows, "</TABLE><P ALIGN=center>"},
    {33840, &TNoticeTexts::BoardClosingFormat, "資料時間：%s"},
    {32645, &TNoticeTexts::BoardEmptyFormat, "%s：沒有看盤資料"},
    {32289, &TNoticeTexts::BoardNamePrefixText, "看盤"},
    {3471, &TNoticeTexts::PopupCaptionSuffix, "訊息"},
    {20154, &TNoticeTexts::PopupBoardLineFormat, "%02d.%02d:%02d  看盤%s  "},
    {3406, &TNoticeTexts::Unused1, "--"},
    {32593, &TNoticeTexts::Unused2, "設定"},
};

// T0 to T9.
const std::pair<int, const char*> BoardNameSlots[10] = {
    {315, "一"},   {337, "二"},   {32586, "三"}, {34261, "四"}, {34262, "五"},
    {34263, "六"}, {34264, "七"}, {34265, "八"}, {34266, "九"}, {34267, "十"},
};

TNoticeTexts& Current()
{
    static TNoticeTexts texts = [] {
        TNoticeTexts t;
        for (const TTextSlot& s : Slots)
            t.*s.Field = s.Design;
        for (std::size_t i = 0; i < 10; ++i)
            t.BoardNames[i] = BoardNameSlots[i].second;
        return t;
    }();
    return texts;
}

} // namespace

std::string LanguageText(int number, const std::string& fallback)
{
    const char* text = tonguebox::GetString ? tonguebox::GetString(number, 0) : nullptr;
    if (!text || !*text)
        return fallback;
    // Copied into a string of its own, so the result does not depend on how long the library keeps
    // its buffer.
    std::string value(text);
    // The language library marks a text it does not have with "UDS".
    if (value.rfind("UDS", 0) == 0)
        return fallback;
    return value;
}

const TNoticeTexts& Texts()
{
    return Current();
}

void ReloadTexts()
{
    // The fields are changed in place: a reference got from Texts() stays valid and sees the new
    // texts. A text the library lacks goes back to its design value, not to that of the language
    // before.
    TNoticeTexts& t = Current();
    for (const TTextSlot& s : Slots)
        t.*s.Field = LanguageText(s.Number, s.Design);
    for (std::size_t i = 0; i < 10; ++i)
        t.BoardNames[i] = LanguageText(BoardNameSlots[i].first, BoardNameSlots[i].second);
}

} // namespace noticeboard
