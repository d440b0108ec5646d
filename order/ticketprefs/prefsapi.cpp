/*
 * Puts a null check in front of each repository call, so that callers get a defined answer even
 * without a repository. The settings logic stays in ORDCFGREPOSITORY; what is added here is the
 * fixed answer and the turning of bool, integer and null values into the text that WriteText
 * stores. Table handles come from GetIniFileListPtr and go back in with the reads and writes.
 */
#include "order/ticketprefs/prefsapi.h"

#include "order/ticketprefs/ordcfgrepository.h"

namespace prefsapi {

std::int32_t GetIniFileListPtr(ORDCFGREPOSITORY* repository, BYTE table, TSectionTable** handle)
{
    // A number above 3 leaves the caller's handle as it was.
    if (repository && handle && table < ORDCFGREPOSITORY::TableCount)
        *handle = repository->Table(table);
    // The answer is 0 whether or not the handle was set, so only the handle itself tells the
    // caller.
    return 0;
}

std::string GetKeyValueA(ORDCFGREPOSITORY* repository, const char* section, const char* key, const char* defaultValue,
                         TSectionTable* table)
{
    return repository ? repository->ReadText(section, key, defaultValue, table) : std::string();
}

bool GetKeyValueB(ORDCFGREPOSITORY* repository, const char* section, const char* key, bool defaultValue,
                  TSectionTable* table)
{
    return repository ? repository->ReadBool(section, key, defaultValue, table) : false;
}

std::int32_t GetKeyValueC(ORDCFGREPOSITORY* repository, const char* section, const char* key, std::int32_t defaultValue,
                          TSectionTable* table)
{
    // The caller's default counts only when there is a repository; without one the answer is -1
    // whatever the default.
    return repository ? repository->ReadInt(section, key, defaultValue, table) : -1;
}

bool GetSectionValues(ORDCFGREPOSITORY* repository, const char* section, TStrings* lines, TSectionTable* table)
{
    return repository ? repository->CopySection(section, lines, table) : false;
}

std::int32_t SetKeyValueA(ORDCFGREPOSITORY* repository, const char* section, const char* key, const char* value,
                          TSectionTable* table)
{
    // A null value is passed on as an empty one, which removes an existing key.
    if (repository)
        repository->WriteText(section, key, value ? value : "", table);
    return 0;
}

std::int32_t SetKeyValueB(ORDCFGREPOSITORY* repository, const char* section, const char* key, bool value,
                          TSectionTable* table)
{
    // Neither text is empty, so this call never removes a key, and ReadBool reads both back as
    // written.
    if (repository)
        repository->WriteText(section, key, value ? "1" : "0", table);
    return 0;
}

std::int32_t SetKeyValueC(ORDCFGREPOSITORY* repository, const char* section, const char* key, std::int32_t value,
                          TSectionTable* table)
{
    if (repository)
        repository->WriteText(section, key, std::to_string(value), table);
    return 0;
}

bool GetBtnRawData(ORDCFGREPOSITORY* repository, std::vector<TAG_BUTTON_DATA>* buttons)
{
    return repository ? repository->CopyButtons(buttons) : false;
}

bool bLoadSetupConfig(ORDCFGREPOSITORY* repository)
{
    return repository ? repository->LoadSetupConfig() : false;
}

void SaveCfgSetup(ORDCFGREPOSITORY* repository)
{
    if (repository)
        repository->SaveCfgSetup();
}

bool bLoadOrderConfig(ORDCFGREPOSITORY* repository)
{
    return repository ? repository->LoadOrderConfig() : false;
}

void vSaveOrderConfig(ORDCFGREPOSITORY* repository)
{
    if (repository)
        repository->SaveOrderConfig();
}

bool GetValueChanged(ORDCFGREPOSITORY* repository)
{
    return repository ? repository->ValueChanged() : false;
}

void SetValueChanged(ORDCFGREPOSITORY* repository, bool changed)
{
    if (repository)
        repository->SetValueChanged(changed);
}

KMWCOLOR* GetKMWCOLORPtr(ORDCFGREPOSITORY* repository)
{
    // The address of the repository's own record and not a copy, so changes made through it are
    // shared, and it must not be used after the repository is gone.
    return repository ? repository->Colors() : nullptr;
}

const char* GetOrderRootPath(ORDCFGREPOSITORY* repository)
{
    return repository ? repository->RootPath() : nullptr;
}

void AssignDefRepos2UsingRepos(ORDCFGREPOSITORY* repository, TSectionTable* source, TSectionTable* destination)
{
    // Any two different tables of the repository will do, not only 3 and 0; a null or foreign
    // handle changes nothing.
    if (repository)
        repository->AssignTable(source, destination);
}

void RestoreOrderConfigSectionValues(ORDCFGREPOSITORY* repository, const char* section, TSectionTable* table)
{
    if (repository)
        repository->RestoreSection(section, table);
}

} // namespace prefsapi
