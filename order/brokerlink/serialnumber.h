// TSerialNumber: the serial numbers of tag 195 that make every order of an installation unique
// without the server: a six-character installation prefix kept in "SerialNumber.ini", a
// three-character stamp of the start, a four-character stamp of the current second (day, hour,
// minute, second in base 62) and a counter within that second. TAdapterInfo lists the network
// adapters whose hardware address ties the prefix to the machine.
#pragma once

#include "common/base/manager.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// Base-62 digit of a value from 0 to 61.
char Base62Digit(int value);

class TAdapterInfo {
public:
    // Adapter kinds as the settings file names them.
    enum : int {
        KindOther = 1,
        KindEthernet = 6,
        KindTokenRing = 9,
        KindFddi = 15,
        KindPpp = 23,
        KindLoopback = 24,
        KindSlip = 28
    };
    struct TAdapter {
        std::string Name;
        std::string Description;
        unsigned char Address[6] = {};
        int Type = KindOther;
    };

    // Queries the adapters at once.
    TAdapterInfo();
    int Count() const { return static_cast<int>(adapters_.size()); }
    // Null for an index outside the list.
    const TAdapter* Get(int index) const;
    // 0 when the query succeeded.
    int Result() const { return result_; }
    // "%02X:%02X:%02X:%02X:%02X:%02X".
    static std::string AddressText(const unsigned char* address);
    // The kind's name in the settings file ("MIB_IF_TYPE_ETHERNET", ... "MIB_IF_TYPE_UNKNOWN").
    static const char* KindName(int kind);
    // Tests replace the list.
    void Replace(std::vector<TAdapter> adapters, int result)
    {
        adapters_ = std::move(adapters);
        result_ = result;
    }

private:
    std::vector<TAdapter> adapters_;
    int result_ = 0;
};

class TSerialNumber : public TManager {
public:
    // Reads or makes the prefix for the folder (which holds "SerialNumber.ini"), then the start
    // stamp. adapters: the adapter list to use (null: query the system's).
    explicit TSerialNumber(const std::string& folder, const TAdapterInfo* adapters = nullptr);

    // The next serial number (16 characters). Waits, in steps of 100 ms, while a thousand were
    // given out in the current second.
    std::string Next();

    const std::string& Prefix() const { return prefix_; }
    const std::string& StartStamp() const { return start_; }
    const std::string& HardwareAddress() const { return address_; }
    const std::string& InstallPath() const { return installPath_; }
    // The four characters of a moment: day, hour, minute and second in base 62.
    static std::string TimeStamp(TDateTime moment);

private:
    void MakePrefix(const TAdapterInfo& adapters);

    std::mutex mutex_;
    int count_ = 0;
    int lastTime_ = -1; // hhnnss of the last number (none yet)
    std::string prefix_;
    std::string start_;
    std::string installPath_;
    std::string address_;
};
