// TFormServerMessage: the window that collects the order server's notices meant to be read (such
// as an order time that differs from the server's), each under its time of arrival, until the
// user closes it. One window exists at a time; closing frees it, so the next text opens a new,
// empty one.
#pragma once

#include "platform/ui/form.h"

#include <string>

class QPlainTextEdit;
class QPushButton;

class TFormServerMessage : public TForm {
public:
    explicit TFormServerMessage(TComponent* owner);
    ~TFormServerMessage() override;

    // Creates the window on first use and adds the text.
    static void ShowServerMessage(const std::string& text);
    static TFormServerMessage* Current();

    QPlainTextEdit* MemoMessage = nullptr;
    QPushButton* ButtonClose = nullptr;

    void AddMessage(const std::string& text);
};
