// A caption text that may be turned by any angle, drawn on its form in the caption colours;
// it hooks its form as the region components do and repaints when the form's active state
// changes. Presses on it reach the form (it is drawn on the form, not a window of its own), so
// a caption region under it still drags.
#pragma once

#include "host/shapes/formhook.h"

#include "platform/ui/colors.h"
#include "platform/ui/component.h"

#include <QtWidgets/QWidget>

#include <string>

class TForm;

class TCaptionText : public QWidget, public TComponent {
public:
    // The owner must be a form: EOwnerMustBeForm otherwise. The visual parent is the form
    // unless another is given.
    explicit TCaptionText(TComponent* owner, QWidget* parent = nullptr);
    ~TCaptionText() override;

    // Tenths of a degree, kept within 0 ... 3599.
    int Angle() const { return angle_; }
    void SetAngle(int angle);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    TColor ActiveColor() const { return activeColor_; }
    void SetActiveColor(TColor color);
    TColor InactiveColor() const { return inactiveColor_; }
    void SetInactiveColor(TColor color);
    std::string Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    void SetFont(const QFont& font);

    // The size the turned caption takes.
    QSize CalcSize() const;
    // Where the caption starts so that the turned text fits the control.
    static QPoint StartPoint(int angle, int cx, int cy);

    virtual void HookWndProc(TMessage& message);
    void Activate() { hook_.Hook(); }
    void Deactivate() { hook_.Unhook(); }
    bool Hooked() const { return hook_.Hooked(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static TComponent* CheckOwner(TComponent* owner);
    void Recalc();

    int angle_ = 0;
    TColor inactiveColor_ = clInactiveCaptionText;
    TColor activeColor_ = clCaptionText;
    bool autoSize_ = true;
    std::string caption_;
    TFormHook hook_;
};
