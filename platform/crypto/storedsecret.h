// Protection of a secret kept in a settings file (the proxy password): the secret is enciphered
// with a random key kept in a file that only the user can read, so the settings file (which lives
// in the application's folder and is copied with it) never carries it in the clear. HMAC-SHA-256
// serves as keystream generator and as integrity check. Stored form: "ENC1:" and the upper-case
// hexadecimal of a 16-byte nonce, the enciphered bytes and a 16-byte tag.
#pragma once

#include "platform/core/export.h"

#include <string>

namespace plat {

// The stored form of plain; empty for an empty secret, and empty rather than the secret in the
// clear when the key cannot be made or kept.
PLAT_API std::string ProtectStoredSecret(const std::string& plain);
// The secret of a stored form. A value without the "ENC1:" mark was written by hand in the clear
// and is returned as it stands (the next save enciphers it); a damaged or tampered value, or one
// whose key is gone, gives an empty secret rather than garbage.
PLAT_API std::string UnprotectStoredSecret(const std::string& stored);
// The key file: "proxysecret.key" in the user's configuration folder (its name is kept from the
// time the proxy password was its only user, so stored values stay readable).
PLAT_API std::string StoredSecretKeyPath();

} // namespace plat
