/*
 * Wraps Qt's check box and radio button so that a user's click reaches OnClick while a state set
 * from code stays silent. Qt's clicked signal drives the handler and is not raised by setChecked;
 * settingFromCode_ also mutes the handler while SetChecked runs. Captions pass straight through to
 * Qt's text.
 */
#include "platform/ui/checkbox.h"

TCheckBox::TCheckBox(TComponent* owner, QWidget* parent) : TWinControlOf<QCheckBox>(owner, parent)
{
    QObject::connect(this, &QCheckBox::clicked, this, [this] {
        if (!settingFromCode_ && OnClick)
            OnClick(this);
    });
}

TCheckBox::~TCheckBox() = default;

std::string TCheckBox::Caption() const
{
    return text().toStdString();
}

void TCheckBox::SetCaption(const std::string& caption)
{
    setText(QString::fromStdString(caption));
}

void TCheckBox::SetChecked(bool checked)
{
    settingFromCode_ = true;
    setChecked(checked);
    settingFromCode_ = false;
}

TRadioButton::TRadioButton(TComponent* owner, QWidget* parent) : TWinControlOf<QRadioButton>(owner, parent)
{
    QObject::connect(this, &QRadioButton::clicked, this, [this] {
        if (!settingFromCode_ && OnClick)
            OnClick(this);
    });
}

TRadioButton::~TRadioButton() = default;

std::string TRadioButton::Caption() const
{
    return text().toStdString();
}

void TRadioButton::SetCaption(const std::string& caption)
{
    setText(QString::fromStdString(caption));
}

void TRadioButton::SetChecked(bool checked)
{
    settingFromCode_ = true;
    if (checked) {
        setChecked(true);
    } else {
        // An exclusive radio button refuses to uncheck itself.
        setAutoExclusive(false);
        setChecked(false);
        // Exclusivity has to come back on, or checking a sibling later would leave this button
        // checked too.
        setAutoExclusive(true);
    }
    settingFromCode_ = false;
}
