/*
 * Reads property and category header records of the quote store: TPropHeader caches code and name
 * when a record is attached and reads ids and members from the record at each call.
 */
#include "common/quotes/propheader.h"

#include "common/quotes/relinfo.h"
#include "common/records/storerecords.h"
#include "platform/core/stringlist.h"
#include "platform/core/textcodec.h"

#include <string>

// The base starts with null, and Attach then sets the record and fills the cached texts in one
// place.
TPropHeader::TPropHeader(records::TPropertyRecord* record) : TAttendant(nullptr)
{
    Attach(record);
}

const records::TPropertyRecord* TPropHeader::Rec() const
{
    return static_cast<const records::TPropertyRecord*>(FRecord);
}

void TPropHeader::Attach(void* record)
{
    TAttendant::Attach(record);
    FCode = Rec() ? records::FieldText(Rec()->Code) : records::CodePageText();
    FName = Rec() ? records::FieldText(Rec()->Name) : records::CodePageText();
}

std::int32_t TPropHeader::GetGroupId() const
{
    return Rec() ? Rec()->ValueA : 0;
}

std::int32_t TPropHeader::GetParentId() const
{
    return Rec() ? Rec()->ValueB : 0;
}

records::CodePageText TPropHeader::GetName() const
{
    return ConvertQuoteText(FName);
}

bool TPropHeader::ForEachItem(TPropItemCallback callback, void* data) const
{
    if (!callback || !Rec())
        return false;
    // A record without a member list makes no callback and still gives true. The item text lives
    // only for the duration of its callback.
    const TStringList* members = Rec()->Members;
    for (int i = 0; members && i < members->Count(); ++i) {
        const std::string item = plat::Cp950CutToWidth(members->Get(i), 31);
        callback(item.c_str(), data);
    }
    return true;
}

std::int32_t TCateHeader::GetId() const
{
    return FRecord ? static_cast<const records::TCategoryRecord*>(FRecord)->ValueA : 0;
}
