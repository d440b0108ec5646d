// The push buttons: TBitBtn (a button with a caption and an optional glyph) and TSpeedButton (a
// tool button that takes no focus, optionally flat). OnClick fires for the user's click and for
// Click().
#pragma once

#include "platform/ui/wincontrol.h"

#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

class PLAT_API TBitBtn : public TWinControlOf<QPushButton> {
public:
    explicit TBitBtn(TComponent* owner = nullptr, QWidget* parent = nullptr);
    ~TBitBtn() override;

    std::string Caption() const;
    void SetCaption(const std::string& caption);
    // Runs OnClick as the user's click does.
    void Click();
};

class PLAT_API TSpeedButton : public TWinControlOf<QToolButton> {
public:
    explicit TSpeedButton(TComponent* owner = nullptr, QWidget* parent = nullptr);
    ~TSpeedButton() override;

    std::string Caption() const;
    void SetCaption(const std::string& caption);
    bool Flat() const { return autoRaise(); }
    void SetFlat(bool on) { setAutoRaise(on); }
    bool Down() const { return isChecked(); }
    void SetDown(bool down);
    void Click();
};
