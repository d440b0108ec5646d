/*
 * Keeps a manager's creation time and folder.
 */
#include "common/base/manager.h"

#include <filesystem>
#include <system_error>

TManager::TManager(const std::string& folder) : FCreationTime(Now())
{
    TManager::SetFolder(folder);
}

TManager::TManager() : FCreationTime(Now())
{
    std::error_code ec;
    // With the error_code form a failure does not throw; the folder is then empty.
    FFolder = std::filesystem::current_path(ec).string();
}

TManager::~TManager() = default;

void TManager::SetFolder(const std::string& folder)
{
    if (folder != FFolder)
        FFolder = folder;
}
