/*
 * Derives certificate subject texts from an account record and turns a certificate's expiry text
 * into a local TDateTime. The three builders share one rule: a subject stored in the record wins,
 * and only without one is a text composed. ReadCertNotAfter picks a text layout by library type,
 * reads it through Digits and, for UTC layouts, adds the offset from GetLocalZoneOffset. Nothing
 * is kept between calls.
 */
#include "order/brokerlink/certsubjects.h"

#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "platform/core/sysutils.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

namespace certsubjects {

namespace {

int AccountNumber(const records::AccountRecord& a)
{
    return std::atoi(records::FieldString(a.AccountNo).c_str());
}

// Running past the end also gives 0, so callers need no length check before reading a short text.
int Digits(const std::string& s, std::size_t from, std::size_t count)
{
    int v = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (i >= s.size() || s[i] < '0' || s[i] > '9')
            return 0; // a field that is not a number reads as 0
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

} // namespace

std::string BuildSubjectDN(const records::AccountRecord& a, const std::string& unit, const TSubjectSettings& s)
{
    const std::string own = records::FieldString(a.CertSubject);
    if (!own.empty())
        return own;
    return "OU=" + (unit.empty() ? s.defaultUnit : unit) + "\nCN=" + records::FieldString(a.UserId);
}

std::string BuildSubjectDNNumbered(const records::AccountRecord& a, const std::string& unit, const TSubjectSettings& s)
{
    const std::string own = records::FieldString(a.CertSubject);
    if (!own.empty())
        return own;
    return "OU=" + (unit.empty() ? s.defaultUnit : unit) + "\nCN=TW" + records::FieldString(a.UserId) + "1";
}

std::string BuildSubjectPath(const records::AccountRecord& a, const std::string& unit, const TSubjectSettings& s)
{
    const std::string own = records::FieldString(a.CertSubject);
    if (!own.empty())
        return own;
    const std::string id = records::FieldString(a.UserId);
    const std::string branch = records::FieldString(a.BranchCode);
    // With a unit the number is unpadded, without one it is filled to seven digits: account 1234
    // ends in "1234" or "0001234".
    if (!unit.empty())
        return Format("%s/%s%s%d", unit, id, branch, AccountNumber(a));
    return "TW/" + s.caOrganization + "/" + s.defaultUnit + "/" + Format("%s%s%07d", id, branch, AccountNumber(a));
}

bool GetLocalZoneOffset(char& sign, int& hours, int& minutes)
{
    int total = 480;
    const std::time_t now = std::time(nullptr);
    struct tm local { };
    if (localtime_r(&now, &local))
        total = static_cast<int>(local.tm_gmtoff / 60);
    sign = total < 0 ? '-' : '+';
    // The sign is taken first, so that division and remainder work on the magnitude: -210 minutes
    // become '-', 3 and 30.
    if (total < 0)
        total = -total;
    hours = total / 60;
    minutes = total % 60;
    return hours <= 24 && minutes <= 60;
}

bool ReadCertNotAfter(int libType, const std::string& t, TDateTime& local)
{
    if (t.empty())
        return false;
    int y, mo, d, h, mi, se;
    bool universal = true;
    // Packed digits in UTC with a four-digit year: "20250131160000" is 31 January 2025, 16:00:00.
    if ((libType >= 1 && libType <= 4) || (libType >= 9 && libType <= 12) || (libType >= 15 && libType <= 24)) {
        y = Digits(t, 0, 4), mo = Digits(t, 4, 2), d = Digits(t, 6, 2);
        h = Digits(t, 8, 2), mi = Digits(t, 10, 2), se = Digits(t, 12, 2);
    } else if (libType == 5 || libType == 6) {
        // One separator stands between fields, hence the gaps at 4, 7, 10, 13 and 16. The text is
        // local time already, so no offset is added.
        y = Digits(t, 0, 4), mo = Digits(t, 5, 2), d = Digits(t, 8, 2);
        h = Digits(t, 11, 2), mi = Digits(t, 14, 2), se = Digits(t, 17, 2);
        universal = false;
    } else if (libType == 25 || libType == 26) {
        y = 2000 + Digits(t, 0, 2), mo = Digits(t, 2, 2), d = Digits(t, 4, 2);
        h = Digits(t, 6, 2), mi = Digits(t, 8, 2), se = Digits(t, 10, 2);
    } else {
        return false;
    }
    TDateTime date = 0, time = 0;
    // An unreadable month or day was read as 0 and is refused here, while missing time digits
    // simply count as 00.
    if (!TryEncodeDate(y, mo, d, date) || !TryEncodeTime(h, mi, se, 0, time))
        return false;
    TDateTime value = date + time;
    if (universal) {
        char sign = '+';
        int hours = 0, minutes = 0;
        if (!GetLocalZoneOffset(sign, hours, minutes))
            return false;
        // A TDateTime counts days and a day has 1440 minutes: +08:00 gives 480 / 1440, a third of
        // a day.
        const double offset = (hours * 60 + minutes) / 1440.0;
        value += sign == '-' ? -offset : offset;
    }
    local = value;
    return true;
}

} // namespace certsubjects
