/*
 * Keeps one integer position in step with an optional line edit. Both arrows feed Step, which
 * takes over a number typed in the edit, moves by the increment and writes the result back. SetMin
 * and SetMax move the position only when it falls outside the new bound.
 */
#include "platform/ui/updown.h"

#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

TUpDown::TUpDown(TComponent* owner, QWidget* parent) : TWinControlOf<QWidget>(owner, parent)
{
    SetTabStop(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    up_ = new QToolButton(this);
    down_ = new QToolButton(this);
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* button : {up_, down_}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRepeat(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        button->setIconSize(QSize(6, 6));
        layout->addWidget(button);
    }
    QObject::connect(up_, &QToolButton::clicked, this, [this] { Step(btNext); });
    QObject::connect(down_, &QToolButton::clicked, this, [this] { Step(btPrev); });
}

TUpDown::~TUpDown() = default;

void TUpDown::SetAssociate(QLineEdit* edit)
{
    associate_ = edit;
    WriteAssociate();
}

void TUpDown::SetMin(int value)
{
    min_ = value;
    if (position_ < min_)
        SetPosition(min_);
}

void TUpDown::SetMax(int value)
{
    max_ = value;
    if (position_ > max_)
        SetPosition(max_);
}

void TUpDown::SetPosition(int value)
{
    position_ = value < min_ ? min_ : value > max_ ? max_ : value;
    WriteAssociate();
}

void TUpDown::Step(TUDBtnType button)
{
    if (associate_) {
        // Text that is empty or not an int leaves position_ as the starting point; a typed 250
        // with a maximum of 100 starts from 100.
        bool ok = false;
        const int typed = associate_->text().trimmed().toInt(&ok);
        if (ok)
            position_ = typed < min_ ? min_ : typed > max_ ? max_ : typed;
    }
    // Widened so that adding near the int limit is tested before it is narrowed. Wrapping jumps to
    // the opposite bound and drops the remainder: in 0..100, position 90 with increment 30 gives
    // 120 and lands on 0.
    const long long next = static_cast<long long>(position_) + (button == btNext ? increment_ : -increment_);
    if (next > max_)
        position_ = wrap_ ? min_ : max_;
    else if (next < min_)
        position_ = wrap_ ? max_ : min_;
    else
        position_ = static_cast<int>(next);
    WriteAssociate();
    // Raised last, so a handler reads the new position and finds the edit already updated.
    if (OnClick)
        OnClick(this, button);
}

void TUpDown::WriteAssociate()
{
    if (associate_)
        associate_->setText(QString::number(position_));
}
