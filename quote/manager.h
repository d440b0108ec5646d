// TManager: base of the long-lived managers (the quote kernel, the quote store): the moment
// the manager was made and its folder.
#pragma once

#include "platform/core/datetime.h"

#include <string>

class TManager {
public:
    // Creation time now; the folder is the process's current directory.
    TManager();
    // Creation time now; the folder is set through SetFolder.
    explicit TManager(const std::string& folder);
    virtual ~TManager();
    TManager(const TManager&) = delete;
    TManager& operator=(const TManager&) = delete;

    // Replaces the folder when the text differs from it (an equal text leaves it alone).
    virtual void SetFolder(const std::string& folder);

    TDateTime CreationTime() const { return creationTime_; }
    const std::string& Folder() const { return folder_; }

private:
    TDateTime creationTime_;
    std::string folder_;
};
