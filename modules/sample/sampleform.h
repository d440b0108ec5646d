// TSampleForm: the sample module's window, an MDI child that counts the clicks of its button.
// The shape of every module window: the controls are members named as the design names them,
// built from the form's control table (sampleform.cpp) by the form builder, and each event is
// bound by name to a member named after the control and the event (Button1Click). An event
// whose handler is not written yet stays listed in the module's tests until it is.
#pragma once

#include "mdichild/mdichild.h"

class TBitBtn;
class TLabel;

class TSampleForm : public TMDIChild {
public:
    explicit TSampleForm(TComponent* owner);

    TLabel* Label1 = nullptr;
    TBitBtn* Button1 = nullptr;
    TBitBtn* Button2 = nullptr;

    void Button1Click(TComponent* sender);
    void Button2Click(TComponent* sender);

private:
    void FormCreate();
    void ShowCount();

    int count_ = 0;
};
