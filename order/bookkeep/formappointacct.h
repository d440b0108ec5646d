// TFormAppointAcct "委任帳號管理": the principals an agent acts for, as the order kernel lists
// them (appointed-account items), with a password per principal that the user enters, uses to
// log the principal's account in or out, and may keep in the "_SRV" password file for the next
// start. One instance, made by the receiver's dialogs; closing only hides it.
#pragma once

#include "common/records/orderrecords.h"
#include "platform/ui/form.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class TAdvColumnGrid;
class TAdvStringGrid;
class TBitBtn;
class TLabel;
class TOrderMsgReceiver;
class TPanel;

class TFormAppointAcct : public TForm {
public:
    static constexpr int GridColumns = 7;

    TFormAppointAcct(TComponent* owner, TOrderMsgReceiver* receiver);
    ~TFormAppointAcct() override;

    // The password file of the present log-in; none without a first log-in record or when its
    // name would leave the folder. id is set to the file's id.
    static std::optional<std::string> PasswordFilePath(TOrderMsgReceiver* receiver, std::string* id);
    // "(證券)B-0000012 N" and the like.
    static std::string PrincipalLabel(records::AccountItemRecord* item);

    // With an account record, refills that account's row; with none, lists the items afresh
    // and rebuilds the grid. Shows the dialog either way unless show is false.
    void Reload(records::AccountRecord* account, bool show = true);
    // The order link dropped. When it comes back by itself (relink) the principals logged in
    // until now are remembered, with those an earlier drop remembered and who have not been
    // logged out by hand since; a drop of the user's own forgets them ...
    void LinkDropped(bool relink);
    // ... and logged in again, once the link's new appointed-account list has been listed,
    // with the passwords the dialog keeps. Answers how many log-ins were sent.
    int LogInKeptPrincipals();
    void SavePasswords();
    void ButtonLoginAllClick();
    void ButtonCloseClick();
    void GridButtonClick(int col, int row);
    void AdvColumnGrid1ButtonClick(TAdvStringGrid* sender, int col, int row);

    bool PasswordEdited() const { return passwordEdited_; }

    std::function<bool(std::string& typed)> AskPassword;
    std::function<void(TFormAppointAcct*)> OnGone;

    TPanel* PanelTop = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* LabelAcctName = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* LabelAccount = nullptr;
    TLabel* Label3 = nullptr;
    TPanel* PanelBottom = nullptr;
    TBitBtn* ButtonSavePassword = nullptr;
    TBitBtn* ButtonLoginAll = nullptr;
    TBitBtn* ButtonClose = nullptr;
    TAdvColumnGrid* AdvColumnGrid1 = nullptr;

private:
    void ListItems();
    void ReadPasswords();
    void FillRow(int row, records::AccountItemRecord* item);
    records::AccountItemRecord* RowItem(int row) const;
    records::TOrderLoginRecord* RowPassword(int row) const;

    TOrderMsgReceiver* receiver_ = nullptr;
    std::vector<records::AccountItemRecord*> items_;
    std::vector<std::unique_ptr<records::TOrderLoginRecord>> passwords_;
    bool passwordEdited_ = false;
    static std::string PrincipalKey(records::AccountItemRecord* item);
    // The principals (branch, account and type) to log in again when the link is back.
    std::set<std::string> loggedIn_;
    // The rows were listed on the link that is up or has just dropped: their items are the
    // link's records, which it keeps until the next drop.
    bool rowsLive_ = false;
};
