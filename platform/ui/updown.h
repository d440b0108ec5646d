// TUpDown: a pair of arrow buttons that step Position between Min and Max (no wrap unless Wrap)
// and write it into the associated edit. A step starts from the edit's number when it holds
// one, so the user's typing counts. OnClick reports which arrow stepped.
#pragma once

#include "platform/ui/wincontrol.h"

#include <QtCore/QPointer>
#include <QtWidgets/QLineEdit>

class QToolButton;

enum TUDBtnType { btNext, btPrev };

class PLAT_API TUpDown : public TWinControlOf<QWidget> {
public:
    using TUDClickEvent = std::function<void(TComponent* sender, TUDBtnType button)>;

    explicit TUpDown(TComponent* owner = nullptr, QWidget* parent = nullptr);
    ~TUpDown() override;

    QLineEdit* Associate() const { return associate_; }
    // Writes Position into the edit.
    void SetAssociate(QLineEdit* edit);
    int Min() const { return min_; }
    void SetMin(int value);
    int Max() const { return max_; }
    void SetMax(int value);
    int Increment() const { return increment_; }
    void SetIncrement(int value) { increment_ = value; }
    bool Wrap() const { return wrap_; }
    void SetWrap(bool on) { wrap_ = on; }
    int Position() const { return position_; }
    // Clamped to Min..Max; written into the associated edit; no events.
    void SetPosition(int value);

    // What a click on an arrow does: steps, writes the edit, raises OnClick.
    void Step(TUDBtnType button);

    TUDClickEvent OnClick;

private:
    void WriteAssociate();

    QPointer<QLineEdit> associate_;
    QToolButton* up_ = nullptr;
    QToolButton* down_ = nullptr;
    int min_ = 0;
    int max_ = 100;
    int increment_ = 1;
    int position_ = 0;
    bool wrap_ = false;
};
