// TManager: the base of the long-lived managers (the host's update mover, the quote kernel and
// stores, the order kernel's tables): the moment it was made and its folder.
#pragma once

#include "platform/core/datetime.h"

#include <string>

class TManager {
public:
    // Creation time now; the folder set through SetFolder (the base's own, as in construction).
    explicit TManager(const std::string& folder);
    // Creation time now; the folder is the process's current directory.
    TManager();
    virtual ~TManager();
    TManager(const TManager&) = delete;
    TManager& operator=(const TManager&) = delete;

    // Replaces the folder when the text differs; an equal text leaves it alone.
    virtual void SetFolder(const std::string& folder);

    TDateTime CreationTime() const { return FCreationTime; }
    const std::string& Folder() const { return FFolder; }

protected:
    TDateTime FCreationTime;
    std::string FFolder;
};
