// TSampleForm: the sample module's window, an MDI child with a button that counts its clicks.
// A form keeps its controls' names (the object names tests and settings find them by) and
// binds each event to a member named after the control and the event (Button1Click).
#pragma once

#include "mdichild/mdichild.h"

class QLabel;
class QPushButton;

class TSampleForm : public TMDIChild {
public:
    explicit TSampleForm(TComponent* owner);

    QLabel* Label1 = nullptr;
    QPushButton* Button1 = nullptr;

private:
    void FormCreate();
    void Button1Click();
    void ShowCount();

    int count_ = 0;
};
