/*
 * Reads and flags one message head through the pointer held in FRecord, and turns its stored text
 * and time into what the windows show. A wrapper without a head answers with empty text, 0 or
 * unread, but counts as deleted. Attach lets one wrapper serve one head after another.
 */
#include "modules/noticeboard/messenger.h"

#include "common/quotes/relinfo.h"
#include "common/records/boardrecords.h"
#include "modules/noticeboard/boardpage.h"
#include "platform/core/textcodec.h"

#include <charconv>

TMessenger::TMessenger(records::TMessageHead* head) : TAttendant(head) { }

void TMessenger::Attach(void* record)
{
    TAttendant::Attach(record);
}

records::TMessageHead* TMessenger::Head() const
{
    return static_cast<records::TMessageHead*>(FRecord);
}

std::string TMessenger::GetId() const
{
    return Head() ? Head()->MsgId : std::string();
}

std::string TMessenger::GetSendTime() const
{
    return Head() ? Head()->xdSend : std::string();
}

std::string TMessenger::GetSubjectBytes() const
{
    return Head() ? ConvertQuoteText(records::CodePageText(Head()->Subject)).bytes : std::string();
}

std::string TMessenger::GetSubject() const
{
    return QuoteTextToUtf8(GetSubjectBytes());
}

std::uint32_t TMessenger::GetKind() const
{
    return Head() ? Head()->MsgType : 0;
}

std::uint32_t TMessenger::GetSubjectID() const
{
    return Head() ? Head()->SubjectID : 0;
}

bool TMessenger::IsDeleted() const
{
    return !Head() || Head()->Deleted;
}

bool TMessenger::IsRead() const
{
    return Head() && Head()->HadRead;
}

std::string TMessenger::GetFilePath() const
{
    // The id becomes part of a file name, so one that SafeHeadId refuses gives no path. An unknown
    // kind still gets one, ending in tmp.
    if (!Head() || !noticeboard::SafeHeadId(Head()->MsgId))
        return std::string();
    const char* extension = "tmp";
    switch (Head()->MsgType) {
    case MessageBulletin:
        extension = "url";
        break;
    case MessageGeneral:
        extension = "htm";
        break;
    case MessageBoard:
        extension = "brd";
        break;
    case MessageOrder:
        extension = "ord";
        break;
    default:
        break;
    }
    return folder_ + Head()->MsgId + "." + extension;
}

std::string TMessenger::MarkReadAndGetPath()
{
    std::string path = GetFilePath();
    // The head is marked read even when the path came back empty.
    SetHeadRead(true);
    return path;
}

void TMessenger::SetHeadRead(bool read)
{
    if (Head())
        Head()->SetHadRead(read);
}

int SendTimeOfDay(const std::string& sendTime)
{
    if (sendTime.size() <= 9)
        return 0;
    int value = 0;
    // In "20260310 093015" the digits from index 9 read as 93015, which is 09:30:15; without
    // digits there the value stays 0.
    std::from_chars(sendTime.data() + 9, sendTime.data() + sendTime.size(), value);
    return value;
}

std::string QuoteTextToUtf8(const std::string& bytes)
{
    const TQuoteConvertBig5ToGbProc simplified = QuoteConvertBig5ToGbProc();
    // Code page 936 needs both the bound function and its yes; otherwise the bytes are read as
    // 950.
    return simplified && simplified() ? plat::Cp936ToUtf8(bytes) : plat::Cp950ToUtf8(bytes);
}
