// TOrderCfgSetup, page 12 ("下單警示"): BrokerLink's risk-control alarm terms, each switched on
// or off by its bit of the risk option's mask, and the user's lot thresholds of the two terms
// that take one (margin purchase 482, short sale 483), stored in RiskCtrlList.ini through
// BookKeep's risk-control set-up.
#include "modules/ticketsetup/ordercfgsetup.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/orders/riskalarm.h"
#include "common/orders/riskcontrol.h"
#include "components/controls/pages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/listbox.h"

#include <QtGui/QRegularExpressionValidator>

#include <cstdint>

namespace {

constexpr int MarginTerm = 482;
constexpr int ShortTerm = 483;
// Longest text in digits, so a threshold can be at most 99999.
constexpr int PieceLength = 5;

// BrokerLink hands each line out only for the call: the page keeps its own copies, which the
// rows point at until the next fill.
void CollectTerm(const char* line, void* data)
{
    // Copies the line, because the caller's buffer may not be kept. The data argument must be the
    // vector of strings that FillRiskList passes in.
    if (line)
        static_cast<std::vector<std::string>*>(data)->emplace_back(line);
}

// Creates a control owned by the form and placed inside the given parent, for any control type
// with that constructor.
template <class T>
T* Make(TOrderCfgSetup* owner, QWidget* parent, int left, int top, int width, int height)
{
    auto* control = new T(owner, parent);
    control->setGeometry(left, top, width, height);
    return control;
}

// Mask bit of a list row, so the position in the list decides the bit: row 0 gives 1, row 3 gives
// 8. The remainder keeps the shift below 32, beyond which it would be undefined.
std::uint32_t TermBit(int row)
{
    return 1u << (static_cast<unsigned>(row) % 32u);
}

} // namespace

void TOrderCfgSetup::BuildRiskPage()
{
    // The list box marks the page as built, so repeated fills reuse the controls.
    if (lstRiskListBox)
        return;
    auto* box = Make<TGroupBox>(this, TabSheet13, 8, 4, 596, 372);
    box->SetCaption("下單風控警示設定");
    lstRiskListBox = Make<TListBox>(this, box, 12, 24, 280, 300);
    auto* hintBox = Make<TGroupBox>(this, box, 304, 20, 280, 190);
    hintBox->SetCaption("說明");
    lblRiskHint = Make<TLabel>(this, hintBox, 10, 20, 260, 164);
    lblRiskHint->setWordWrap(true);
    lblRiskHint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblPiece = Make<TLabel>(this, box, 304, 222, 110, 24);
    lblPiece->SetCaption("設定融資張數");
    lblPiece->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    edtPiece = Make<TEdit>(this, box, 420, 222, 80, 24);
    // Both boxes share one place; ShowRiskItem shows at most one of them, so each term keeps its
    // own text while the other is selected.
    edtPiece2 = Make<TEdit>(this, box, 420, 222, 80, 24);
    for (TEdit* edit : {edtPiece, edtPiece2}) {
        edit->SetMaxLength(PieceLength);
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
        edit->OnChange = [this](TComponent* sender) { edtPieceChange(sender); };
    }
    btnRecover = Make<TBitBtn>(this, box, 12, 332, 140, 28);
    btnRecover->SetCaption("全部恢復預設值");
    btnRecover->OnClick = [this](TComponent*) { btnRecoverClick(); };
    QObject::connect(lstRiskListBox, &QListWidget::currentRowChanged, this, [this](int) {
        // Qt also signals changes made from code. The flag keeps those out of the handlers while
        // the list is being filled or ticked.
        if (!fillingRisk_)
            lstRiskListBoxClick();
    });
    QObject::connect(lstRiskListBox, &QListWidget::itemChanged, this, [this](QListWidgetItem*) {
        if (!fillingRisk_)
            lstRiskListBoxClickCheck();
    });
    lblPiece->hide();
    edtPiece->hide();
    edtPiece2->hide();
}

void TOrderCfgSetup::FillRiskList()
{
    BuildRiskPage();
    TRiskAlarm alarm;
    // Without this, unticking the new rows below would run lstRiskListBoxClickCheck and overwrite
    // the stored mask before it was shown.
    fillingRisk_ = true;
    // The rows go first, since they hold pointers into the strings that the next line destroys.
    lstRiskListBox->Clear();
    riskTerms_.clear();
    if (brokerlink::ListRiskAlarmTerm)
        brokerlink::ListRiskAlarmTerm(&CollectTerm, &riskTerms_);
    // Pointers are taken only now that the vector is complete; growing it could move the strings
    // and leave earlier rows pointing at old memory. The loop needs a reference for the same
    // reason.
    for (std::string& line : riskTerms_) {
        alarm.Attach(line.data());
        lstRiskListBox->AddItem(plat::Cp950ToUtf8(alarm.Name), line.data());
        QListWidgetItem* row = lstRiskListBox->item(lstRiskListBox->Count() - 1);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(Qt::Unchecked);
    }
    if (lstRiskListBox->Count() > 0)
        lstRiskListBox->SetItemIndex(0);
    ApplyRiskChecks();
    edtPiece->SetText(riskOption_ ? riskOption_->MarginPieces : std::string());
    edtPiece2->SetText(riskOption_ ? riskOption_->ShortPieces : std::string());
    fillingRisk_ = false;
    // Selecting row 0 above was muted by the flag, so its hint and threshold box are shown here.
    lstRiskListBoxClick();
}

