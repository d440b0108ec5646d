/*
 * Records when a manager was made and which folder it works in.
 */
#include "quote/manager.h"

#include <filesystem>
#include <system_error>

TManager::TManager() : creationTime_(Now())
{
    // With an error code the lookup does not throw; on failure the folder stays empty.
    std::error_code ec;
    folder_ = std::filesystem::current_path(ec).string();
}

TManager::TManager(const std::string& folder) : creationTime_(Now())
{
    // Slot 0 during construction is the base's own SetFolder.
    TManager::SetFolder(folder);
}

TManager::~TManager() = default;

void TManager::SetFolder(const std::string& folder)
{
    if (folder != folder_)
        folder_ = folder;
}
