// The registry as the code reads and writes it, kept in INI files: keys under HKEY_CURRENT_USER
// and HKEY_USERS in the user's file ($XDG_CONFIG_HOME/vantoro/registry.ini), keys under
// HKEY_LOCAL_MACHINE and HKEY_CLASSES_ROOT in the installation's file (<root>/System/Registry.ini).
// A key is a section named by its full path ("[HKEY_LOCAL_MACHINE\SOFTWARE\Zyl System\Zyl]"),
// a value one "name=text" line; integers are stored as decimal text, so the files can be edited
// by hand. Every write goes to the file at once (atomic rewrite); every read sees the file as it
// is now, so several TRegistry objects and processes share one view.
#pragma once

#include "platform/core/exceptions.h"
#include "platform/core/export.h"
#include "platform/core/wintypes.h"

#include <string>

class TStrings;

using HKEY = std::uintptr_t;
inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002;
inline constexpr HKEY HKEY_USERS = 0x80000003;

inline constexpr DWORD KEY_QUERY_VALUE = 0x0001;
inline constexpr DWORD KEY_SET_VALUE = 0x0002;
inline constexpr DWORD KEY_READ = 0x20019;
inline constexpr DWORD KEY_WRITE = 0x20006;
inline constexpr DWORD KEY_ALL_ACCESS = 0xF003F;

// A registry operation that cannot be done: a typed read of a missing or non-numeric value, a
// write through a read-only key or a write that could not reach the file.
class PLAT_API ERegistryException : public Exception {
public:
    using Exception::Exception;
    ~ERegistryException() override;
};

class PLAT_API TRegistry {
public:
    // Root key HKEY_CURRENT_USER, no key open.
    TRegistry();
    explicit TRegistry(DWORD access);
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;
    virtual ~TRegistry();

    HKEY RootKey() const { return rootKey_; }
    // Changing the root closes the open key.
    void SetRootKey(HKEY root);
    DWORD Access() const { return access_; }
    void SetAccess(DWORD access) { access_ = access; }
    // Path of the open key under the root, "\"-separated, without a leading "\"; empty when none.
    const std::string& CurrentPath() const { return currentPath_; }

    // Opens key: a name starting with "\" counts from the root, any other from the open key.
    // A missing key is created when canCreate, else false.
    bool OpenKey(const std::string& key, bool canCreate);
    bool OpenKeyReadOnly(const std::string& key);
    void CloseKey();
    // True when key (relative as for OpenKey) exists; a key exists when it or a key below it does.
    bool KeyExists(const std::string& key) const;
    // Deletes key with everything below it; false when it did not exist.
    bool DeleteKey(const std::string& key);
    // Names of the keys directly below the open key, in file order.
    void GetKeyNames(TStrings* strings) const;
    bool HasSubKeys() const;

    // Values of the open key (of the root when none is open).
    bool ValueExists(const std::string& name) const;
    // "" when the value does not exist.
    std::string ReadString(const std::string& name) const;
    // ERegistryException when the value does not exist or is not an integer.
    int ReadInteger(const std::string& name) const;
    bool ReadBool(const std::string& name) const; // ReadInteger() != 0
    void WriteString(const std::string& name, const std::string& value);
    void WriteInteger(const std::string& name, int value);
    void WriteBool(const std::string& name, bool value); // 1 or 0
    bool DeleteValue(const std::string& name);
    void GetValueNames(TStrings* strings) const;

private:
    std::string Section(const std::string& path) const;
    std::string Resolve(const std::string& key) const;
    void CheckWritable(const std::string& name) const;

    HKEY rootKey_ = HKEY_CURRENT_USER;
    DWORD access_ = KEY_ALL_ACCESS;
    std::string currentPath_;
    bool open_ = false;
    bool readOnly_ = false;
};

namespace plat {

// The INI file that holds a root key's keys; empty for an unknown root.
PLAT_API std::string RegistryFile(HKEY root);
// The root's name as written in section names ("HKEY_LOCAL_MACHINE"); empty for an unknown root.
PLAT_API std::string RegistryRootName(HKEY root);

} // namespace plat
