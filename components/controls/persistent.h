// The base of the small settings objects that the grid and the ticker own and publish as a whole
// (highlight settings, symbol items, drawing options), with the notify event they raise.
#pragma once

#include <functional>

class TPersistent {
public:
    TPersistent() = default;
    virtual ~TPersistent() = default;
    TPersistent(const TPersistent&) = delete;
    TPersistent& operator=(const TPersistent&) = delete;
};

// Sender is the object that changed.
using TNotifyEvent = std::function<void(TPersistent* Sender)>;
