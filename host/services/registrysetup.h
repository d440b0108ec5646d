// The registry set-up of program versions (System\RegistrySetup.ini) and the decision whether a
// delivered update is due. Items are applied once: each carries the program version that asks
// for it, and only items newer than the last applied version are written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TRegSetupItem {
    std::string Root;
    std::string Path;
    std::string DataType;
    std::string Key;
    std::string Value;
};

// The items of [UpdateVersion] in file order whose number is above lastVersion; highest becomes
// the largest number collected (lastVersion when none). Nothing when the file does not exist.
std::vector<TRegSetupItem> CollectRegistryItems(const std::string& file, std::int32_t lastVersion,
                                                std::int32_t& highest);

// Writes the items. Only the product's own key is written to: HKEY_LOCAL_MACHINE or
// HKEY_CURRENT_USER, SOFTWARE\Zyl System\<productKey> or a key below it; any other item, an
// empty Key or Value and an unknown DataType are skipped. Returns how many values were written.
int WriteRegistryItems(const std::vector<TRegSetupItem>& items, const std::string& productKey);

// The update folder's name: the software text (8 bytes at 120 of the quote log-in record)
// followed by the company text (10 bytes at 144), each cut at its first NUL. Empty when either
// is empty, or when the name is not one plain file name (a separator, "." or "..", a control
// character).
std::string UpdateFolderName(const char* loginRecord);

// Whether the current list describes a finished download that was not installed yet: status
// "Finish Download", xtime not "0" and different from the updated list's.
bool UpdateIsDue(const std::string& currentList, const std::string& updatedList);
