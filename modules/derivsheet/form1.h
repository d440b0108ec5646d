// TForm1: the warrant window's key relay. While the saved state turns the overlay mode on, the
// edit box that has the focus gets a hidden relay form holding a hot-key notice registration with
// the host; the keys the host intercepts go to the relay's own box and to the window's box. It
// takes keys only while the window's box has the focus and ends its registration when it goes.
#pragma once

#include "platform/ui/form.h"

class TEdit;
struct TWMKey;

class TForm1 : public TForm {
public:
    explicit TForm1(TComponent* owner);
    ~TForm1() override;

    TEdit* Edit1 = nullptr;
    TEdit* TargetEdit = nullptr;

    void SetWidth(int width);
    // The host's key: true when it went to the boxes.
    bool ForwardKey(const TWMKey& key);
    bool Registered() const { return registered_; }

private:
    void FormCreate();
    void CloseNotice();

    bool registered_ = false;
};
