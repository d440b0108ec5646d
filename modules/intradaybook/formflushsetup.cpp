/*
 * Lets the user edit five stop percentages while an engine stands paused. ShowFor pauses the
 * engine and loads its values into the up-downs, the change handler keeps each up-down at the last
 * accepted number, and OK checks the numbers as a profit group and a loss group before storing
 * them. Closing runs FormClose, which resumes the engine. The one instance, held in g_single, is
 * hidden on close and used again, so state that belongs to one showing is reset in ShowFor.
 */
#include "modules/intradaybook/formflushsetup.h"

#include "modules/intradaybook/flushreserve.h"
#include "modules/intradaybook/stopparam.h"

#include "platform/ui/buttons.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/updown.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include <cstdlib>

namespace {

constexpr const char* kCaption = "下單訊息 - 洗價設定";
TFormFlushSetup* g_single = nullptr;

// Gives -1, outside the accepted 1 to 99, for empty text, for trailing characters as in "12a", and
// for more than nine characters; the longest number let through, 999999999, still fits an int.
int EditValue(TEdit* edit)
{
    const std::string text = edit->Text();
    if (text.empty() || text.size() > 9)
        return -1;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    return end && *end == 0 ? static_cast<int>(v) : -1;
}

void Tell(TForm* form, const char* text)
{
    MessageBox(form->Handle(), text, kCaption, MB_OK | MB_ICONWARNING | MB_TOPMOST);
}

} // namespace

TFormFlushSetup* TFormFlushSetup::Single()
{
    return g_single;
}

TFormFlushSetup::TFormFlushSetup(TComponent* owner) : TForm(owner)
{
    SetName("FormFlushSetup");
    SetCaption("洗價設定");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(236, 232);
    QFont font("細明體");
    font.setPixelSize(13);
    setFont(font);
    // Parallel arrays: one index ties caption, member, name, tag and up-down together, so index 3
    // is EditStopLoss1 with tag 11. ShowFor, UpDownOf and ButtonOKClick rely on the same order.
    const char* texts[5] = {"停利價1(%)", "停利價2(%)", "停利執行價(%)", "停損價1(%)", "停損價2(%)"};
    TEdit** edits[5] = {&EditStopProfit1, &EditStopProfit2, &EditExecutePrice, &EditStopLoss1, &EditStopLoss2};
    const char* names[5] = {"EditStopProfit1", "EditStopProfit2", "EditExecutePrice", "EditStopLoss1", "EditStopLoss2"};
    const int tags[5] = {1, 2, 3, 11, 12};
    for (int i = 0; i < 5; ++i) {
        const int top = 14 + i * 34;
        Labels[i] = new TLabel(this, this);
        Labels[i]->SetCaption(texts[i]);
        Labels[i]->SetBounds(16, top + 4, 110, 18);
        TEdit* edit = new TEdit(this, this);
        edit->SetName(names[i]);
        edit->SetTag(tags[i]);
        edit->SetBounds(130, top, 60, 24);
        // A change that fires before the edit's member and its up-down are both set gets no
        // up-down from UpDownOf and is ignored.
        edit->OnChange = [this](TComponent* sender) { EditStopProfit1Change(sender); };
        *edits[i] = edit;
        UpDowns[i] = new TUpDown(this, this);
        UpDowns[i]->SetBounds(190, top, 16, 24);
        UpDowns[i]->SetMin(1);
        UpDowns[i]->SetMax(99);
        UpDowns[i]->SetAssociate(edit);
        UpDowns[i]->SetPosition(1);
    }
    ButtonOK = new TBitBtn(this, this);
    ButtonOK->SetName("ButtonOK");
    ButtonOK->SetCaption("確認");
    ButtonOK->SetBounds(30, 190, 80, 28);
    ButtonOK->OnClick = [this](TComponent* s) { ButtonOKClick(s); };
    ButtonCancel = new TBitBtn(this, this);
    ButtonCancel->SetName("ButtonCancel");
    ButtonCancel->SetCaption("取消");
    ButtonCancel->SetBounds(126, 190, 80, 28);
    ButtonCancel->OnClick = [this](TComponent* s) { ButtonCancelClick(s); };
    OnClose = [this](TCloseAction& action) {
        action = caHide;
        FormClose();
    };
    OnDeactivate = [this] {
        if (isVisible())
            Close();
    };
    g_single = this;
}

