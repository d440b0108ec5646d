/*
 * Collects the server's file list frame by frame, writes it to the results file, and decides from
 * stamps and digests which side has to be copied. A list frame's scnt drives the collecting: 0
 * starts over, a positive number adds an element, -1 stores the list. The list and the last
 * synchronisation stamp share one ini file in separate sections.
 */
#include "uploader/configsync.h"

#include "platform/core/fileutils.h"
#include "platform/core/meminifile.h"
#include "uploader/uploadframes.h"

#include <cctype>
#include <cstdio>

namespace {

std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The number in stamp[from, from + count), 0 when it is not one.
long long StampPart(const std::string& stamp, std::size_t from, std::size_t count)
{
    // A stamp that ends before the part counts as 0: the time of "20240105" is 0. So does a part
    // holding an "X" from PadStamp.
    if (stamp.size() < from + 1)
        return 0;
    const std::string part = stamp.substr(from, count);
    long long n = 0;
    for (char c : part) {
        if (c < '0' || c > '9')
            return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

} // namespace

std::string PadStamp(std::string stamp)
{
    if (stamp.size() < 14)
        stamp.append(14 - stamp.size(), 'X');
    return stamp;
}

bool TConfigList::ReadListElement(const TFrameFields& frame, const std::string& resultsFile)
{
    // -2 stands for a missing scnt, since 0 and -1 have meanings of their own.
    const long long scnt = frame.Number("scnt", -2);
    if (scnt == -2)
        return false;
    // These defaults stay in force when no "dfocfg" element follows; the all-"X" stamp compares as
    // date 0 and time 0.
    if (scnt == 0) {
        Elements.clear();
        ServerMd5.clear();
        ServerStamp = std::string(14, 'X');
        ServerFileName = "SyncConfigDefault.xml";
        return false;
    }
    if (scnt > 0) {
        const long long dln = frame.Number("dln", 0);
        const std::string text = frame.Data(dln);
        if (text.empty())
            return false;
        // The added comma ends the last field with a separator like the others.
        const std::string element = text + ",";
        TFrameFields item;
        SplitFrameFields(element.data(), static_cast<int>(element.size()), item, ',');
        if (item.Value("softn") == "dfocfg") {
            ServerMd5 = Lower(item.Value("md5"));
            ServerStamp = item.Value("xtime");
            ServerFileName = item.Value("cfgfn");
        }
        Elements.push_back(text);
        return false;
    }
    if (scnt != -1)
        return false;
    ForceDirectories(ExtractFilePath(resultsFile));
    TMemIniFile ini(resultsFile);
    // Without this, a list shrinking from five elements to three would leave the old Item003 and
    // Item004 behind.
    ini.EraseSection("ConfigFileList");
    char key[32]; // "Item" and any index
    for (std::size_t i = 0; i < Elements.size(); ++i) {
        std::snprintf(key, sizeof key, "Item%03zu", i);
        ini.WriteString("ConfigFileList", key, Elements[i]);
    }
    ini.UpdateFile();
    return true;
}

// Reads the old stamp and replaces it with the server's in one go, even when the answer is None. A
// second call with the same server stamp therefore finds both sides equal, so the result of the
// first call must be kept.
TSyncDirection DecideSync(const std::string& resultsFile, const std::string& serverStamp, const std::string& localMd5,
                          const std::string& serverMd5)
{
    const std::string server = PadStamp(serverStamp);
    std::string local;
    {
        ForceDirectories(ExtractFilePath(resultsFile));
        TMemIniFile ini(resultsFile);
        local = ini.ReadString("LastSync", "SyncTime", "");
        ini.WriteString("LastSync", "SyncTime", server);
        ini.UpdateFile();
    }
    // Dates decide first, times only on a tie: local 20240105120000 against server 20240103090000
    // gives Upload. With no stamp recorded the local side is 0, so a valid server stamp gives
    // Download.
    const long long localDate = StampPart(local, 0, 8), serverDate = StampPart(server, 0, 8);
    const long long localTime = StampPart(local, 8, 6), serverTime = StampPart(server, 8, 6);
    TSyncDirection d = TSyncDirection::None;
    if (localDate != serverDate)
        d = localDate > serverDate ? TSyncDirection::Upload : TSyncDirection::Download;
    else if (localTime != serverTime)
        d = localTime > serverTime ? TSyncDirection::Upload : TSyncDirection::Download;
    // Equal digests overrule the stamps, and two empty digests count as equal.
    if (Lower(localMd5) == Lower(serverMd5))
        return TSyncDirection::None;
    return d;
}

void RecordMd5Mismatch(const std::string& appFolder, const std::string& path, const std::string& localMd5,
                       const std::string& serverMd5)
{
    const std::string file = appFolder + "/Config/UploaderErrorList.ini";
    ForceDirectories(ExtractFilePath(file));
    TMemIniFile ini(file);
    // The path is the section name, so a later mismatch of the same file replaces the earlier
    // entry.
    ini.WriteString(path, "LocalMD5", localMd5);
    ini.WriteString(path, "ServerMD5", serverMd5);
    ini.UpdateFile();
}
