// TFromOrdContainer: the full order container "完整下單". It hosts an order form (TTAccountForm or
// a layout variant) above a report form (TTReportForm), both made by their own modules through
// the host's catalogue and placed inside it; around them a menu tool bar of order-side commands,
// screen-size presets, a stay-on-top button and, in HKAPMode, an account selector. Both hosted
// forms' param streams are kept in one state file, Config/TFromOrdContainer.dat.
//
// Members are spread by group: fromordcontainer.cpp (creation, menu, messages, layout, presets,
// keys), fromordcontainer_hosted.cpp (the hosted forms, the state file and the param stream),
// fromordcontainer_accounts.cpp (the account selector, appointed accounts, preselection).
#pragma once

#include "mdichild/mdichild.h"
#include "platform/core/wintypes.h"
#include "platform/ui/uitypes.h"

#include <QtCore/QPoint>
#include <QtCore/QPointer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class TBookKeepInterface;
class TComboBox;
class TLibInfo;
class TMenuToolBar;
class TPanel;
class TSpeedButton;
class TStream;
class COrderCfgTypeCover;
class TTongueBoxInterface;
struct TWMKey;
namespace records {
struct AccountPairRecord;
struct ExchangeInfoRecord;
} // namespace records

class TFromOrdContainer : public TMDIChild {
public:
    explicit TFromOrdContainer(TComponent* owner);
    ~TFromOrdContainer() override;

    TPanel* ControlBar1 = nullptr;
    TPanel* TBSplit = nullptr;
    TSpeedButton* SBtnStayOnTop = nullptr;
    TMenuToolBar* MenuToolBar1 = nullptr;
    TComboBox* cbbAcct = nullptr;
    QMenuBar* MainMenu1 = nullptr;

    QAction* NLogout = nullptr;
    QAction* N8 = nullptr;
    QAction* N9 = nullptr;
    QAction* NSetup = nullptr;
    QAction* SetPassword2 = nullptr;
    QAction* N3 = nullptr;
    QAction* N6 = nullptr;
    QAction* N7 = nullptr;
    QAction* N121 = nullptr;
    QAction* N131 = nullptr;
    QAction* Bar1 = nullptr;
    QAction* N5 = nullptr;
    QAction* AppointActUpdate = nullptr;
    QAction* GroupSet = nullptr;
    QAction* AppointAcctMgmt = nullptr;
    QAction* NTradeSectionInfo = nullptr;
    QAction* NLogin = nullptr;
    QAction* NLogoutQuit = nullptr;
    QAction* SetPassword1 = nullptr;
    // "憑證匯入", only with ShowCertSetupMenuItem.
    QAction* CertImport = nullptr;

    // The launch and view paths: the preset, the hosted forms (made at the first showing), their
    // saved state, the account selector and the preselection. data: "&"-joined name=value pairs
    // of the launch, or null.
    void ShowWithData(const char* data);
    void SetBaseCaption(const std::string& caption) { baseCaption_ = caption; }
    const std::string& BaseCaption() const { return baseCaption_; }

    // The param stream ([Property] StayOnTop, AccountFormType, FormCaption).
    void ImportParam(TStream* params);
    void ExportParam(TStream* params);
    // The key dispatch: Shift and Alt alone are kept; any other key goes to every hosted form.
    void ShortCutEvent(TWMKey* key, bool* handled);

    // Applies screen-size preset 1 to 4 (0: the saved one) over the work area and stores the one
    // used.
    void ApplyPreset(int preset);
    void LayOut();
    void SaveStateFile();
    // False when the state file does not exist.
    bool RestoreStateFile();

    // The account selector (HKAPMode): fill, selection, selection done, preselection.
    void FillAccounts();
    void SelectAccount();
    void SelectionDone();
    void ApplyReservedPair(const std::string& value);

    void SBtnStayOnTopClick(TComponent* sender);
    void cbbAcctChange(TComponent* sender);

    // For tests: the work area the presets use (the screen's by default).
    void SetWorkArea(const TRect& area) { workArea_ = area; }
    const std::string& OrderFormClass() const { return orderClass_; }
    const std::string& ReportFormClass() const { return reportClass_; }
    int AccountFormType() const { return accountFormType_; }
    TForm* OrderForm() const;
    TForm* ReportForm() const;
    int HostedCount() const { return static_cast<int>(hosted_.size()); }
    int StayOnTop() const { return stayOnTop_; }
    const std::string& StateFile() const { return stateFile_; }
    const std::vector<records::AccountPairRecord*>& AccountPairs() const { return pairs_; }
    bool AccountsChanged() const { return accountsChanged_; }

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    struct THostedForm {
        TLibInfo* Library = nullptr;
        QPointer<TForm> Form;
        std::function<void()> SavedResize;
    };

    void FormCreate();
    void FormDestroy();
    void BuildMenu();
    void ApplyMenuTexts();
    static void LanguageChanged(void* data);
    void SetupOpening();
    // The menu tool bar's buttons at their design width.
    void SizeMenuButtons();
    void ApplyStayOnTop(int tag);
    void Activate();
    void DispatchKey(WORD keyCode, TWMKey* key, bool* handled);
    void ForwardKey(TWMKey* key, TForm* except);

    void BuildHostedForms();
    void CreateHostedForms();
    void ImportDefaults();
    THostedForm* Entry(int index);
    // The first hosted form whose name holds the word, sent the message; 0 when none.
    LRESULT SendToNamed(const char* word, UINT msg, WPARAM wParam, LPARAM lParam);
    void SendToAll(UINT msg, WPARAM wParam, LPARAM lParam, bool post);
    void ApplyParamText(const std::string& text);
    void ShowExchangeInfo();
    // The debug trace of the hosted forms and where the order form lies on the screen.
    void TraceHosted();

    // WholeTicket's own registry export of that name, called with this window.
    void CallRegistry(const char* name);
    HMODULE OwnLibrary();

    std::string orderClass_ = "TTAccountForm";
    std::string reportClass_ = "TTReportForm";
    int accountFormType_ = 255;
    std::string baseCaption_;
    std::vector<THostedForm> hosted_;
    int orderEntry_ = -1;
    int reportEntry_ = -1;
    std::vector<records::ExchangeInfoRecord*> exchanges_;
    std::vector<records::AccountPairRecord*> pairs_;
    bool accountsChanged_ = false;
    std::string stateFile_;
    int stayOnTop_ = 0;
    TRect workArea_{};
    int workWidth_ = 0;
    bool layingOut_ = false;
    bool relaying_ = false;
    QPoint tracedAt_;
    bool destroyed_ = false;
    HMODULE ownLibrary_ = 0;
    bool ownLibraryTried_ = false;
    std::unique_ptr<COrderCfgTypeCover> cover_;
    std::unique_ptr<TBookKeepInterface> bookKeep_;
    std::unique_ptr<TTongueBoxInterface> language_;
};

// The container that shared launches reuse (exported as _FromOrdContainer), cleared when it goes.
extern "C" TFromOrdContainer* _FromOrdContainer;
