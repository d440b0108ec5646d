// TFormSingleAcct: the dialog that adds one account by hand to the login's account lists. The
// login types it offers come from the order configuration ([Property] AccountType, one bit a
// row of LoginTypes), the branches from BrokerLink's branch table; the typed account goes to
// BrokerLink as a 33-byte key (InsertAccount). A text that does not fit its 16-byte key field is
// refused with a message, never cut; so is an empty entry, and the dialog stays open for it.
#pragma once

#include "platform/ui/form.h"

#include <functional>
#include <memory>
#include <string>

class COrderCfgTypeCover;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class TFormSingleAcct : public TForm {
public:
    // One row of the login types: the account type letter and its text.
    struct TLoginType {
        char Type;
        const char* Text;
    };
    static const TLoginType LoginTypes[6];

    // Result codes handed to OnResult.
    static constexpr int ResultAdded = 1;
    static constexpr int ResultCancelled = 2;
    static constexpr int ResultNotAdded = 3;

    explicit TFormSingleAcct(TComponent* owner);
    ~TFormSingleAcct() override;

    void InitInput(bool branchEnabled, const std::string& branchPrefix);

    // The owner's handler: the dialog and ResultAdded, ResultCancelled or ResultNotAdded.
    std::function<void(TFormSingleAcct* sender, int result)> OnResult;

    void BitBtn1Click();
    void BitBtn2Click();
    void ComboBoxLoginTypeChange();
    void ComboBoxBHNOChange(const QString& typed);
    void FormShortCut(WORD key, TShiftState shift, bool& handled);
    void FormShow();
    void FormClose(TCloseAction& action);
    void FormDeactivate();
    void FormCreate();
    void FormDestroy();

    QWidget* Panel1 = nullptr; // the login-type panel
    QWidget* Panel2 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* ComboBoxLoginType = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* ComboBoxBHNO = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

private:
    // Adds the typed account; false when refused (a message tells why) or BrokerLink said no.
    bool AddAccount(bool& refusedInput);
    // The branch chosen from the list, -1 when the box holds a text of its own.
    int SelectedBranch() const;
    // The row of LoginTypes that is selected, -1 when none.
    int SelectedLoginRow() const;
    void Refuse(const char* text, QWidget* focus);
    void LayOut(bool withLoginType);

    std::unique_ptr<COrderCfgTypeCover> config_;
    bool messageShown_ = false; // a box of ours has the focus: not a deactivation
};

// The module's single-account dialog while it exists.
extern TFormSingleAcct* FormSingleAcct;
