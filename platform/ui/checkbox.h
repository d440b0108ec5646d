// The check controls: TCheckBox and TRadioButton (radio buttons of one parent exclude each
// other). OnClick fires when the user changes the state; Checked set from code fires nothing.
#pragma once

#include "platform/ui/wincontrol.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QRadioButton>

class PLAT_API TCheckBox : public TWinControlOf<QCheckBox> {
public:
    explicit TCheckBox(TComponent* owner = nullptr, QWidget* parent = nullptr);
    ~TCheckBox() override;

    std::string Caption() const;
    void SetCaption(const std::string& caption);
    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked);

private:
    bool settingFromCode_ = false;
};

class PLAT_API TRadioButton : public TWinControlOf<QRadioButton> {
public:
    explicit TRadioButton(TComponent* owner = nullptr, QWidget* parent = nullptr);
    ~TRadioButton() override;

    std::string Caption() const;
    void SetCaption(const std::string& caption);
    bool Checked() const { return isChecked(); }
    // Checking one unchecks its siblings; unchecking leaves the others alone.
    void SetChecked(bool checked);

private:
    bool settingFromCode_ = false;
};
