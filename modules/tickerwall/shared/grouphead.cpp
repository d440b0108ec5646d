#include "modules/tickerwall/shared/grouphead.h"

#include "common/quotes/relinfo.h"
#include "common/records/boardrecords.h"
#include "modules/tickerwall/shared/hintconfig.h"

#include <string>

TGroupHead::TGroupHead(records::TGrpHead* record)
    : TAttendant(nullptr),
      FDefaultHints(std::make_unique<THintConfigDef>()),
      FUserHints(std::make_unique<THintConfig>())
{
    Attach(record);
}

TGroupHead::~TGroupHead() = default;

const records::TGrpHead* TGroupHead::Rec() const
{
    return static_cast<const records::TGrpHead*>(FRecord);
}

void TGroupHead::Attach(void* record)
{
    TAttendant::Attach(record);
    AttachHints();
}

void TGroupHead::AttachHints()
{
    auto* head = static_cast<records::TGrpHead*>(FRecord);
    FDefaultHints->Attach(head ? &head->Hint.Default : nullptr);
    FUserHints->Attach(head ? &head->Hint.UserSet : nullptr);
}

std::uint32_t TGroupHead::GetContentType() const
{
    return Rec() ? Rec()->ctype : 0;
}
std::uint32_t TGroupHead::GetContentId() const
{
    return Rec() ? Rec()->cid : 0;
}
std::uint32_t TGroupHead::GetSeq() const
{
    return Rec() ? Rec()->seq : 0;
}
std::int32_t TGroupHead::GetExchange() const
{
    return Rec() ? static_cast<std::uint16_t>(Rec()->exc) : 0;
}

records::CodePageText TGroupHead::GetCaption() const
{
    if (!Rec())
        return records::CodePageText();
    std::string name = Rec()->Name;
    if (Rec()->ctype == 2) {
        static const std::string mark = "#DFO";
        const std::string& definition = Rec()->Hint.UserSet.QuoteDef;
        for (std::size_t at = name.find(mark); at != std::string::npos; at = name.find(mark, at + definition.size()))
            name.replace(at, mark.size(), definition);
    }
    return ConvertQuoteText(records::CodePageText(name));
}
