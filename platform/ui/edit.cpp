/*
 * Adapts QLineEdit with forced letter case, a length limit and events for typing and clicks.
 * Typing arrives through textEdited in UserEdited, which corrects the case before calling
 * OnChange; setText does not raise that signal, so neither code nor the correction itself sets off
 * another round.
 */
#include "platform/ui/edit.h"

namespace {

QString WithCase(const QString& text, TEditCharCase charCase)
{
    switch (charCase) {
    case ecUpperCase:
        return text.toUpper();
    case ecLowerCase:
        return text.toLower();
    default:
        return text;
    }
}

} // namespace

TEdit::TEdit(TComponent* owner, QWidget* parent) : TWinControlOf<QLineEdit>(owner, parent)
{
    QObject::connect(this, &QLineEdit::textEdited, this, [this](const QString& text) { UserEdited(text); });
}

TEdit::~TEdit() = default;

std::string TEdit::Text() const
{
    return text().toStdString();
}

void TEdit::SetText(const std::string& text)
{
    setText(WithCase(QString::fromStdString(text), charCase_));
}

void TEdit::SetMaxLength(int length)
{
    maxLength_ = length < 0 ? 0 : length;
    setMaxLength(maxLength_ == 0 ? 32767 : maxLength_);
}

void TEdit::SetCharCase(TEditCharCase charCase)
{
    charCase_ = charCase;
    // Going back to ecNormal leaves the text as converted; the earlier case is not kept.
    if (charCase != ecNormal)
        setText(WithCase(text(), charCase));
}

void TEdit::mousePressEvent(QMouseEvent* event)
{
    // Qt handles the press first, so OnClick already sees the new cursor position. It fires on
    // press, not release.
    TWinControlOf<QLineEdit>::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && OnClick)
        OnClick(this);
}

void TEdit::UserEdited(const QString& text)
{
    if (charCase_ != ecNormal) {
        const QString cased = WithCase(text, charCase_);
        if (cased != text) {
            // setText would leave the cursor at the end, disturbing typing in the middle.
            const int position = cursorPosition();
            setText(cased);
            setCursorPosition(position);
        }
    }
    if (OnChange)
        OnChange(this);
}
