#include "common/codecs/drovakstream.h"

#include "common/codecs/blowfish.h"
#include "platform/core/exceptions.h"
#include "platform/core/streams.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

constexpr unsigned char kSignature[8] = {1, 2, 3, 4, 5, 6, 7, 8};
constexpr unsigned char kCompressedMark = 0x26; // '&'
constexpr unsigned char kEncipheredMark = 0x2A; // '*'
constexpr unsigned char kBlankMark = 0x20;
constexpr std::size_t kMaxNameLength = 0xFFFF;
constexpr char kCompressStreamName[] = "KVTR";
const char kCorruptText[] = "File is corrupt.";

// Names are compared and ordered without regard to the case of ASCII letters.
int CompareNames(const std::string& a, const std::string& b)
{
    const auto up = [](char c) { return static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 32 : c); };
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int d = up(a[i]) - up(b[i]);
        if (d)
            return d;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

void WriteInt32(TStream* stream, std::int32_t value)
{
    unsigned char b[4];
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<unsigned char>(static_cast<std::uint32_t>(value) >> (8 * i));
    stream->WriteBuffer(b, 4);
}

std::int32_t ReadInt32(TStream* stream)
{
    unsigned char b[4];
    stream->ReadBuffer(b, 4);
    return static_cast<std::int32_t>(std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
                                     std::uint32_t(b[3]) << 24);
}

} // namespace

TDrovakStream::TDrovakStream() = default;

TDrovakStream::~TDrovakStream()
{
    ClearStreams();
}

TDrovakStream::EntryList::iterator TDrovakStream::Find(EntryList& list, const std::string& name)
{
    auto it = std::lower_bound(list.begin(), list.end(), name,
                               [](const Entry& e, const std::string& n) { return CompareNames(e.name, n) < 0; });
    return it != list.end() && CompareNames(it->name, name) == 0 ? it : list.end();
}

TDrovakStream::EntryList::const_iterator TDrovakStream::Find(const EntryList& list, const std::string& name)
{
    return Find(const_cast<EntryList&>(list), name);
}

bool TDrovakStream::Insert(EntryList& list, const std::string& name, std::unique_ptr<TMemoryStream> data)
{
    auto it = std::lower_bound(list.begin(), list.end(), name,
                               [](const Entry& e, const std::string& n) { return CompareNames(e.name, n) < 0; });
    if (it != list.end() && CompareNames(it->name, name) == 0)
        return false;
    list.insert(it, Entry{name, std::move(data)});
    return true;
}

void TDrovakStream::AddStream(const std::string& name, TStream* stream)
{
    if (name.empty() || !stream)
        return;
    // The file carries a 16-bit name length and a signed 32-bit data length.
    if (name.size() > kMaxNameLength)
        throw EStreamError("Sub-stream name longer than 65,535 bytes");
    if (stream->Size() > std::numeric_limits<std::int32_t>::max())
        throw EStreamError("Sub-stream of 2 GiB or more");
    if (Find(streams_, name) != streams_.end())
        return;
    auto data = std::make_unique<TMemoryStream>();
    data->CopyFrom(stream, 0);
    Insert(streams_, name, std::move(data));
}

void TDrovakStream::GetStream(const std::string& name, TStream* stream) const
{
    if (name.empty() || !stream)
        return;
    const auto it = Find(streams_, name);
    if (it != streams_.end() && it->data->Size() > 0)
        stream->WriteBuffer(it->data->Memory(), static_cast<int>(it->data->Size()));
    stream->SetPosition(0);
}

void TDrovakStream::RemoveStream(const std::string& name)
{
    if (name.empty())
        return;
    const auto it = Find(streams_, name);
    if (it != streams_.end())
        streams_.erase(it);
}

void TDrovakStream::ClearStreams()
{
    streams_.clear();
}

void TDrovakStream::WriteStr(const std::string& text, TStream* stream)
{
    if (text.size() > kMaxNameLength)
        throw EStreamError("Sub-stream name longer than 65,535 bytes");
    const unsigned char length[2] = {static_cast<unsigned char>(text.size()),
                                     static_cast<unsigned char>(text.size() >> 8)};
    stream->WriteBuffer(length, 2);
    stream->WriteBuffer(text.data(), static_cast<int>(text.size()));
}

std::string TDrovakStream::ReadStr(TStream* stream)
{
    unsigned char length[2];
    stream->ReadBuffer(length, 2);
    std::string text(length[0] | length[1] << 8, '\0');
    stream->ReadBuffer(text.data(), static_cast<int>(text.size()));
    return text;
}