void TOrderCfgSetup::ApplyRiskChecks()
{
    // Unsigned, so that bit 31 is an ordinary bit. A mask of 5 ticks rows 0 and 2; with no option
    // object nothing is ticked.
    const auto enabled = static_cast<std::uint32_t>(riskOption_ ? riskOption_->Enabled : 0);
    const bool filling = fillingRisk_;
    fillingRisk_ = true;
    for (int i = 0; i < lstRiskListBox->Count(); ++i)
        lstRiskListBox->item(i)->setCheckState((enabled & TermBit(i)) ? Qt::Checked : Qt::Unchecked);
    // Restores the earlier value instead of false: FillRiskList calls this in the middle of its
    // own fill and still needs the handlers muted.
    fillingRisk_ = filling;
}

void TOrderCfgSetup::lstRiskListBoxClick()
{
    if (lstRiskListBox->ItemIndex() < 0)
        return;
    ShowRiskItem();
    SetModified(true);
}

// Reads the selected row's term again from its stored line, shows the hint and picks the threshold
// box by key number. Terms other than 482 and 483 have no box.
void TOrderCfgSetup::ShowRiskItem()
{
    const int row = lstRiskListBox->ItemIndex();
    if (row < 0)
        return;
    const TRiskAlarm alarm(static_cast<const char*>(lstRiskListBox->ItemObject(row)));
    lblRiskHint->SetCaption(plat::Cp950ToUtf8(alarm.Hint));
    switch (alarm.KeyNumber()) {
    case MarginTerm:
        lblPiece->SetCaption("設定融資張數");
        lblPiece->show();
        edtPiece->show();
        edtPiece2->hide();
        break;
    case ShortTerm:
        lblPiece->SetCaption("設定融券張數");
        lblPiece->show();
        edtPiece2->show();
        edtPiece->hide();
        break;
    default:
        lblPiece->hide();
        edtPiece->hide();
        edtPiece2->hide();
        break;
    }
}

// Rebuilds the whole mask from the ticks instead of flipping one bit, so it needs no knowledge of
// which row changed. Ticks on rows 1 and 3 give 2 + 8 = 10.
void TOrderCfgSetup::lstRiskListBoxClickCheck()
{
    std::uint32_t enabled = 0;
    for (int i = 0; i < lstRiskListBox->Count(); ++i)
        if (lstRiskListBox->item(i)->checkState() == Qt::Checked)
            enabled |= TermBit(i);
    if (riskOption_)
        riskOption_->Enabled = static_cast<std::int32_t>(enabled);
    ShowRiskItem();
    SetModified(true);
}

// Copies the threshold texts into the option, each only if its term is in the list; a term not
// listed keeps its stored value. Nothing is copied without a selected row.
void TOrderCfgSetup::StoreRiskPieces()
{
    if (!riskOption_ || lstRiskListBox->ItemIndex() < 0)
        return;
    for (int i = 0; i < lstRiskListBox->Count(); ++i) {
        const TRiskAlarm alarm(static_cast<const char*>(lstRiskListBox->ItemObject(i)));
        if (alarm.KeyNumber() == MarginTerm)
            riskOption_->MarginPieces = edtPiece->Text();
        else if (alarm.KeyNumber() == ShortTerm)
            riskOption_->ShortPieces = edtPiece2->Text();
    }
}

void TOrderCfgSetup::edtPieceChange(TComponent*)
{
    if (Button3->isVisible() && !Button3->Enabled())
        Button3->SetEnabled(true);
}

void TOrderCfgSetup::btnRecoverClick()
{
    // Cleared directly, because ApplyRiskChecks mutes the handler that would otherwise derive the
    // mask from the ticks. The thresholds set below reach the option only through StoreRiskPieces.
    if (riskOption_)
        riskOption_->Enabled = 0;
    ApplyRiskChecks();
    edtPiece->SetText("1");
    edtPiece2->SetText("1");
    // Set from code, so the boxes' own change handler is run here.
    edtPieceChange(edtPiece);
    edtPieceChange(edtPiece2);
}

bool TOrderCfgSetup::ApplyRiskControl()
{
    // Must precede Save: the mask is kept current with each tick, but the thresholds are still
    // only in the edit boxes.
    StoreRiskPieces();
    if (bookKeep_)
        if (TRiskCtrlSetup* risk = bookKeep_->GetRiskCtrlPtr())
            risk->Save(riskOption_.get());
    return true;
}
