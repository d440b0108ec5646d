/*
 * Asks for a login type, a branch and an account number, builds an account key from them and hands
 * it to the order library. InitInput fills the login types from the configuration; each choice of
 * type rebuilds the branch list and the layout. Confirming runs AddAccount: an entry that cannot
 * make a key keeps the dialog open, while any other outcome goes to OnResult and the dialog
 * closes. Closing frees the form, so code that runs after a callback must first check that it
 * still exists.
 */
#include "common/forms/formsingleacct.h"

#include "common/bindings/orderinterface.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderconfigcover.h"
#include "common/records/orderrecords.h"

#include "platform/core/textcodec.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/vkeys.h"

#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <cstring>
#include <vector>

TFormSingleAcct* FormSingleAcct = nullptr;

// The row number has three uses: bit number in the configuration's account type masks, item data
// in the login box, and index for the F11 switch. Reordering the rows would break all three. A
// blank type is sent to the order library as 'T'.
const TFormSingleAcct::TLoginType TFormSingleAcct::LoginTypes[6] = {
    {' ', "身份證號"}, {'T', "證券帳號"}, {'F', "期貨帳號"}, {'M', "證期帳號"}, {'S', "國外期貨"}, {' ', "營 業 員"},
};

namespace {

constexpr const char* kRefusedCaption = "下單訊息 - 無法新增帳號";
constexpr const char* kNoLoginType = "請選擇登入帳號類別！";
constexpr const char* kNoBranch = "請輸入公司別代碼！";
constexpr const char* kNoAccount = "請輸入帳號！";
constexpr const char* kBranchTooLong = "公司別代碼過長！";
constexpr const char* kAccountTooLong = "帳號過長！";

constexpr int kPanelHeight = 50;
constexpr int kClientHeight = 148;
// Rows of LoginTypes ('F' and 'S') between which F11 switches.
constexpr int kFutureRow = 2;
constexpr int kForeignFutureRow = 4;

// A branch serves a login type when its account type is the same letter, or one the type covers.
bool BranchFits(char login, char branch)
{
    if (branch == login)
        return true;
    // 'F' and 'S' accept each other's branches. 'M' takes 'T' and 'F' besides its own, but not
    // 'S'; 'T' takes only 'T'.
    switch (login) {
    case 'M':
        return branch == 'T' || branch == 'F';
    case 'S':
        return branch == 'F';
    case 'F':
        return branch == 'S';
    default:
        return false;
    }
}

// Callback for ListBranchTable: the untyped list must be the vector of record pointers that
// ComboBoxLoginTypeChange passes in.
void CollectBranch(void* item, void* list)
{
    if (item && list)
        static_cast<std::vector<records::BranchRecord*>*>(list)->push_back(static_cast<records::BranchRecord*>(item));
}

records::BranchRecord* BranchOfItem(const QComboBox* box, int index)
{
    // The item data is the record's address stored as a number. The box does not own the record,
    // so the address is good only while the order library keeps it. An index without an item gives
    // null.
    return reinterpret_cast<records::BranchRecord*>(box->itemData(index).value<quintptr>());
}

// Copies text into a 16-byte key field; false when it does not fit with its terminator.
bool PutField(char (&field)[16], const std::string& text)
{
    // 15 bytes fit, 16 are refused. No terminator is written, so the caller must have zeroed the
    // field.
    if (text.size() >= sizeof field)
        return false;
    std::memcpy(field, text.data(), text.size());
    return true;
}

} // namespace

