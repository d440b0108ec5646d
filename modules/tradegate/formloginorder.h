// TFormLoginOrder: the order log-in dialog. It chooses the host, port, account type and branch,
// keeps the saved choices, connects BrokerLink's socket on the connect driver's thread, hands the
// 81-byte log-in record to LoginOrderServer and acts on BrokerLink's notices: log-in results
// (category 9, certificate errors included), the link's state (category 1001), reference-data
// progress (category 2) and the server's texts; also the quote link's loss and idle log-out.
#pragma once

#include "modules/pricegate/shared/capslockhint.h"
#include "modules/pricegate/shared/connectdriver.h"
#include "modules/tradegate/formcerterrornotify.h"
#include "modules/pricegate/shared/formreconndialog.h"
#include "modules/tradegate/formrequestorderdata.h"
#include "modules/tradegate/orderuserinfo.h"
#include "common/records/orderrecords.h"
#include "platform/core/timers.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/form.h"
#include "platform/ui/listbox.h"
#include "platform/ui/panel.h"

#include <QtCore/QPointer>

#include <memory>
#include <string>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class TConnectManager;
class THostInfo;
class TLoginEdit;
class TStringList;

class TFormLoginOrder : public TForm {
public:
    explicit TFormLoginOrder(TComponent* owner);
    ~TFormLoginOrder() override;

    TPanel* BevelTopSpacer = nullptr;
    TPanel* PanelHost = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* ComboBoxHost = nullptr;
    TPanel* PanelPort = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* ComboBoxPort = nullptr;
    TPanel* PanelCompany = nullptr;
    QLabel* Label10 = nullptr;
    QComboBox* ComboBoxAcctType = nullptr;
    QLabel* Label11 = nullptr;
    QComboBox* ComboBoxCompany = nullptr;
    TPanel* PanelAccount = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* LabelDispName = nullptr;
    QLineEdit* EditUsername = nullptr;
    QLabel* Label4 = nullptr;
    TLoginEdit* EditPassword = nullptr;
    TPanel* PanelTransfer = nullptr;
    TCheckBox* CheckBoxProxy = nullptr;
    TBitBtn* SBtnTransfer = nullptr;
    TPanel* PanelProxy = nullptr;
    TGroupBox* GroupBoxProxy = nullptr; // a component, so that the proxy controls find their parent by name
    QLabel* LabelProxyHost = nullptr;
    QLineEdit* EditProxyHost = nullptr;
    QLabel* LabelProxyPort = nullptr;
    QLineEdit* EditProxyPort = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* LabelProxyUsername = nullptr;
    QLineEdit* EditProxyUsername = nullptr;
    QLabel* LabelProxyPassword = nullptr;
    QLineEdit* EditProxyPassword = nullptr;
    TPanel* PanelLogin = nullptr;
    QLabel* LabelForgetPassword = nullptr;
    TBitBtn* BitBtnDisconnect = nullptr;
    TBitBtn* BitBtnLogin = nullptr;
    QLabel* StatusBarConnect = nullptr;

    // The launch action of the module's Execute.
    void ExecuteFlag(int flag);
    void ShowDialog();
    void ShowAndLogin();
    void Logout();
    bool ConfirmLogout();
    void LoginWithQuoteAccount();
    void ShowRequestData();
    // 1 user name, 2 password, other: the first empty of both, else the log-in button.
    void ShowAndFocus(int mode);
    void StartLogin();
    // Counts a cancel (a running connect reports nothing) and disconnects the order link.
    void DisconnectOrder();
    void RunCommand(const std::string& command);
    // Asked by the host after the idle minutes.
    void IdleNotice();
    void IdleLogout();
    void UpdateRequestData(WPARAM key, bool done);
    void WriteOrderSyncInfo(THostInfo* entry);
    void ApplyLanguage();
    void ArrangePanels();

