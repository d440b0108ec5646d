// The order-password dialog that the order form shows before it sends an order when the broker
// asks for the password at each order: one module-wide instance, shown modally through
// InputOrderPassword. In check mode 1 the typed text must equal the login password of
// BrokerLink's first login account; it is compared in constant time and wiped from the box and
// from every copy this code made, and it never reaches a log or a trace.
#pragma once

#include "platform/ui/form.h"

#include <cstdint>
#include <string>

class QLabel;
class QLineEdit;

class TFormInputPasswd : public TForm {
public:
    static constexpr int MaxPasswordLength = 31;

    explicit TFormInputPasswd(TComponent* owner);
    ~TFormInputPasswd() override;

    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;

    bool Confirmed() const { return confirmed_ != 0; }
    void SetConfirmed(bool on) { confirmed_ = on ? 1 : 0; }
    std::uint8_t CheckMode() const { return checkMode_; }
    void SetCheckMode(std::uint8_t mode) { checkMode_ = mode; }

    void FormShow();
    void FormKeyDown(WORD& key, TShiftState shift);

protected:
    void DoShow() override;

private:
    // Enter in the box: confirms, or reports a wrong password and empties the box.
    void ConfirmTyped();

    std::uint8_t confirmed_ = 0;
    std::uint8_t checkMode_ = 1;
};

// The module's dialog, null until the first InputOrderPassword and after it is freed.
extern TFormInputPasswd* FormInputPasswd;

// Shows the module's order-password dialog modally (caption "下單訊息 - 密碼確認" when empty)
// and returns whether the user confirmed.
bool InputOrderPassword(const std::string& caption, std::uint8_t checkMode);