TFormSingleAcct::TFormSingleAcct(TComponent* owner) : TForm(owner), config_(std::make_unique<COrderCfgTypeCover>(1))
{
    SetName("FormSingleAcct");
    SetCaption("單一帳號輸入");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    Label1 = new QLabel(QString::fromUtf8("登入類別"), Panel1);
    Label1->setGeometry(16, 16, 64, 20);
    ComboBoxLoginType = new QComboBox(Panel1);
    ComboBoxLoginType->setObjectName("ComboBoxLoginType");
    ComboBoxLoginType->setGeometry(88, 13, 168, 26);

    Panel2 = new QWidget(this);
    Panel2->setObjectName("Panel2");
    Label2 = new QLabel(QString::fromUtf8("公 司 別"), Panel2);
    Label2->setGeometry(16, 16, 64, 20);
    ComboBoxBHNO = new QComboBox(Panel2);
    ComboBoxBHNO->setObjectName("ComboBoxBHNO");
    ComboBoxBHNO->setEditable(true);
    ComboBoxBHNO->setInsertPolicy(QComboBox::NoInsert);
    // The box completes typed text its own way (ComboBoxBHNOChange), from the fourth character.
    ComboBoxBHNO->setCompleter(nullptr);
    ComboBoxBHNO->setGeometry(88, 13, 168, 26);
    Label3 = new QLabel(QString::fromUtf8("帳    號"), Panel2);
    Label3->setGeometry(16, 56, 64, 20);
    Edit1 = new QLineEdit(Panel2);
    Edit1->setObjectName("Edit1");
    Edit1->setMaxLength(15);
    Edit1->setGeometry(88, 53, 168, 26);
    BitBtn1 = new QPushButton(QString::fromUtf8("確定"), Panel2);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setGeometry(48, 98, 82, 32);
    BitBtn1->setAutoDefault(false);
    BitBtn2 = new QPushButton(QString::fromUtf8("取消"), Panel2);
    BitBtn2->setObjectName("BitBtn2");
    BitBtn2->setGeometry(142, 98, 82, 32);
    BitBtn2->setAutoDefault(false);
    LayOut(true);

    // Only the user's actions raise the change handlers; filling the boxes from code does not.
    QObject::connect(ComboBoxLoginType, &QComboBox::activated, this, [this](int) { ComboBoxLoginTypeChange(); });
    QObject::connect(ComboBoxBHNO->lineEdit(), &QLineEdit::textEdited, this,
                     [this](const QString& typed) { ComboBoxBHNOChange(typed); });
    QObject::connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    QObject::connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });

    OnCreate = [this] { FormCreate(); };
    OnDestroy = [this] { FormDestroy(); };
    OnShow = [this] { FormShow(); };
    OnClose = [this](TCloseAction& action) { FormClose(action); };
    OnDeactivate = [this] { FormDeactivate(); };
    OnShortCut = [this](WORD key, TShiftState shift, bool& handled) { FormShortCut(key, shift, handled); };
}

TFormSingleAcct::~TFormSingleAcct()
{
    // Freed by a plain delete, the base form still raises its events as it goes: none may reach
    // this part of it any more.
    OnCreate = nullptr;
    OnDestroy = nullptr;
    OnShow = nullptr;
    OnClose = nullptr;
    OnDeactivate = nullptr;
    OnShortCut = nullptr;
    // OnDestroy was cut off above, so FormDestroy no longer clears the pointer and it is done
    // here.
    if (FormSingleAcct == this)
        FormSingleAcct = nullptr;
}

// Stacks the two panels in a fixed window: 50 + 148 = 198 pixels high with the login panel, 148
// without it, when the second panel moves up to the top.
void TFormSingleAcct::LayOut(bool withLoginType)
{
    const int width = 272;
    const int top = withLoginType ? kPanelHeight : 0;
    Panel1->setVisible(withLoginType);
    Panel1->setGeometry(0, 0, width, kPanelHeight);
    Panel2->setGeometry(0, top, width, kClientHeight);
    setFixedSize(width, top + kClientHeight);
}

void TFormSingleAcct::FormCreate()
{
    FormSingleAcct = this;
}

void TFormSingleAcct::FormDestroy()
{
    // Clears the pointer only when it is this dialog's, so an older dialog that goes late does not
    // wipe out a newer one's.
    if (FormSingleAcct == this)
        FormSingleAcct = nullptr;
}

// Prepares the boxes for a new entry. The order matters: the login type decides which branches are
// listed, so it is selected first, then the list is built, and only then can the prefix pick a
// branch.
void TFormSingleAcct::InitInput(bool branchEnabled, const std::string& branchPrefix)
{
    Edit1->clear();
    ComboBoxLoginType->clear();
    const std::int32_t offered = config_->GetAccountType();
    const std::int32_t preferred = config_->GetDefaultAccountType();
    int selected = 0;
    for (int row = 0; row < 6; ++row) {
        if (!(offered & (1 << row)))
            continue;
        // The count before adding is the index the row is about to get. With offered 6 (rows 1 and
        // 2) and preferred 4 (row 2), the count is 1 when row 2 comes, so index 1 is selected.
        // With several preferred rows the last one wins; with none, the first offered row stays
        // selected.
        if (preferred & (1 << row))
            selected = ComboBoxLoginType->count();
        ComboBoxLoginType->addItem(QString::fromUtf8(LoginTypes[row].Text), row);
    }
    ComboBoxLoginType->setCurrentIndex(ComboBoxLoginType->count() ? selected : -1);

    // Selecting from code does not raise the change handler, so the branch list is built by a
    // direct call.
    ComboBoxLoginTypeChange();

    if (ComboBoxBHNO->count() > 0) {
        // Without a prefix, or when no branch starts with it, the first branch is taken.
        int branch = 0;
        if (!branchPrefix.empty()) {
            const QString prefix = QString::fromStdString(branchPrefix);
            for (int i = 0; i < ComboBoxBHNO->count(); ++i)
                if (ComboBoxBHNO->itemText(i).startsWith(prefix)) {
                    branch = i;
                    break;
                }
        }
        ComboBoxBHNO->setCurrentIndex(branch);
    }
    ComboBoxLoginType->setEnabled(ComboBoxLoginType->count() > 1);
    // The enabled state is more than looks: AddAccount reads it to decide whether a branch must be
    // entered, and FormShow to place the focus.
    ComboBoxBHNO->setEnabled(branchEnabled);
}

