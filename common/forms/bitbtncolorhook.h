// CBITBTNCOLORHOOK: paints a bit button's face in a colour of its own. It watches the button's
// events: after the button has painted itself, the hook paints over it (frame of the client
// rectangle in the button face colour, the face in the colour from one pixel left of and above
// the client's top-left corner to two pixels inside its bottom-right corner, the caption centred
// at 4 pixels from the top); while the button is held down it paints the pressed face (frame and
// fill in the button face colour, the rectangle 2 pixels inside filled with the colour). With the
// colour clBtnFace the button paints as it always does.
#pragma once

#include "platform/ui/colors.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

class QAbstractButton;
class QEvent;

class CBITBTNCOLORHOOK : public QObject {
public:
    CBITBTNCOLORHOOK();
    ~CBITBTNCOLORHOOK() override;
    CBITBTNCOLORHOOK(const CBITBTNCOLORHOOK&) = delete;
    CBITBTNCOLORHOOK& operator=(const CBITBTNCOLORHOOK&) = delete;

    // Watches button (not owned) and resets the colour to clBtnFace.
    void Attach(QAbstractButton* button);
    // Keeps the colour and repaints the button.
    void SetColor(TColor color);
    TColor Color() const { return color_; }
    QAbstractButton* Button() const { return guard_ ? button_ : nullptr; }

    // The hook's part of a button event; true when the event is finished.
    bool ButtonWndProc(QEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The face painted over the button, normal or pressed.
    void PaintFace(bool pressed);

    TColor color_ = clBtnFace;
    QAbstractButton* button_ = nullptr;
    // Watches the button's life; events of a button being destroyed never reach its own class.
    QPointer<QObject> guard_;
    bool painting_ = false; // the button is painting itself from inside the hook
};