TFormFlushSetup::~TFormFlushSetup()
{
    if (g_single == this)
        g_single = nullptr;
}

// Needed while a position window is torn down: Qt deletes child widgets with their parent, so a
// dialog still parented to that window would go with it. A dialog with another parent is left
// alone.
void FormFlushSetupForgetOwner(TForm* owner)
{
    if (g_single && g_single->parent() == owner) {
        // The dialog lives on without the window that made it.
        g_single->setParent(nullptr, Qt::Dialog);
    }
}

TUpDown* TFormFlushSetup::UpDownOf(TComponent* edit) const
{
    const TEdit* e = dynamic_cast<TEdit*>(edit);
    if (e == EditStopProfit1)
        return UpDowns[0];
    if (e == EditStopProfit2)
        return UpDowns[1];
    if (e == EditExecutePrice)
        return UpDowns[2];
    if (e == EditStopLoss1)
        return UpDowns[3];
    if (e == EditStopLoss2)
        return UpDowns[4];
    return nullptr;
}

void TFormFlushSetup::ShowFor(TForm* owner, TFlushReserve* engine)
{
    if (!engine)
        return;
    if (engine->IsWatching() &&
        MessageBox(owner ? owner->Handle() : 0, "開啟設定會先終止目前執行中的洗價動作，是否開啟設定？", kCaption,
                   MB_YESNO | MB_ICONQUESTION | MB_TOPMOST) != IDYES)
        return;
    // The constructor registers the object in g_single, so the result of new needs no keeping.
    if (!g_single)
        new TFormFlushSetup(owner);
    TFormFlushSetup* d = g_single;
    d->engine_ = engine;
    // Cleared at each showing; left set from the last close, it would make FormClose skip
    // ResumeWatching.
    d->closing_ = false;
    engine->PauseWatching();
    const TStopPercents& p = engine->Param().Percents();
    const int values[5] = {p.Profit1, p.Profit2, p.Execute, p.Loss1, p.Loss2};
    for (int i = 0; i < 5; ++i)
        d->UpDowns[i]->SetPosition(values[i]);
    // Screen centre minus the dialog's own centre gives its top left corner: on a 1920 x 1080
    // screen at the origin, (959,539) - (117,115) = (842,424).
    if (QScreen* screen = QGuiApplication::primaryScreen())
        d->move(screen->geometry().center() - d->rect().center());
    d->Show();
}

void TFormFlushSetup::EditStopProfit1Change(TComponent* sender)
{
    auto* edit = dynamic_cast<TEdit*>(sender);
    TUpDown* updown = UpDownOf(sender);
    if (!edit || !updown)
        return;
    const int v = EditValue(edit);
    if (v >= 1 && v <= 99) {
        updown->SetPosition(v);
        return;
    }
    // The up-down still holds the last accepted number: after 25, typing 150 brings 25 back.
    edit->SetText(std::to_string(updown->Position()));
    Tell(this, "參數設定錯誤。");
}

void TFormFlushSetup::ButtonOKClick(TComponent*)
{
    const TStopPercents p{UpDowns[0]->Position(), UpDowns[1]->Position(), UpDowns[2]->Position(),
                          UpDowns[3]->Position(), UpDowns[4]->Position()};
    switch (TStopParam::CheckProfit(p.Profit1, p.Profit2, p.Execute)) {
    case 1:
        Tell(this, "停利價不得小於 0。");
        return;
    case 2:
        Tell(this, "停利價 1 不得大於停利價 2。");
        return;
    case 3:
        Tell(this, "停利執行價不得小於 0");
        return;
    default:
        break;
    }
    switch (TStopParam::CheckLoss(p.Loss1, p.Loss2)) {
    case 1:
        Tell(this, "停損價不得小於 0。");
        return;
    case 2:
        Tell(this, "停損價 1 不得大於停損價 2。");
        return;
    default:
        break;
    }
    // Stored before Close, so the engine already has the new levels when FormClose resumes it.
    if (engine_)
        engine_->Param().SetStopLevels(p);
    Close();
}

void TFormFlushSetup::ButtonCancelClick(TComponent*)
{
    Close();
}

void TFormFlushSetup::FormClose()
{
    if (closing_)
        return;
    closing_ = true;
    if (engine_)
        engine_->ResumeWatching();
}