int TFormSingleAcct::SelectedLoginRow() const
{
    const int index = ComboBoxLoginType->currentIndex();
    // The row comes from the item data, because rows that are not offered are missing from the box
    // and its indexes differ from the table's.
    return index < 0 ? -1 : ComboBoxLoginType->itemData(index).toInt();
}

int TFormSingleAcct::SelectedBranch() const
{
    const int index = ComboBoxBHNO->currentIndex();
    // An editable box keeps its current index while the user types over the text. The index
    // therefore counts only while the text is still that item's; otherwise the typed text stands
    // for itself.
    if (index < 0 || ComboBoxBHNO->itemText(index) != ComboBoxBHNO->currentText())
        return -1;
    return index;
}

void TFormSingleAcct::ComboBoxLoginTypeChange()
{
    ComboBoxBHNO->clear();
    const int row = SelectedLoginRow();
    if (row >= 0) {
        std::vector<records::BranchRecord*> branches;
        // The records are gathered first and filtered afterwards; without the library function the
        // list simply stays empty.
        if (brokerlink::ListBranchTable)
            brokerlink::ListBranchTable(CollectBranch, &branches);
        const char login = LoginTypes[row].Type;
        for (records::BranchRecord* record : branches) {
            TOrderBranch branch(record);
            if (!BranchFits(login, branch.GetAccountType()))
                continue;
            const std::string text = branch.GetBranchCode().bytes + " " + branch.GetBranchName().bytes;
            ComboBoxBHNO->addItem(QString::fromStdString(plat::Cp950ToUtf8(text)),
                                  QVariant::fromValue(reinterpret_cast<quintptr>(record)));
        }
        // With no fitting branch nothing is selected, and a branch code can still be typed if the
        // box is enabled.
        ComboBoxBHNO->setCurrentIndex(ComboBoxBHNO->count() ? 0 : -1);
    }
    LayOut(row >= 0);
}

void TFormSingleAcct::ComboBoxBHNOChange(const QString& typed)
{
    // Completion starts at the fourth character; up to three are left as typed. If no item starts
    // with the text, it stays and AddAccount takes it as the branch code.
    if (typed.size() <= 3)
        return;
    for (int i = 0; i < ComboBoxBHNO->count(); ++i)
        if (ComboBoxBHNO->itemText(i).startsWith(typed)) {
            ComboBoxBHNO->setCurrentIndex(i);
            // Setting the text from code does not raise textEdited, so this does not call the
            // handler again.
            ComboBoxBHNO->setEditText(ComboBoxBHNO->itemText(i));
            return;
        }
}

void TFormSingleAcct::FormShortCut(WORD key, TShiftState, bool& handled)
{
    if (key == VK_RETURN) {
        const QWidget* focused = focusWidget();
        // The focus may be on the box or on its inner line edit; both lead to the account field.
        // Enter there confirms, and Enter on other controls is left unhandled.
        if (focused == ComboBoxBHNO || focused == ComboBoxBHNO->lineEdit()) {
            Edit1->setFocus();
            handled = true;
        } else if (focused == Edit1) {
            handled = true;
            BitBtn1Click();
        }
    } else if (key == VK_ESCAPE) {
        handled = true;
        Close();
    } else if (key == VK_F11) {
        handled = true;
        const int row = SelectedLoginRow();
        const int other = row == kFutureRow ? kForeignFutureRow : row == kForeignFutureRow ? kFutureRow : -1;
        // When the other type is not offered, nothing changes, though the key still counts as
        // handled.
        const int index = other < 0 ? -1 : ComboBoxLoginType->findData(other);
        if (index < 0)
            return;
        ComboBoxLoginType->setCurrentIndex(index);
        ComboBoxLoginTypeChange();
    }
}

