// TFormLoginQuote: the quote log-in dialog. It chooses the host, port, software, company and
// branch, keeps the saved log-in, connects the quote link's socket on the connect driver's
// thread, hands the log-in record to PriceLink's LoginServer and shows the result PriceLink
// reports (quote notification format 14); a dropped link (format 90 subtype 2) enables the
// panels again and, by its code, reconnects.
#pragma once

#include "modules/pricegate/shared/capslockhint.h"
#include "modules/pricegate/shared/connectdriver.h"
#include "modules/pricegate/shared/formreconndialog.h"
#include "modules/pricegate/formrequestdata.h"
#include "modules/pricegate/shared/loginflow.h"
#include "modules/pricegate/savedlogin.h"
#include "platform/core/timers.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/edit.h"
#include "platform/ui/form.h"
#include "platform/ui/panel.h"

#include <QtCore/QPointer>

#include <memory>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QString;
class TConnectManager;
class TFormEx;
class THostInfo;
class TImageList;
class TLoginEdit;

// The tray's state is readable as the dynamic properties TrayFrames, TrayCycling and
// TrayCycleInterval (the desktop may have no tray to look at).
class TFormLoginQuote : public TForm {
public:
    explicit TFormLoginQuote(TComponent* owner);
    ~TFormLoginQuote() override;

    TPanel* PanelHost = nullptr;
    QLabel* LabelHost = nullptr;
    QComboBox* ComboBoxHost = nullptr;
    TPanel* PanelPort = nullptr;
    QLabel* LabelPort = nullptr;
    QComboBox* ComboBoxPort = nullptr;
    TPanel* PanelCompany = nullptr;
    QLabel* LabelSoftware = nullptr;
    QComboBox* ComboBoxAPID = nullptr;
    QLabel* LabelCompany = nullptr;
    QComboBox* ComboBoxCompany = nullptr;
    TPanel* PanelBranch = nullptr;
    QLabel* LabelBranch = nullptr;
    QComboBox* ComboBoxBranch = nullptr;
    TPanel* PanelAccount = nullptr;
    QLabel* LabelUsername = nullptr;
    TEdit* EditUsername = nullptr;
    QLabel* LabelPassword = nullptr;
    TLoginEdit* EditPassword = nullptr;
    TPanel* PanelSaveConfig = nullptr;
    TCheckBox* CheckBoxSavePassword = nullptr;
    TCheckBox* CheckBoxSaveUsername = nullptr;
    TPanel* PanelTransfer = nullptr;
    TCheckBox* CheckBoxProxy = nullptr;
    TBitBtn* SBtnTransfer = nullptr;
    TPanel* PanelProxy = nullptr;
    QLabel* LabelProxyHost = nullptr;
    QLineEdit* EditProxyHost = nullptr;
    QLabel* LabelProxyPort = nullptr;
    QLineEdit* EditProxyPort = nullptr;
    QLabel* LabelProxyHint = nullptr;
    QLabel* LabelProxyUsername = nullptr;
    QLineEdit* EditProxyUsername = nullptr;
    QLabel* LabelProxyPassword = nullptr;
    QLineEdit* EditProxyPassword = nullptr;
    TPanel* PanelLogin = nullptr;
    QLabel* LabelForgetPassword = nullptr;
    TBitBtn* BitBtnDisconnect = nullptr;
    TBitBtn* BitBtnLogin = nullptr;
    QLabel* StatusBarConnect = nullptr;

    // The launch action of the module's Execute (Flag 0 to 4 and 101; others as 0).
    void ExecuteFlag(int flag);
    // The form Execute was called from, for centring (null: the active form).
    void SetCaller(QWidget* caller) { caller_ = caller; }
    void StartLogin();
    // Counts a cancel (the running connect reports nothing) and disconnects the quote link.
    void CancelConnect();
    void Reconnect();
    // Creates the reference-data list when absent and shows it.
    void ShowRequestData();
    // A start (finished false) or completion notice of a reference-data kind for an exchange.
    void UpdateRequestData(std::int32_t kindCode, std::int32_t exchange, bool finished);
    // Opens the reconnect count-down unless one is open; cause (when given) stands above the
    // count-down.
    void OpenReconnectDialog(const std::string& cause = {});
    // Language texts of this dialog and its two windows, again (language change).
    void ApplyAllTexts();

