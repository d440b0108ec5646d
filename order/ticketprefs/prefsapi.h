// The entry points of TicketPrefs over a repository that may be missing: each answers as the
// library's export does, with its fixed value when there is no repository (0, "", false, -1, an
// empty address) and nothing else done. The library's extern "C" exports forward here with its
// one repository; tests call these with a repository or none.
#pragma once

#include "common/bindings/bindingtypes.h"
#include "common/contracts/orderconfig.h"

#include <cstdint>
#include <string>
#include <vector>

class ORDCFGREPOSITORY;

namespace prefsapi {

std::int32_t GetIniFileListPtr(ORDCFGREPOSITORY* repository, BYTE table, TSectionTable** handle);
std::string GetKeyValueA(ORDCFGREPOSITORY* repository, const char* section, const char* key, const char* defaultValue,
                         TSectionTable* table);
bool GetKeyValueB(ORDCFGREPOSITORY* repository, const char* section, const char* key, bool defaultValue,
                  TSectionTable* table);
std::int32_t GetKeyValueC(ORDCFGREPOSITORY* repository, const char* section, const char* key, std::int32_t defaultValue,
                          TSectionTable* table);
// False without a repository: no copy was made.
bool GetSectionValues(ORDCFGREPOSITORY* repository, const char* section, TStrings* lines, TSectionTable* table);
std::int32_t SetKeyValueA(ORDCFGREPOSITORY* repository, const char* section, const char* key, const char* value,
                          TSectionTable* table);
std::int32_t SetKeyValueB(ORDCFGREPOSITORY* repository, const char* section, const char* key, bool value,
                          TSectionTable* table);
std::int32_t SetKeyValueC(ORDCFGREPOSITORY* repository, const char* section, const char* key, std::int32_t value,
                          TSectionTable* table);
bool GetBtnRawData(ORDCFGREPOSITORY* repository, std::vector<TAG_BUTTON_DATA>* buttons);
bool bLoadSetupConfig(ORDCFGREPOSITORY* repository);
void SaveCfgSetup(ORDCFGREPOSITORY* repository);
bool bLoadOrderConfig(ORDCFGREPOSITORY* repository);
void vSaveOrderConfig(ORDCFGREPOSITORY* repository);
bool GetValueChanged(ORDCFGREPOSITORY* repository);
void SetValueChanged(ORDCFGREPOSITORY* repository, bool changed);
KMWCOLOR* GetKMWCOLORPtr(ORDCFGREPOSITORY* repository);
const char* GetOrderRootPath(ORDCFGREPOSITORY* repository);
void AssignDefRepos2UsingRepos(ORDCFGREPOSITORY* repository, TSectionTable* source, TSectionTable* destination);
void RestoreOrderConfigSectionValues(ORDCFGREPOSITORY* repository, const char* section, TSectionTable* table);

} // namespace prefsapi
