// TFormCertErrorNotify: the notice shown when the order server finds no valid certificate for
// the account that logged in. It shows the server's message and offers the certificate centre, a
// new log-in or closing the application; left alone, it closes the application after a 99-second
// count-down (a window timer on the platform's clock). One notice exists at a time; a later
// notice refills it and the count-down goes on.
#pragma once

#include "platform/core/timers.h"
#include "platform/ui/form.h"

#include <functional>
#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TFormCertErrorNotify : public TForm {
public:
    // downloadPage: the certificate centre's page ([CertificateCenter] "URL"; empty opens nothing).
    TFormCertErrorNotify(TComponent* owner, std::string downloadPage);
    ~TFormCertErrorNotify() override;

    // The open notice, or none.
    static TFormCertErrorNotify* Current();

    QLabel* LabelNotice = nullptr;
    QPlainTextEdit* MemoCertError = nullptr;
    QPushButton* ButtonCertManage = nullptr;
    QPushButton* ButtonRelogin = nullptr;
    QPushButton* ButtonExit = nullptr;

    int FCountDown = 99;
    std::function<void(const std::string&)> FOnCommand;

    void ShowNotice(const std::string& message);
    void ButtonCertManageClick();
    void ButtonReloginClick();
    void ButtonExitClick();

    static constexpr UINT_PTR CountDownTimerId = 1;

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    // Closes (and so frees) the notice, then passes the command on when one is set.
    void CloseWith(const char* command);

    std::string downloadPage_;
};
