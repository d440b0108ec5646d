/*
 * Builds order serial numbers from a stored prefix, the start time, the current time and a
 * counter. TAdapterInfo lists the network adapters, and TSerialNumber uses them to decide whether
 * the prefix in SerialNumber.ini still belongs to this machine and folder; if not, it makes and
 * saves a new one. Prefix and start stamp are fixed in the constructor, and Next then adds the
 * changing part under a lock.
 */
#include "order/brokerlink/serialnumber.h"

#include "platform/core/clock.h"
#include "platform/core/meminifile.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if_arp.h>
#include <sys/socket.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>

namespace {

// The position is the digit's value: 10 is "A", 36 is "a", 61 is "z". The characters rise in ASCII
// order, so stamps of equal length sort as text by their values.
constexpr const char* Digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr const char* Section = "SerialNumber";
// The value of the pseudo address, fixed for the library.
constexpr std::uint32_t LibraryValue = 0x52544E56u; // "VNTR"

int KindOfArp(int arp)
{
    switch (arp) {
    case ARPHRD_ETHER:
        return TAdapterInfo::KindEthernet;
    case ARPHRD_IEEE802:
        return TAdapterInfo::KindTokenRing;
    case ARPHRD_FDDI:
        return TAdapterInfo::KindFddi;
    case ARPHRD_PPP:
        return TAdapterInfo::KindPpp;
    case ARPHRD_LOOPBACK:
        return TAdapterInfo::KindLoopback;
    case ARPHRD_SLIP:
        return TAdapterInfo::KindSlip;
    default:
        return TAdapterInfo::KindOther;
    }
}

// One character per part: 13:05:09 gives "D59".
std::string Stamp3(int hour, int minute, int second)
{
    return {Base62Digit(hour % 24), Base62Digit(minute % 60), Base62Digit(second % 60)};
}

// Local time; 2010-12-31 23:59:59.99 when it cannot be decoded.
void LocalParts(TDateTime moment, int& year, int& month, int& day, int& hour, int& minute, int& second)
{
    int ms = 0;
    // Written as a negated range so that a moment that is not a number also takes the fixed date.
    if (!(moment > -693594.0 && moment < 2958466.0)) {
        year = 2010;
        month = 12;
        day = 31;
        hour = 23;
        minute = 59;
        second = 59;
        return;
    }
    DecodeDateTime(moment, year, month, day, hour, minute, second, ms);
}

} // namespace

// A value outside 0 to 61 gives "0" instead of reading past the digits.
char Base62Digit(int value)
{
    return value >= 0 && value < 62 ? Digits[value] : '0';
}

// ---------------------------------------------------------------------------------------------
// TAdapterInfo

TAdapterInfo::TAdapterInfo()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        // The list stays empty on failure, and MakePrefix reads the result code as a reason to
        // make a new prefix.
        result_ = errno ? errno : -1;
        return;
    }
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        // An interface appears once per address family; only the AF_PACKET entry carries the
        // hardware address. Entries may also have no address at all.
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_PACKET || !a->ifa_name)
            continue;
        const auto* ll = reinterpret_cast<const sockaddr_ll*>(a->ifa_addr);
        TAdapter adapter;
        adapter.Name = a->ifa_name;
        adapter.Description = a->ifa_name;
        // Hardware addresses can be shorter or longer than six bytes, so at most six are taken.
        std::memcpy(adapter.Address, ll->sll_addr, std::min<std::size_t>(6, ll->sll_halen));
        int arp = ll->sll_hatype;
        // The type in sysfs takes precedence; if the file cannot be opened, the type from the
        // socket address stands.
        std::ifstream type("/sys/class/net/" + adapter.Name + "/type");
        if (type)
            type >> arp;
        adapter.Type = KindOfArp(arp);
        adapters_.push_back(std::move(adapter));
    }
    freeifaddrs(list);
}

const TAdapterInfo::TAdapter* TAdapterInfo::Get(int index) const
{
    return index >= 0 && index < Count() ? &adapters_[static_cast<std::size_t>(index)] : nullptr;
}

// Needs six readable bytes. MakePrefix compares this text with the saved one, so another format
// would make saved addresses fail to match and force new prefixes.
std::string TAdapterInfo::AddressText(const unsigned char* a)
{
    char text[24];
    std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", a[0], a[1], a[2], a[3], a[4], a[5]);
    return text;
}

const char* TAdapterInfo::KindName(int kind)
{
    switch (kind) {
    case KindOther:
        return "MIB_IF_TYPE_OTHER";
    case KindEthernet:
        return "MIB_IF_TYPE_ETHERNET";
    case KindTokenRing:
        return "MIB_IF_TYPE_TOKENRING";
    case KindFddi:
        return "MIB_IF_TYPE_FDDI";
    case KindPpp:
        return "MIB_IF_TYPE_PPP";
    case KindLoopback:
        return "MIB_IF_TYPE_LOOPBACK";
    case KindSlip:
        return "MIB_IF_TYPE_SLIP";
    default:
        return "MIB_IF_TYPE_UNKNOWN";
    }
}

// ---------------------------------------------------------------------------------------------
// TSerialNumber

