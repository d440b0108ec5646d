// TFormLoginQuote: the quote log-in dialog. It chooses the host, port, software, company and
// branch, keeps the saved log-in, connects the quote link's socket on the connect driver's
// thread, hands the log-in record to PriceLink's LoginServer and shows the result PriceLink
// reports (quote notification format 14); a dropped link (format 90 subtype 2) enables the
// panels again and, by its code, reconnects.
#pragma once

#include "modules/login/connectdriver.h"
#include "modules/login/loginflow.h"
#include "modules/login/savedlogin.h"
#include "platform/ui/form.h"

#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QWidget;
class TConnectManager;
class THostInfo;

class TFormLoginQuote : public TForm {
public:
    explicit TFormLoginQuote(TComponent* owner);
    ~TFormLoginQuote() override;

    QWidget* PanelHost = nullptr;
    QComboBox* ComboBoxHost = nullptr;
    QWidget* PanelPort = nullptr;
    QComboBox* ComboBoxPort = nullptr;
    QWidget* PanelCompany = nullptr;
    QComboBox* ComboBoxAPID = nullptr;
    QComboBox* ComboBoxCompany = nullptr;
    QWidget* PanelBranch = nullptr;
    QComboBox* ComboBoxBranch = nullptr;
    QWidget* PanelAccount = nullptr;
    QLineEdit* EditUsername = nullptr;
    QLineEdit* EditPassword = nullptr;
    QWidget* PanelSaveConfig = nullptr;
    QCheckBox* CheckBoxSavePassword = nullptr;
    QCheckBox* CheckBoxSaveUsername = nullptr;
    QWidget* PanelTransfer = nullptr;
    QCheckBox* CheckBoxProxy = nullptr;
    QWidget* PanelProxy = nullptr;
    QLineEdit* EditProxyHost = nullptr;
    QLineEdit* EditProxyPort = nullptr;
    QLineEdit* EditProxyUsername = nullptr;
    QLineEdit* EditProxyPassword = nullptr;
    QWidget* PanelLogin = nullptr;
    QPushButton* BitBtnDisconnect = nullptr;
    QPushButton* BitBtnLogin = nullptr;
    QLabel* StatusBarConnect = nullptr;

    // The launch action of the module's Execute (Flag 0 to 4; others as 0).
    void ExecuteFlag(int flag);
    void StartLogin();
    // Counts a cancel (the running connect reports nothing) and disconnects the quote link.
    void CancelConnect();
    void Reconnect();

    bool LoggedIn() const { return loggedIn_; }
    const TSavedLogin& SavedLogin() const { return saved_; }
    TConnectManager* Manager() const { return manager_; }

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    std::string Text(int number, const char* fallback) const;
    void ApplyTexts();
    void LoadSettings();
    void FillLists();
    void Relayout();
    void SetIdle(bool idle);
    void EnablePanels(bool on);
    void ShowBox(const std::string& text, const std::string& caption);
    void UserNameEdited();
    void UserNameLeft();
    void SendLogin();
    void ConnectFailed();
    void OnQuoteNotice(WPARAM wParam, LPARAM lParam);
    void LinkDropped(int code);
    void ConnectAgainOrWaitForActiveNetwork();
    void WriteLoginInfo(const std::string& software, const std::string& company, const std::string& user);
    void WriteConnectedHost();
    void SaveUserInfo();
    std::string Folder(int number) const;

    TConnectManager* manager_ = nullptr;
    std::unique_ptr<THostInfo> chosenHost_;
    TConnectDriver::TRequest request_;
    TConnectDriver driver_;
    TSavedLogin saved_{};
    bool loggedIn_ = false;
    bool userNameEdited_ = false;
    bool registered_ = false;
    // Settings of PriceGate_System.ini.
    bool showSavePasswd_ = true;
    bool keepUpLastHost_ = true;
    bool showHostPanel_ = false;
    bool usernameMask_ = false;
    bool showTransferPanel_ = true;
    std::string defaultSoftware_ = "murzo";
    std::string registryKey_;
    std::string loginInfoFile_ = "Temp\\PriceGateInfo.ini";
    std::string quoteSyncFile_;
    logingate::TStatusAnimation animation_;
    QTimer* timerStatus_ = nullptr;
};
