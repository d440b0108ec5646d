// The update progress window: one numbered line per step of a program update, "(001) ...". It
// cannot be closed by the user; the update step hides it when done. Made on first use, it lives
// until the program ends.
#pragma once

#include "platform/ui/form.h"

#include <string>

class QPlainTextEdit;

// Language text of the window's caption.
inline constexpr int kUpdateWindowCaption = 32960;

class TFormUpdateFile : public TForm {
public:
    explicit TFormUpdateFile(TComponent* owner);

    // Appends "(%03d) text" and counts on.
    void AddLine(const std::string& text);
    // Empties the lines and counts from 1 again.
    void ClearLines();
    int Counter() const { return FCounter; }
    std::string Text() const;
    QPlainTextEdit* Memo() const { return FMemo; }

protected:
    bool CloseQuery() override;

private:
    QPlainTextEdit* FMemo = nullptr;
    int FCounter = 1;
};

// The program's progress window; null until the first ShowUpdateText.
TFormUpdateFile* UpdateWindow();
// Makes the window when needed, shows it and adds the line.
void ShowUpdateText(const std::string& text);
void HideUpdateWindow();
