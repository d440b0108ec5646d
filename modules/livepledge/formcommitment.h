// TFormCommitment: the broker's real-time equity page of a futures account, "即時權益". A list of
// the user's futures accounts above a web view; the page's address and its query come from
// System/LivePledge.ini, with account fields optionally scrambled and summed as the broker's page
// expects. The window follows the order link's account changes, shares its account with linked
// windows and keeps the last account in its param stream.
#pragma once

#include "mdichild/mdichild.h"
#include "common/records/orderrecords.h"

#include <memory>
#include <string>
#include <vector>

class TComboBox;
class TLabel;
class TPanel;
class TStream;
class TStringList;
class TStrings;
class TSyncCtrl;
struct TSyncItem;
struct TWMKey;

namespace plat {
class TWebView;
} // namespace plat

class TFormCommitment : public TMDIChild {
public:
    static constexpr const char* kCaption = "即時權益";
    static constexpr const char* kClassName = "FormCommitment";
    static constexpr const char* kVersion = "20130619";
    static constexpr const char* kSettingsFile = "LivePledge.ini";
    // Account fields go into the query cut to this many bytes.
    static constexpr int kFieldWidth = 63;

    explicit TFormCommitment(TComponent* owner);
    ~TFormCommitment() override;

    TPanel* Panel1 = nullptr;
    TComboBox* ComboBoxAccount = nullptr;
    // Says why no page shows: the account's type has no page address in the settings.
    TLabel* LabelNoPage = nullptr;
    plat::TWebView* WebBrowser1 = nullptr;

    // ---- form events ----
    void MDIChildCreate();
    void MDIChildDestroy();
    void MDIChildClose();
    void MDIChildHandleChanged(HWND oldHandle, HWND newHandle);
    void ComboBoxAccountChange(TComponent* sender);

    // ---- accounts and page ----
    void ListFuturesAccounts();
    void SelectCurrent();
    void SyncAccount(TSyncItem* item);
    void ReadSection(records::AccountRecord* account);
    void OpenPage(records::AccountRecord* account);
    void AccountNotice(WPARAM wParam, LPARAM lParam);
    void RefreshAccountLabels();
    // The page address of the account from the section values read last; empty when there is
    // no page to open.
    std::string PageAddress(records::AccountRecord* account) const;
    static std::string AccountLabel(records::AccountRecord* account);

    // ---- param stream ----
    void LoadParam(TStream* params);
    void SaveParam(TStream* params);

    // ---- module frame ----
    void ApplyLaunchParams(TStrings* list, const char* data);
    void ImportParam(TStream* params) { LoadParam(params); }
    void ExportParam(TStream* params) { SaveParam(params); }
    void ShortCutEvent(TWMKey* key, bool* handled);

    records::AccountRecord* CurrentAccount() const { return current_; }
    const records::AccountHeader& SavedKey() const { return savedKey_; }
    TStringList* SectionValues() const { return section_.get(); }
    TSyncCtrl* LinkControl() const { return sync_.get(); }
    const std::string& ScrambleKey() const { return scrambleKey_; }
    const std::vector<records::AccountRecord*>& Accounts() const { return accounts_; }

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void BuildControls();
    std::string SettingsPath() const;
    void TraceAccounts() const;

    records::AccountRecord* current_ = nullptr;
    records::AccountHeader savedKey_{};
    std::string scrambleKey_;
    std::vector<records::AccountRecord*> accounts_;
    std::unique_ptr<TStringList> section_;
    std::unique_ptr<TSyncCtrl> sync_;
    // The address the web view was last sent to.
    std::string openedAddress_;
    bool destroyed_ = false;
};
