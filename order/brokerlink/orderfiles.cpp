/*
 * Turns certificate entries and reserve records into the bytes of their files, and reads the
 * certificate file back. The certificate container has two parallel sub-streams: raw fixed-size
 * entries, and text lines whose position alone ties a protected password to its entry. Loading
 * walks both with one index and puts the readable password into the entry. Saving goes the other
 * way and blanks the field before the entry's bytes are taken. The reserve file is only written
 * here, as a version number followed by equal slots.
 */
#include "order/brokerlink/orderfiles.h"

#include "common/codecs/drovakstream.h"
#include "common/records/orderrecords.h"

#include "platform/core/atomicfile.h"
#include "platform/core/fileutils.h"
#include "platform/core/streams.h"
#include "platform/crypto/storedsecret.h"

#include <cstring>

using records::CertFileRecord;
using records::ReserveRecord;

// Entries go to and from the file as raw memory, so a change of size would shift every entry after
// the first.
static_assert(sizeof(CertFileRecord) == 320);
// The reserve file's image: the record up to its detail list, then four meaningless bytes.
static_assert(offsetof(ReserveRecord, ComboId) == 96);
// 96 bytes of fields plus 4; the last 4 bytes of each 104-byte slot stay zero.
inline constexpr std::size_t kReserveImage = 100;

namespace {

std::string StreamText(const TDrovakStream& container, const char* name)
{
    TMemoryStream stream;
    container.GetStream(name, &stream);
    return std::string(static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
}

void AddText(TDrovakStream& container, const char* name, const std::string& text)
{
    TMemoryStream stream;
    if (!text.empty())
        stream.Write(text.data(), static_cast<int>(text.size()));
    // Writing leaves the position behind the last byte, so the stream is handed over rewound.
    stream.Seek(0, 0);
    container.AddStream(name, &stream);
}

// Blank lines are kept, because a line's index is its entry's index: "a\r\n\r\nb\r\n" gives "a",
// "" and "b". The final line break adds no further line.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        pos = end + 1;
    }
    return lines;
}

} // namespace

bool LoadCertFileInfo(const std::string& path, std::vector<CertFileRecord>& entries, std::string& problem)
{
    entries.clear();
    // A missing file returns false with an empty problem, while an unreadable one leaves a text;
    // the caller can tell them apart by that.
    if (!FileExists(path)) {
        problem.clear();
        return false;
    }
    TDrovakStream container;
    try {
        container.LoadFromFile(path);
    } catch (const std::exception& e) {
        problem = std::string("<CertFileInfo><") + e.what() + ">";
        return false;
    }
    const std::string records = StreamText(container, CertFileStream);
    if (records.size() % sizeof(CertFileRecord) != 0) {
        problem = "<CertFileInfo><KVCA is not a whole number of entries>";
        return false;
    }
    const std::vector<std::string> secrets = Lines(StreamText(container, CertSecretStream));
    // 640 bytes give two entries. Fewer secret lines than entries is allowed: the rest keep the
    // text of their own field.
    for (std::size_t i = 0; i < records.size() / sizeof(CertFileRecord); ++i) {
        CertFileRecord entry;
        std::memcpy(&entry, records.data() + i * sizeof entry, sizeof entry);
        // Texts end inside their fields, whatever the file held.
        entry.BranchCode[sizeof entry.BranchCode - 1] = '\0';
        entry.AccountNo[sizeof entry.AccountNo - 1] = '\0';
        entry.CertFile[sizeof entry.CertFile - 1] = '\0';
        entry.CertPassword[sizeof entry.CertPassword - 1] = '\0';
        if (i < secrets.size() && !secrets[i].empty()) {
            const std::string plain = plat::UnprotectStoredSecret(secrets[i]);
            std::memset(entry.CertPassword, 0, sizeof entry.CertPassword);
            // At least one byte of the cleared field stays zero, so a longer password is cut and
            // still terminated.
            std::memcpy(entry.CertPassword, plain.data(), std::min(plain.size(), sizeof entry.CertPassword - 1));
        }
        entries.push_back(entry);
    }
    problem.clear();
    return true;
}

bool SaveCertFileInfo(const std::string& path, const std::vector<CertFileRecord>& entries)
{
    if (entries.empty()) {
        DeleteFile(path);
        return true;
    }
    std::string records;
    std::string secrets;
    // Each entry is a copy, so blanking its password leaves the caller's list as it was.
    for (CertFileRecord entry : entries) {
        const std::string plain(entry.CertPassword, strnlen(entry.CertPassword, sizeof entry.CertPassword));
        // An empty password still writes its line break; without it later passwords would move up
        // to the wrong entries.
        secrets += (plain.empty() ? std::string() : plat::ProtectStoredSecret(plain)) + "\r\n";
        explicit_bzero(entry.CertPassword, sizeof entry.CertPassword);
        records.append(reinterpret_cast<const char*>(&entry), sizeof entry);
    }
    TDrovakStream container;
    AddText(container, CertFileStream, records);
    AddText(container, CertSecretStream, secrets);
    try {
        container.SaveToFile(path);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool SaveReserveFile(const std::string& path, const std::vector<const ReserveRecord*>& reserves)
{
    if (reserves.empty()) {
        DeleteFile(path);
        return true;
    }
    std::string bytes(4, '\0');
    const std::int32_t version = ReserveFileVersion;
    std::memcpy(bytes.data(), &version, sizeof version);
    for (const ReserveRecord* r : reserves) {
        // Two reserves make a file of 4 + 2 * 104 = 212 bytes.
        std::string image(ReserveRecordSize, '\0');
        std::memcpy(image.data(), r, kReserveImage);
        bytes += image;
    }
    return plat::WriteFileAtomic(path, bytes);
}
