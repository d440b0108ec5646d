/*
 * Enciphers text by XOR with a keystream made of HMAC blocks and stores it with its nonce and a
 * tag; reading takes the parts back by their fixed sizes and checks the tag before it deciphers.
 * Both directions share one key file, which only protecting may create. The helpers report failure
 * as an empty result, so callers compare sizes before they use one.
 */
#include "platform/crypto/storedsecret.h"

#include "platform/core/atomicfile.h"
#include "platform/core/fileutils.h"
#include "platform/core/folders.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace plat {

namespace {

constexpr char kProtectedPrefix[] = "ENC1:";
constexpr std::size_t kKeySize = 32;
constexpr std::size_t kNonceSize = 16;
constexpr std::size_t kTagSize = 16;

using TKey = std::array<unsigned char, kKeySize>;
using TBytes = std::string; // raw bytes

TBytes Hmac(const TKey& key, const TBytes& message)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(message.data()), message.size(), out, &length))
        return {};
    return TBytes(reinterpret_cast<const char*>(out), length);
}

// Blocks of HMAC(key, nonce || big-endian block number), cut to length.
TBytes Keystream(const TKey& key, const TBytes& nonce, std::size_t length)
{
    TBytes out;
    // Each block gives 32 bytes: a 40-byte secret takes blocks 0 and 1, 64 bytes, cut to 40. A
    // length of 0 runs no block.
    for (std::uint32_t block = 0; out.size() < length; ++block) {
        TBytes message = nonce;
        // Block 1 appends the bytes 00 00 00 01. Another width or order would make values already
        // stored undecipherable.
        for (int shift = 24; shift >= 0; shift -= 8)
            message.push_back(static_cast<char>(block >> shift));
        const TBytes piece = Hmac(key, message);
        if (piece.empty())
            return {};
        out += piece;
    }
    out.resize(length);
    return out;
}

// The first 16 of the HMAC's 32 bytes. A failed HMAC stays empty here, so callers must check the
// size.
TBytes Tag(const TKey& key, const TBytes& nonce, const TBytes& cipher)
{
    return Hmac(key, "tag" + nonce + cipher).substr(0, kTagSize);
}

std::optional<TKey> LoadKey(bool create)
{
    const std::string path = StoredSecretKeyPath();
    TKey key{};
    // A file of any other length counts as no key.
    if (auto data = ReadWholeFile(path); data && data->size() == kKeySize) {
        std::memcpy(key.data(), data->data(), kKeySize);
        return key;
    }
    // Reading stops here, since a newly made key could not decipher a value stored earlier.
    if (!create)
        return std::nullopt;
    ForceDirectories(UserConfigFolder());
    if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1)
        return std::nullopt;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return std::nullopt;
    // The key is handed out only once all 32 bytes are written; a value enciphered with a key not
    // kept could never be read back.
    const bool ok = ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size());
    ::close(fd);
    if (!ok)
        return std::nullopt;
    return key;
}

// Upper-case hexadecimal, no separators.
std::string Hex(const TBytes& bytes)
{
    // The library writes and counts a terminator: 2 bytes need 5 characters, of which 4 are kept.
    std::string out(bytes.size() * 2 + 1, '\0');
    std::size_t length = 0;
    if (!OPENSSL_buf2hexstr_ex(out.data(), out.size(), &length, reinterpret_cast<const unsigned char*>(bytes.data()),
                               bytes.size(), '\0'))
        return {};
    out.resize(length > 0 ? length - 1 : 0); // without the terminator
    return out;
}

// The bytes of hexadecimal text; nothing for text that is not (odd length, other characters).
TBytes FromHex(const std::string& text)
{
    TBytes out(text.size() / 2, '\0');
    std::size_t length = 0;
    if (text.empty() ||
        !OPENSSL_hexstr2buf_ex(reinterpret_cast<unsigned char*>(out.data()), out.size(), &length, text.c_str(), '\0'))
        return {};
    out.resize(length);
    return out;
}

// Enciphers and deciphers alike; stream must be at least as long as data.
void XorInto(TBytes& data, const TBytes& stream)
{
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(data[i] ^ stream[i]);
}

} // namespace

std::string StoredSecretKeyPath()
{
    return UserConfigFolder() + "proxysecret.key";
}

std::string ProtectStoredSecret(const std::string& plain)
{
    if (plain.empty())
        return {};
    const std::optional<TKey> key = LoadKey(true);
    if (!key)
        return {}; // rather no stored secret than one in the clear
    // A new nonce for each call, since the same key and nonce would repeat the keystream.
    TBytes nonce(kNonceSize, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), static_cast<int>(nonce.size())) != 1)
        return {};
    TBytes cipher = plain;
    const TBytes stream = Keystream(*key, nonce, cipher.size());
    if (stream.size() != cipher.size())
        return {};
    XorInto(cipher, stream);
    const TBytes tag = Tag(*key, nonce, cipher);
    if (tag.size() != kTagSize)
        return {};
    return kProtectedPrefix + Hex(nonce + cipher + tag);
}

std::string UnprotectStoredSecret(const std::string& stored)
{
    if (stored.rfind(kProtectedPrefix, 0) != 0)
        return stored; // written by hand in the clear; enciphered at the next save
    // sizeof counts the literal's terminator: 6 - 1 skips the five characters of the mark.
    const TBytes all = FromHex(stored.substr(sizeof kProtectedPrefix - 1));
    // At least 32 bytes, or the cipher length computed below would wrap round.
    if (all.size() < kNonceSize + kTagSize)
        return {};
    const std::optional<TKey> key = LoadKey(false);
    if (!key)
        return {};
    const TBytes nonce = all.substr(0, kNonceSize);
    TBytes cipher = all.substr(kNonceSize, all.size() - kNonceSize - kTagSize);
    const TBytes tag = Tag(*key, nonce, cipher);
    const TBytes storedTag = all.substr(all.size() - kTagSize);
    // The size comes first because the comparison reads 16 bytes of both; its time does not depend
    // on where they differ.
    if (tag.size() != kTagSize || CRYPTO_memcmp(tag.data(), storedTag.data(), kTagSize) != 0)
        return {};
    const TBytes stream = Keystream(*key, nonce, cipher.size());
    if (stream.size() != cipher.size())
        return {};
    XorInto(cipher, stream);
    return cipher;
}

} // namespace plat