TSerialNumber::TSerialNumber(const std::string& folder, const TAdapterInfo* adapters) : TManager(folder)
{
    if (adapters) {
        MakePrefix(*adapters);
    } else {
        const TAdapterInfo system;
        MakePrefix(system);
    }
    int y, mo, d, h, mi, s;
    LocalParts(Now(), y, mo, d, h, mi, s);
    // Taken once per object, so runs that share a stored prefix still differ by their start time.
    start_ = Stamp3(h, mi, s);
}

void TSerialNumber::MakePrefix(const TAdapterInfo& adapters)
{
    const std::string file = Folder() + "/SerialNumber.ini";
    TMemIniFile ini(file);
    prefix_ = ini.ReadString(Section, "PrefixNumber", "");
    installPath_ = ini.ReadString(Section, "InstallPath", "");
    address_ = ini.ReadString(Section, "MacAddress", "");
    // A copied or moved folder no longer matches InstallPath and gets its own prefix, while the
    // saved address is kept if there is one.
    bool remake = prefix_.empty() || installPath_ != Folder() || address_.empty();
    if (!remake) {
        bool found = false;
        for (int i = 0; i < adapters.Count() && !found; ++i)
            found = TAdapterInfo::AddressText(adapters.Get(i)->Address) == address_;
        // The saved address must belong to a present adapter. Otherwise it is cleared, which makes
        // the code below choose another.
        if (adapters.Result() != 0 || !found) {
            remake = true;
            address_.clear();
        }
    }
    if (!remake)
        return;

    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    const long long upSeconds = boot.tv_sec;
    int y, mo, d, h, mi, s;
    LocalParts(Now(), y, mo, d, h, mi, s);
    // Six characters, time since boot and then local time: 93784 seconds up is 1 day 2:03:04, so
    // "234", and at 13:05:09 the prefix is "234D59".
    prefix_ = Stamp3(static_cast<int>(upSeconds / 3600 % 24), static_cast<int>(upSeconds / 60 % 60),
                     static_cast<int>(upSeconds % 60)) +
        Stamp3(h, mi, s);
    installPath_ = Folder();
    if (address_.empty()) {
        for (int i = 0; i < adapters.Count(); ++i) {
            const unsigned char* a = adapters.Get(i)->Address;
            // All-zero addresses, as the loopback adapter has, are passed over. The loop does not
            // stop at a match, so the last usable adapter counts.
            if (a[0] | a[1] | a[2] | a[3] | a[4] | a[5])
                address_ = TAdapterInfo::AddressText(a);
        }
    }
    if (address_.empty()) {
        const auto self = reinterpret_cast<std::uintptr_t>(this);
        // With no usable adapter, the address is made of the library's value, lowest byte first,
        // and the two low bytes of this object's memory address.
        const unsigned char pseudo[6] = {static_cast<unsigned char>(LibraryValue & 0xFF),
                                         static_cast<unsigned char>(LibraryValue >> 8 & 0xFF),
                                         static_cast<unsigned char>(LibraryValue >> 16 & 0xFF),
                                         static_cast<unsigned char>(LibraryValue >> 24 & 0xFF),
                                         static_cast<unsigned char>(self & 0xFF),
                                         static_cast<unsigned char>(self >> 8 & 0xFF)};
        address_ = TAdapterInfo::AddressText(pseudo);
    }
    // Drops the section named after a former address along with the old values.
    ini.Clear();
    ini.WriteString(Section, "PrefixNumber", prefix_);
    ini.WriteString(Section, "InstallPath", installPath_);
    ini.WriteString(Section, "MacAddress", address_);
    for (int i = 0; i < adapters.Count(); ++i) {
        const TAdapterInfo::TAdapter* a = adapters.Get(i);
        ini.WriteString(address_, "AdapterName", a->Name);
        ini.WriteString(address_, "Description", a->Description);
        ini.WriteString(address_, "Type", TAdapterInfo::KindName(a->Type));
    }
    try {
        ini.UpdateFile();
    } catch (...) {
        // A folder that cannot be written makes a new prefix at the next start.
    }
}

// Day, hour, minute and second, one character each: the 31st at 13:05:09 gives "VD59".
std::string TSerialNumber::TimeStamp(TDateTime moment)
{
    int y, mo, d, h, mi, s;
    LocalParts(moment, y, mo, d, h, mi, s);
    return {Base62Digit(d), Base62Digit(h), Base62Digit(mi), Base62Digit(s)};
}

std::string TSerialNumber::Next()
{
    for (;;) {
        {
            // The lock ends with this inner block, so a thread waiting for the next second does
            // not hold up the others while it sleeps.
            std::lock_guard lock(mutex_);
            const TDateTime now = Now();
            int y, mo, d, h, mi, s;
            LocalParts(now, y, mo, d, h, mi, s);
            const int value = h * 10000 + mi * 100 + s;
            bool ready = true;
            // The counter starts at 000 in each new second and ends at 999, which allows 1000
            // serials a second; a further call waits until the second changes.
            if (value != lastTime_)
                count_ = 0;
            else if (count_ < 999)
                ++count_;
            else
                ready = false;
            if (ready) {
                lastTime_ = value;
                char counter[16];
                std::snprintf(counter, sizeof counter, "%03d", count_);
                // With prefix "234D59" and a start at 14:00:00, the first serial on the 31st at
                // 14:00:01 is "234D59E00VE01000". The stamp uses the same moment as the counter's
                // check, so the two cannot fall into different seconds.
                return prefix_ + start_ + TimeStamp(now) + counter;
            }
        }
        Sleep(100);
    }
}