    int ConnectMode() const { return connectMode_; }
    bool LoggingIn() const { return loggingIn_; }
    const TOrderUserInfo& UserInfo() const { return userInfo_; }
    TFormRequestOrderData* RequestData() const { return requestData_; }
    bool ConnectRunning() const { return driver_.Running(); }
    // The count-down of a dropped link that was logged in, while it is open.
    TFormReconnDialog* ReconnectDialog() const { return reconnDialog_; }
    // Connects again with the last connect choice and sends the log-in that the server accepted.
    void Reconnect();

    static constexpr UINT_PTR StatusTimerId = 2;
    static constexpr UINT_PTR IdleTimerId = 1025;

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::string Text(int number, const char* fallback) const;
    std::string Folder(int number) const;
    void ReadSettings();
    void LoadUserInfo();
    void SaveUserInfo();
    void SaveRememberedPassword();
    void FillFromSettings();
    void ApplyDisplayName();
    void ComboBoxHostChange();
    void ComboBoxAcctTypeChange();
    // The table's event handlers and the Qt signals the table has no event for (a host or
    // account type set from code updates the dialog as the user's choice does).
    void BitBtnLoginClick();
    void BitBtnDisconnectClick();
    void SBtnTransferClick();
    void HostTyped();
    void PasswordChanged();
    // The hand-built part: the panels' rows and the column they stand in.
    void LayOutPanels();
    void ShortCut(WORD key, TShiftState shift, bool& handled);
    void FocusFirstEmpty();
    void CapsLockHint();
    void CancelCapsLockHint();
    void EnablePanels(bool enabled);
    void SetConnectState(bool idle);
    void ShowProxyPanel();
    int Box(const std::string& text, const std::string& caption, UINT flags, bool owned = true);
    void ConnectSucceeded();
    void ConnectFailed();
    void OrderNotice(WPARAM wParam, LPARAM lParam);
    void LoginResultNotice(int function, LPARAM lParam);
    void ConnectionNotice(int function, LPARAM lParam);
    void OpenReconnectDialog(const std::string& cause);
    // After the user's own disconnect or a refused log-in nothing reconnects.
    void ForgetReconnect();
    void ServerTextNotice(WPARAM wParam, LPARAM lParam);
    void QuoteSessionNotice(LPARAM lParam);
    void OpenPage(const std::string& address);
    THostInfo* ChosenHost() const;
    int ChosenType() const; // the AccountTypeTable index, -1 none
    std::string BranchText() const;
    bool OrderOnLine() const;
    std::string Title() const;

    TConnectManager* manager_ = nullptr;
    std::unique_ptr<THostInfo> ownHost_;
    TConnectDriver::TRequest request_;
    TConnectDriver driver_;
    int connectMode_ = 0;
    bool loggingIn_ = false;
    TOrderUserInfo userInfo_{};
    records::TOrderLoginRecord loginRecord_{}; // FLoginRecord, wiped once sent
    // The record of the last log-in sent, kept in memory (never written) so that a dropped link
    // logs in again without asking; wiped when the log-in is refused or the user logs out.
    records::TOrderLoginRecord reconnectRecord_{};
    bool loggedIn_ = false; // the server accepted the log-in of the current link
    bool reconnecting_ = false; // the running connect is a reconnect
    QPointer<TFormReconnDialog> reconnDialog_;
    std::unique_ptr<TStringList> openedPages_;
    QPointer<TFormRequestOrderData> requestData_;
    QPointer<TFormCertErrorNotify> certNotice_;
    // Settings of TradeGate_System.ini and TradeGate_Config.ini.
    int loginType_ = -1;
    int logoutWhenIdle_ = 0;
    int autoIdleLogout_ = 0;
    bool showHost_ = false;
    bool randomHost_ = false;
    int logoutWarn_ = 0;
    bool alwaysBranch_ = false;
    std::string rememberedPassword_;
    bool keyDownShow_ = false;
    bool showRequestData_ = true;
    bool promptUpdate_ = true;
    bool showFirstAcctCertError_ = false;
    std::string forgetPasswordUrl_;
    std::string certificateCenterUrl_;
    std::string accountCaption_; // Label3's default caption
    int statusStep_ = 0;
    TCapsLockHint capsLockHint_;
    bool tongueOpen_ = false;
    bool idleOpen_ = false;
    bool registered_ = false;
};