    TFormReconnDialog* ReconnDialog() const { return reconnDialog_; }
    TFormRequestData* RequestData() const { return requestData_; }
    TFormEx* FormEx() const { return formEx_; }
    bool PromptUpdate() const { return promptUpdate_; }
    bool ConnectDetectOn() const { return connectDetect_; }
    // A link that was logged in dropped and comes back by itself: its connects run without the
    // dialog, and a refused connect counts down again.
    bool Relinking() const { return relinking_; }

    // The dialog's window timers (on the platform's clock).
    static constexpr UINT_PTR ReconnectTimerId = 1;
    static constexpr UINT_PTR StatusTimerId = 2;
    static constexpr UINT_PTR OnlineTimerId = 3;
    static constexpr UINT_PTR ConnectDetectTimerId = 4;
    bool LoggedIn() const { return loggedIn_; }
    const TSavedLogin& SavedLogin() const { return saved_; }
    TConnectManager* Manager() const { return manager_; }

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillBranchesFromOrderLink();
    void LoadPosition();
    void RestorePosition();
    void SavePosition();
    void CenterOnMonitorOf(QWidget* form);
    void LoadTrayIcon();
    void ShortCut(WORD key, TShiftState shift, bool& handled);
    void FocusOnActivation();
    // Pops the Caps Lock hint at the password edit when it is empty and Caps Lock is on, else
    // takes it away.
    void CapsLockHint();
    void CancelCapsLockHint();
    void TimerOnlineTimer();
    void TimerConnectDetectTimer();
    void SetConnectDetect(bool on);
    void StopTrayCycling();
    bool OnLine() const;
    std::string Text(int number, const char* fallback) const;
    // The language's font name (text 1) and character set for the dialog's controls.
    void ApplyFont();
    void ApplyTexts();
    void LoadSettings();
    void FillLists();
    // The heights of the panels for the current texts and font (the proxy panel is 98 high).
    void FixPanelHeights();
    void Relayout();
    void ShowProxyPanel();
    void SetIdle(bool idle);
    void EnablePanels(bool on);
    void ShowBox(const std::string& text, const std::string& caption);
    // The table's event handlers and the Qt signals the table has no event for (a code-set
    // host fills the ports as the user's choice does).
    void BitBtnLoginClick();
    void BitBtnDisconnectClick();
    void SBtnTransferClick();
    void CheckBoxSavePasswordClick();
    void CheckBoxSaveUsernameClick();
    void UserNameEdited();
    void UserNameLeft();
    void PasswordChanged();
    void HostChosen(int index);
    void HostTyped(const QString& text);
    void SoftwareChosen(int index);
    // The hand-built part: the panels' rows and the column they stand in, sized from the texts.
    void LayOutPanels();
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
    bool sortHostsAfterConnectUp_ = true;
    bool showSavePasswdPanel_ = true;
    bool showSaveUserName_ = true;
    bool resetHost_ = false;
    // [Display] captions of the user name label, the password label and the save-user-name box;
    // empty: the language text.
    std::string displayTexts_[3];
    bool promptUpdate_ = true;
    bool showPanelBranch_ = false;
    std::string restoreActiveHost_ = "None";
    std::string forgetPasswordUrl_;
    int savedLeft_ = 2147483647;
    int savedTop_ = 2147483647;
    logingate::TStatusAnimation animation_;
    QPointer<QWidget> caller_;
    QPointer<TFormReconnDialog> reconnDialog_;
    QPointer<TFormRequestData> requestData_;
    TFormEx* formEx_ = nullptr;
    TImageList* trayFrames_ = nullptr;
    bool connectDetect_ = false;
    bool relinking_ = false;
    TCapsLockHint capsLockHint_;
    bool tongueOpen_ = false;
    std::int64_t lastRecvBytes_ = 0;
};