void TFormSingleAcct::Refuse(const char* text, QWidget* focus)
{
    // The message box takes the activation from this form. Without the flag FormDeactivate would
    // close the dialog, and so free it, behind its own message.
    messageShown_ = true;
    MessageBox(Handle(), text, kRefusedCaption, MB_OK | MB_TOPMOST);
    messageShown_ = false;
    if (focus)
        focus->setFocus();
}

bool TFormSingleAcct::AddAccount(bool& refusedInput)
{
    // Stays true until a whole key exists, so the caller can tell an entry to be corrected from a
    // refusal by the order library.
    refusedInput = true;
    const int row = SelectedLoginRow();
    if (row < 0) {
        Refuse(kNoLoginType, ComboBoxLoginType);
        return false;
    }
    if (ComboBoxBHNO->isEnabled() && ComboBoxBHNO->currentText().isEmpty()) {
        Refuse(kNoBranch, ComboBoxBHNO);
        return false;
    }
    const QString typed = Edit1->text();
    if (typed.isEmpty()) {
        Refuse(kNoAccount, Edit1);
        return false;
    }

    const int branchIndex = SelectedBranch();
    std::string branch;
    std::string account;
    // With the branch box locked and nothing selected in it, a long entry carries both parts: the
    // last seven characters are the account and the rest is the branch. "1234567890" gives branch
    // "123" and account "4567890".
    if (typed.size() >= 8 && !ComboBoxBHNO->isEnabled() && branchIndex < 0) {
        branch = plat::Utf8ToCp950(typed.left(typed.size() - 7).toStdString());
        account = plat::Utf8ToCp950(typed.right(7).toStdString());
    } else {
        account = plat::Utf8ToCp950(typed.toStdString());
        // Short accounts are filled with zeros on the left to seven digits: "1234" becomes
        // "0001234".
        if (account.size() < 7)
            account.insert(0, 7 - account.size(), '0');
        // A selected item's text also holds the branch name, so the code is read from its record;
        // typed text is used as the code itself.
        if (branchIndex >= 0)
            branch = TOrderBranch(BranchOfItem(ComboBoxBHNO, branchIndex)).GetBranchCode().bytes;
        else
            branch = plat::Utf8ToCp950(ComboBoxBHNO->currentText().toStdString());
    }

    records::AccountHeader key;
    // The zeros also serve as the terminators that PutField does not write.
    std::memset(&key, 0, sizeof key);
    if (!PutField(key.BranchCode, branch)) {
        // A locked box cannot be corrected, so the focus then goes to the account field, where the
        // branch was typed.
        Refuse(kBranchTooLong, ComboBoxBHNO->isEnabled() ? static_cast<QWidget*>(ComboBoxBHNO) : Edit1);
        return false;
    }
    if (!PutField(key.AccountNo, account)) {
        Refuse(kAccountTooLong, Edit1);
        return false;
    }
    const char type = LoginTypes[row].Type;
    key.AccountType = type == ' ' ? 'T' : type;

    // The key is complete, so what fails from here on is not the entry. Only a return of 0 counts
    // as added; a missing library function counts as not added.
    refusedInput = false;
    return brokerlink::InsertAccount && brokerlink::InsertAccount(&key) == 0;
}

void TFormSingleAcct::BitBtn1Click()
{
    bool refusedInput = false;
    const bool added = AddAccount(refusedInput);
    // An entry that cannot make a key stays in the dialog to be corrected.
    if (refusedInput)
        return;
    // The handler may free the dialog, so Close is called only if it still exists. An exception
    // from the handler is caught here and does not keep the dialog from closing.
    QPointer<TFormSingleAcct> self(this);
    if (OnResult) {
        try {
            OnResult(this, added ? ResultAdded : ResultNotAdded);
        } catch (...) {
        }
    }
    if (self)
        Close();
}

void TFormSingleAcct::BitBtn2Click()
{
    // The same guard as for confirming: the handler may already have freed the dialog.
    QPointer<TFormSingleAcct> self(this);
    if (OnResult) {
        try {
            OnResult(this, ResultCancelled);
        } catch (...) {
        }
    }
    if (self)
        Close();
}

void TFormSingleAcct::FormShow()
{
    if (ComboBoxBHNO->isEnabled())
        ComboBoxBHNO->setFocus();
    else
        Edit1->setFocus();
}

void TFormSingleAcct::FormClose(TCloseAction& action)
{
    // The form is freed on closing, so nothing may use it after Close has taken effect.
    action = caFree;
}

void TFormSingleAcct::FormDeactivate()
{
    // Leaving the dialog for another window closes it, except while its own message is shown or
    // when it is already hidden.
    if (!messageShown_ && isVisible())
        Close();
}