bool TDrovakStream::CheckGood(TStream* stream)
{
    unsigned char head[sizeof kSignature];
    stream->SetPosition(0);
    if (stream->Read(head, sizeof head) != sizeof head ||
        !std::equal(std::begin(head), std::end(head), std::begin(kSignature)))
        FoundCorrupt();
    return true;
}

void TDrovakStream::FoundCorrupt()
{
    if (OnCorrupt)
        OnCorrupt(this);
    throw ECorruptFile(kCorruptText);
}

void TDrovakStream::SaveToStreamNor(TStream* stream)
{
    stream->WriteBuffer(kSignature, sizeof kSignature);
    WriteInt32(stream, static_cast<std::int32_t>(streams_.size()));
    for (const Entry& e : streams_) {
        WriteStr(e.name, stream);
        const std::int64_t size = e.data->Size();
        WriteInt32(stream, static_cast<std::int32_t>(size));
        if (size > 0)
            stream->WriteBuffer(e.data->Memory(), static_cast<int>(size));
    }
}

void TDrovakStream::LoadFromStreamNor(TStream* stream)
{
    CheckGood(stream);
    // Everything is read aside first, so a bad body leaves the contents as they were.
    EntryList loaded;
    try {
        stream->SetPosition(sizeof kSignature);
        const std::int32_t count = ReadInt32(stream);
        // Each entry takes at least its two lengths (6 bytes).
        if (count < 0 || count > (stream->Size() - stream->Position()) / 6)
            FoundCorrupt();
        for (std::int32_t i = 0; i < count; ++i) {
            std::string name = ReadStr(stream);
            const std::int32_t length = ReadInt32(stream);
            if (length < 0 || length > stream->Size() - stream->Position())
                FoundCorrupt();
            auto data = std::make_unique<TMemoryStream>();
            if (length > 0)
                data->CopyFrom(stream, length);
            data->SetPosition(0);
            Insert(loaded, name, std::move(data));
        }
    } catch (const EReadError&) {
        FoundCorrupt(); // a name or data running past the end
    }
    streams_ = std::move(loaded);
}

void TDrovakStream::SaveToStream(TStream* stream)
{
    TMemoryStream body;
    SaveToStreamNor(&body);
    const bool encipher = encrypted_ && !key_.empty();

    TMemoryStream payload;
    body.SetPosition(0);
    if (compressed_)
        LHACompress(&body, &payload);
    else
        body.SaveToStream(&payload);
    if (encipher)
        EncryptStream(&payload, key_);

    std::string file(2 + static_cast<std::size_t>(payload.Size()), '\0');
    file[0] = static_cast<char>(compressed_ ? kCompressedMark : kBlankMark);
    file[1] = static_cast<char>(encipher ? kEncipheredMark : kBlankMark);
    std::copy_n(static_cast<const char*>(payload.Memory()), payload.Size(), file.begin() + 2);
    stream->WriteBuffer(file.data(), static_cast<int>(file.size()));
}

void TDrovakStream::LoadFromStream(TStream* stream)
{
    std::string key = key_;
    unsigned char marks[2];
    stream->SetPosition(0);
    if (stream->Read(marks, 2) != 2)
        FoundCorrupt();
    const bool compressed = marks[0] == kCompressedMark;
    const bool enciphered = marks[1] == kEncipheredMark;

    TMemoryStream payload;
    const std::int64_t rest = stream->Size() - 2;
    if (rest > 0)
        payload.CopyFrom(stream, rest);

    if (enciphered) {
        if (OnAskForKey)
            key = OnAskForKey(this);
        try {
            DecryptStream(&payload, key);
        } catch (const Exception&) {
            FoundCorrupt();
        }
    }

    TMemoryStream expanded;
    TMemoryStream* body = &payload;
    if (!compressed) {
        CheckGood(&payload);
    } else {
        payload.SetPosition(0);
        try {
            LHAExpand(&payload, &expanded);
        } catch (const Exception&) {
            FoundCorrupt();
        }
        body = &expanded;
    }

    LoadFromStreamNor(body);
    key_ = key;
    compressed_ = compressed;
    encrypted_ = enciphered;
}

void TDrovakStream::SaveToFile(const std::string& path)
{
    TMemoryStream file;
    SaveToStream(&file);
    file.SaveToFile(path);
}

void TDrovakStream::LoadFromFile(const std::string& path)
{
    TFileStream file(path, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&file);
}

bool CompressStream(TStream* source, TStream* target)
{
    if (!source || !target)
        return false;
    TDrovakStream container;
    container.AddStream(kCompressStreamName, source);
    container.SaveToStream(target);
    return true;
}

bool DecompressStream(TStream* source, TStream* target)
{
    if (!source || !target)
        return false;
    TDrovakStream container;
    container.LoadFromStream(source);
    container.GetStream(kCompressStreamName, target);
    return true;
}
