// The open full order containers, most recently activated first, without duplicates. Other
// modules reach it through WholeTicket's registry exports.
#pragma once

#include <vector>

class TForm;

class TContainerRegistry {
public:
    // Appends the window when it is not there.
    void Input(TForm* form);
    // Removes the window when it is there.
    void Remove(TForm* form);
    // Moves (or inserts) the window to the front.
    void Activate(TForm* form);
    // The most recently activated window, or null.
    TForm* First() const { return forms_.empty() ? nullptr : forms_.front(); }
    const std::vector<TForm*>& Forms() const { return forms_; }

private:
    std::vector<TForm*> forms_;
};

// The module's one registry.
TContainerRegistry& WholeTicketRegistry();
