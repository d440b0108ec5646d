#pragma once

// A container of named byte streams kept in memory and stored as one file: two marker bytes
// (0x26 '&' compressed or 0x20; 0x2A '*' enciphered or 0x20), then the body, compressed
// and then enciphered as the markers say. The body is an 8-byte signature, a count, and per
// sub-stream its name (16-bit length) and data (32-bit length), in case-insensitive name
// order.

#include "common/codecs/lha.h" // ECorruptFile

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TStream;
class TMemoryStream;
class TDrovakStream;

// Asked for the key when an enciphered file is loaded.
using TOnAskForKey = std::function<std::string(TDrovakStream* sender)>;
using TCorruptEvent = std::function<void(TDrovakStream* sender)>;

class TDrovakStream {
public:
    TDrovakStream();
    ~TDrovakStream();
    TDrovakStream(const TDrovakStream&) = delete;
    TDrovakStream& operator=(const TDrovakStream&) = delete;

    // Compress on save; after a load, whether the file was compressed. True at first.
    bool Compressed() const { return compressed_; }
    void SetCompressed(bool compressed) { compressed_ = compressed; }
    // Encipher on save when Key is not empty; after a load, whether the file was enciphered.
    bool Encrypted() const { return encrypted_; }
    void SetEncrypted(bool encrypted) { encrypted_ = encrypted; }
    // Cipher key text, 1 to 255 bytes when used.
    const std::string& Key() const { return key_; }
    void SetKey(const std::string& key) { key_ = key; }

    TOnAskForKey OnAskForKey; // asked on every enciphered load; its answer wins over Key
    TCorruptEvent OnCorrupt; // told before ECorruptFile is raised

    // Copies the whole of stream (from its start) under name. Nothing for an empty name, a
    // null stream, or a name already held in any letter case (the held data stays).
    // EStreamError for a name longer than 65,535 bytes or data of 2 GiB or more.
    void AddStream(const std::string& name, TStream* stream);
    // Writes the named data at stream's position (nothing for an unknown name), then rewinds
    // stream to 0. Nothing at all for an empty name.
    void GetStream(const std::string& name, TStream* stream) const;
    void RemoveStream(const std::string& name);
    void ClearStreams();

    // The whole file at stream's position. Nothing is written when enciphering fails
    // (ECipherKeyError for a weak or over-long key).
    void SaveToStream(TStream* stream);
    // Replaces the contents from a stream holding exactly one container from position 0.
    // ECorruptFile (after OnCorrupt) when anything is wrong with it; the container is then
    // left exactly as it was.
    void LoadFromStream(TStream* stream);
    // Rewrites the file atomically; EFOpenError when it cannot be written.
    void SaveToFile(const std::string& path);
    // EFOpenError when the file cannot be opened.
    void LoadFromFile(const std::string& path);

    // The body alone, without markers, compression or cipher.
    void SaveToStreamNor(TStream* stream);
    void LoadFromStreamNor(TStream* stream);

    // One length-prefixed name at the stream's position.
    void WriteStr(const std::string& text, TStream* stream);
    std::string ReadStr(TStream* stream);

    // True when the stream starts with the signature; otherwise FoundCorrupt.
    bool CheckGood(TStream* stream);
    // OnCorrupt, then ECorruptFile "File is corrupt.".
    [[noreturn]] void FoundCorrupt();

private:
    struct Entry {
        std::string name;
        std::unique_ptr<TMemoryStream> data;
    };
    using EntryList = std::vector<Entry>;

    static EntryList::iterator Find(EntryList& list, const std::string& name);
    static EntryList::const_iterator Find(const EntryList& list, const std::string& name);
    // Inserts in name order unless the name is held; false when it is.
    static bool Insert(EntryList& list, const std::string& name, std::unique_ptr<TMemoryStream> data);

    bool compressed_ = true;
    bool encrypted_ = false;
    std::string key_;
    EntryList streams_;
};

// A container with default settings holding source under "KVTR", written at target's
// position. False when either stream is null.
bool CompressStream(TStream* source, TStream* target);
// Loads a container from source and copies its "KVTR" data into target (rewound to 0).
// False when either stream is null; ECorruptFile when source is not a good container.
bool DecompressStream(TStream* source, TStream* target);
