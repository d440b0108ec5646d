// The status box a frame shows while it switches views.
#pragma once

#include "platform/ui/form.h"

#include <string>

class QLabel;

class TFormViewChanging : public TForm {
public:
    explicit TFormViewChanging(TComponent* owner);

    // The status text is language text 33738 followed by text; the box widens to the text
    // (never below 300 pixels) and does not shrink while a later text fits.
    void SetStatusText(const std::string& text);
    const std::string& StatusText() const { return FStatusText; }
    QWidget* LabelStatus = nullptr;

private:
    friend class TStatusPainter;
    void FormCreate();
    void FormPaint(QPainter& painter);

    std::string FStatusText;
};

// Shows the status box centred on the frame (created on first use, kept until the end).
void ShowViewChanging(TForm* frame, const std::string& text);
void HideViewChanging();
// The box, or null before its first use.
TFormViewChanging* ViewChangingWindow();
