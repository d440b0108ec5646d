/*
 * Each constructor connects Qt's clicked signal to a lambda that looks up OnClick at click time,
 * so the handler can be set or replaced later; captions are kept in Qt's own text, converted from
 * and to UTF-8.
 */
#include "platform/ui/buttons.h"

TBitBtn::TBitBtn(TComponent* owner, QWidget* parent) : TWinControlOf<QPushButton>(owner, parent)
{
    QObject::connect(this, &QPushButton::clicked, this, [this] {
        if (OnClick)
            OnClick(this);
    });
}

TBitBtn::~TBitBtn() = default;

std::string TBitBtn::Caption() const
{
    return text().toStdString();
}

void TBitBtn::SetCaption(const std::string& caption)
{
    setText(QString::fromStdString(caption));
}

void TBitBtn::Click()
{
    // Bypasses Qt's click(), so the handler runs even while the button is disabled.
    if (OnClick)
        OnClick(this);
}

TSpeedButton::TSpeedButton(TComponent* owner, QWidget* parent) : TWinControlOf<QToolButton>(owner, parent)
{
    SetTabStop(false);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    QObject::connect(this, &QToolButton::clicked, this, [this] {
        if (OnClick)
            OnClick(this);
    });
}

TSpeedButton::~TSpeedButton() = default;

std::string TSpeedButton::Caption() const
{
    return text().toStdString();
}

void TSpeedButton::SetCaption(const std::string& caption)
{
    setText(QString::fromStdString(caption));
}

void TSpeedButton::SetDown(bool down)
{
    // Qt ignores setChecked(true) on an uncheckable button, so this comes first; SetDown(false)
    // leaves checkability as it was.
    setCheckable(down || isCheckable());
    setChecked(down);
}

void TSpeedButton::Click()
{
    // Down() stays unchanged here, whereas a user's click toggles a checkable button.
    if (OnClick)
        OnClick(this);
}
