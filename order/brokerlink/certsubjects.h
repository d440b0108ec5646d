// Certificate subjects built from an account record, the reading of a certificate's expiry text
// by signing library type, and the local time zone offset.
#pragma once

#include "platform/core/datetime.h"

#include <string>

namespace records {
struct AccountRecord;
}

namespace certsubjects {

struct TSubjectSettings {
    // For accounts without an organisation unit of their own.
    std::string defaultUnit;
    // The certificate authority's organisation in the path form.
    std::string caOrganization;
};

// The account's subject when it has one; else, with the account's organisation unit (empty:
// the default unit):
//   1: "OU=<unit>\nCN=<identity>"
//   2: "OU=<unit>\nCN=TW<identity>1"
//   3: "<unit>/<identity><branch><number>" with the unit, else
//      "TW/<organisation>/<default unit>/<identity><branch><number, 7 digits>"
// Texts are those of the record (CP950).
std::string BuildSubjectDN(const records::AccountRecord& account, const std::string& unit,
                           const TSubjectSettings& settings);
std::string BuildSubjectDNNumbered(const records::AccountRecord& account, const std::string& unit,
                                   const TSubjectSettings& settings);
std::string BuildSubjectPath(const records::AccountRecord& account, const std::string& unit,
                             const TSubjectSettings& settings);

// Minutes east of UTC of the local zone now, as sign, hours and minutes; 480 when the zone cannot
// be told. False when the hours exceed 24 or the minutes 60.
bool GetLocalZoneOffset(char& sign, int& hours, int& minutes);
// The expiry text of a certificate as the component of libType writes it, in local time. False
// for an empty or unreadable text and for types whose components give none.
bool ReadCertNotAfter(int libType, const std::string& notAfter, TDateTime& local);

} // namespace certsubjects
