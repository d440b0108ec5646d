// TOrderCfgSetup, page 2 ("回報提示"): which reports pop up, how long and how many rows the
// pop-up of each report class shows, and the sound of each report event.
#include "modules/ticketsetup/ordercfgsetup.h"

#include "common/bindings/orderconfiginterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/forms/orderlayoutcover.h"
#include "common/forms/ordersetupcfgcover.h"
#include "common/orders/orderconfigcover.h"
#include "components/controls/pages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/label.h"
#include "platform/ui/listbox.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/updown.h"

#include <QtCore/QEvent>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QFileDialog>

#include <charconv>
#include <filesystem>

namespace {

// One line of the sound group. The table fixes the screen order, while the Sound value ties a row
// to its stored settings, so rows can be reordered without changing which setting each one edits.
struct TSoundRow {
    // Number passed to the layout cover, not the row index: row 1 on screen is sound 5, and row 6
    // is sound 1.
    int Sound;
    const char* Caption;
    // Bare file name, joined to the Sound folder when the page is filled; it is shown only if no
    // name is configured.
    const char* DefaultFile;
};

// In display order; the sound number names the keys EnableAudio<n> and AudioFileName<n>.
const TSoundRow SoundRows[TOrderCfgSetup::SoundRowCount] = {
    {0, "委託成功", "entrust_success.mp3"}, {5, "刪單成功", "delete_success.mp3"},
    {6, "改單成功", "change_success.mp3"},  {4, "部分成交", "port_deal.mp3"},
    {3, "全部成交", "complete_deal.mp3"},   {2, "預約成功", "order_success.mp3"},
    {1, "委託錯誤", "entrust_error.mp3"},
};

constexpr const char* ApplyCaption = "下單訊息 - 下單設定失敗！";
// Upper limit in seconds, used both for the arrows of Edit1 and for the check at Apply, so the two
// agree.
constexpr int WaitTimeMax = 180;
// Stands in when the wait time cannot be read as the box is left, and when Apply finds it above
// the limit.
constexpr int DefaultWaitTime = 20;

// Accepts a string only if the whole of it is one int. "12" gives 12; "1.5" fails because parsing
// stops at the full stop; an empty string and a number too large for int fail as well. After "1.5"
// value already holds 1, so callers must go by the return value and not by value.
bool ReadWhole(const std::string& text, int& value)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && ptr == end;
}

} // namespace

// Creates the controls of the page once and wires them; no stored settings are read here, that is
// FillReportPromptPage's work. RptSecondSetupList is not created here but moved in, so it must
// exist before the call.
void TOrderCfgSetup::BuildPromptPage()
{
    // CheckBox1 doubles as the mark that the page is built; ApplyReportPrompts tests it for the
    // same reason.
    if (CheckBox1)
        return;
    QWidget* page = TabSheet3;
    auto* shown = new TGroupBox(this, page);
    shown->SetCaption("回報顯示設定");
    shown->setGeometry(8, 4, 596, 150);
    auto box = [this](QWidget* parent, const char* caption, int left, int top, int width) {
        auto* b = new TCheckBox(this, parent);
        b->SetCaption(caption);
        b->setGeometry(left, top, width, 22);
        return b;
    };
    auto label = [this](QWidget* parent, const char* caption, int left, int top, int width) {
        auto* l = new TLabel(this, parent);
        l->SetCaption(caption);
        l->setGeometry(left, top, width, 22);
        return l;
    };
    CheckBox1 = box(shown, "回報主動提示", 12, 22, 140);
    label(shown, "正式:", 160, 22, 40);
    // The index is the meaning of each box from here on: 0 order, 1 error, 2 match, 3 booking, 4
    // delete or change. Filling, the defaults button and Apply rely on this order, and
    // CheckBox1Click treats index 1 specially.
    PopupBoxes[0] = box(shown, "委託", 200, 22, 64);
    PopupBoxes[1] = box(shown, "錯誤", 266, 22, 64);
    PopupBoxes[2] = box(shown, "成交", 332, 22, 64);
    label(shown, "預約:", 404, 22, 40);
    PopupBoxes[3] = box(shown, "預約", 444, 22, 64);
    PopupBoxes[4] = box(shown, "刪改單", 510, 22, 80);
    RptSecondSetupList->setParent(shown);
    RptSecondSetupList->setGeometry(12, 54, 140, 24);
    // Qt hides a widget when its parent changes, so the list has to be shown again.
    RptSecondSetupList->show();
    CheckBox2 = box(shown, "回報提示自動關閉", 168, 54, 160);
    label(shown, "等候時間", 168, 84, 64);
    Edit1 = new TEdit(this, shown);
    Edit1->setGeometry(236, 84, 44, 22);
    Edit1->SetMaxLength(3);
    UpDown1 = new TUpDown(this, shown);
    UpDown1->setGeometry(280, 84, 16, 22);
    UpDown1->SetMin(0);
    UpDown1->SetMax(WaitTimeMax);
    UpDown1->SetAssociate(Edit1);
    label(shown, "秒", 300, 84, 24);
    label(shown, "回報視窗顯示筆數:", 168, 114, 130);
    Edit2 = new TEdit(this, shown);
    Edit2->setGeometry(300, 114, 44, 22);
    Edit2->SetMaxLength(3);
    UpDown2 = new TUpDown(this, shown);
    UpDown2->setGeometry(344, 114, 16, 22);
    UpDown2->SetMin(0);
    // ApplyReportPrompts reads this limit back through Max(), so changing it here also changes
    // what Apply accepts; the text of its message is fixed separately.
    UpDown2->SetMax(100);
    UpDown2->SetAssociate(Edit2);
    label(shown, "筆", 364, 114, 24);
    BitBtn14 = new TBitBtn(this, shown);
    BitBtn14->SetCaption("預設值");
    BitBtn14->setGeometry(510, 110, 76, 28);
    // Digits and the full stop only.
    for (TEdit* edit : {Edit1, Edit2})
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), edit));

    auto* sounds = new TGroupBox(this, page);
    sounds->setGeometry(8, 160, 596, 214);
    // The group box has no caption of its own. This label takes its place because its text changes
    // and it has to receive the double-click.
    lblCaption = label(sounds, "回報音效設定", 12, 0, 300);
    lblCaption->move(12, 2);
    for (int i = 0; i < SoundRowCount; ++i) {
        // Rows are 26 pixels apart: row 0 starts at 24 and row 6 at 180, ending at 202 within the
        // group's height of 214.
        const int top = 24 + i * 26;
        SoundChecks[i] = box(sounds, SoundRows[i].Caption, 12, top, 100);
        SoundChecks[i]->SetTag(SoundRows[i].Sound);
        SoundEdits[i] = new TEdit(this, sounds);
        SoundEdits[i]->setGeometry(116, top, 340, 22);
        SoundEdits[i]->SetTag(SoundRows[i].Sound);
        SoundBrowse[i] = new TBitBtn(this, sounds);
        SoundBrowse[i]->SetCaption("瀏覽");
        SoundBrowse[i]->setGeometry(462, top, 56, 22);
        // Here the tag is the row index, whereas the check box and edit of the same row carry the
        // sound number.
        SoundBrowse[i]->SetTag(i);
        // The row index is captured by value, since the handler runs long after the loop variable
        // is gone.
        SoundChecks[i]->OnClick = [this, i](TComponent*) {
            SoundRowEnable(i);
            SetModified(true);
        };
        SoundBrowse[i]->OnClick = [this, i](TComponent*) { SoundBrowseClick(i); };
    }
    auto* all = new TBitBtn(this, sounds);
    all->SetCaption("全選");
    all->setGeometry(526, 24, 62, 22);
    auto* none = new TBitBtn(this, sounds);
    none->SetCaption("全取消");
    none->setGeometry(526, 50, 62, 22);
    // Refreshes each row itself after setting the tick, then marks the page once. Both buttons
    // keep their own copy of this lambda, so it may outlive the function.
    auto checkAll = [this](bool on) {
        for (int i = 0; i < SoundRowCount; ++i) {
            SoundChecks[i]->SetChecked(on);
            SoundRowEnable(i);
        }
        SetModified(true);
    };
    all->OnClick = [checkAll](TComponent*) { checkAll(true); };
    none->OnClick = [checkAll](TComponent*) { checkAll(false); };

    // Handlers are attached after the controls exist, because several reach beyond their own
    // control: CheckBox2Click, for one, also switches both edits and both arrow pairs.
    CheckBox1->OnClick = [this](TComponent*) { CheckBox1Click(); };
    for (TCheckBox* popup : PopupBoxes)
        popup->OnClick = [this](TComponent*) { SetModified(true); };
    CheckBox2->OnClick = [this](TComponent*) { CheckBox2Click(); };
    RptSecondSetupList->OnChange = [this](TComponent*) { RptSecondSetupListChange(); };
    Edit1->OnExit = [this](TComponent*) { Edit1Exit(); };
    // Typing, leaving the box and the arrows all end in Edit2Change, so the row count has a single
    // path into showCount_.
    Edit2->OnChange = [this](TComponent*) { Edit2Change(); };
    Edit2->OnExit = [this](TComponent*) { Edit2Change(); };
    UpDown1->OnClick = [this](TComponent*, TUDBtnType) { UpDown1Click(); };
    UpDown2->OnClick = [this](TComponent*, TUDBtnType) { Edit2Change(); };
    BitBtn14->OnClick = [this](TComponent*) { BitBtn14Click(); };
    // The caption switches the international-futures sound on a double-click.
    struct TDoubleClick : QObject {
        std::function<void()> Fire;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::MouseButtonDblClick)
                Fire();
            // False lets the label go on handling the event as usual.
            return false;
        }
    };
    auto* filter = new TDoubleClick;
    // Parented to the label, so Qt deletes the filter together with it.
    filter->setParent(lblCaption);
    filter->Fire = [this] { lblCaptionDblClick(true); };
    lblCaption->installEventFilter(filter);
}

// Gives 0 or 1, the valid indexes of autoClose_, waitTime_ and showCount_, or -1 for no list, no
// selection or another row. Callers must test for a negative result before indexing.
int TOrderCfgSetup::SelectedReportClass() const
{
    const int index = RptSecondSetupList ? RptSecondSetupList->ItemIndex() : -1;
    return index == 0 || index == 1 ? index : -1;
}

// Makes the file edit and browse button follow the row's tick. Apply depends on this state too: it
// writes a file name only from an enabled edit.
void TOrderCfgSetup::SoundRowEnable(int row)
{
    const bool on = SoundChecks[row]->Checked();
    SoundEdits[row]->SetEnabled(on);
    SoundBrowse[row]->SetEnabled(on);
}

// Loads the page from the layout cover, building it on first use. Without the covers it stops
// after building, and the controls keep their initial state.
void TOrderCfgSetup::FillReportPromptPage()
{
    if (!CheckBox1)
        BuildPromptPage();
    if (!EnsureCovers() || !layoutCover_)
        return;
    // False only refreshes the caption from the stored setting and does not switch it.
    lblCaptionDblClick(false);
    for (int i = 0; i < SoundRowCount; ++i) {
        const int sound = SoundRows[i].Sound;
        SoundChecks[i]->SetChecked(layoutCover_->GetEnableAudio(sound));
        std::string fallback = PlatformFolder(1) + "/Sound/" + SoundRows[i].DefaultFile;
        // With an error code the exists call does not throw; a path that cannot be examined counts
        // as absent.
        std::error_code error;
        if (!std::filesystem::exists(fallback, error)) {
            fallback.clear();
            SoundChecks[i]->SetChecked(false);
        }
        SoundRowEnable(i);
        const std::string configured = layoutCover_->GetAudioFileName(sound);
        // A configured name wins; the default file is only offered when none is stored.
        SoundEdits[i]->SetText(configured.empty() ? fallback : configured);
    }
    prefs_->SaveOrderConfig();
    const bool forced = setupCover_ && setupCover_->GetForceShowErrRpt();
    PopupBoxes[0]->SetChecked(layoutCover_->GetPopupOrder());
    // When the set-up forces error reports, the box is ticked whatever the user has stored.
    PopupBoxes[1]->SetChecked(layoutCover_->GetPopupError() || forced);
    PopupBoxes[2]->SetChecked(layoutCover_->GetPopupMatch());
    PopupBoxes[3]->SetChecked(layoutCover_->GetPopupBook());
    PopupBoxes[4]->SetChecked(layoutCover_->GetPopupDelChg());
    CheckBox1->SetChecked(layoutCover_->GetShowReport());
    // Has to come after the popup boxes are filled, because with the master switch off it clears
    // them again.
    CheckBox1Click();
    // A class must be selected before the reload, which otherwise returns without filling the
    // timing editors.
    RptSecondSetupList->SetItemIndex(0);
    ReloadAutoCloseValues();
}

// Applies the master switch to the five popup boxes. Off clears and disables them; on enables them
// again but does not bring earlier ticks back. With forced error reports, box 1 keeps its tick and
// stays disabled in both cases.
void TOrderCfgSetup::CheckBox1Click()
{
    const bool forced = setupCover_ && setupCover_->GetForceShowErrRpt();
    const bool on = CheckBox1->Checked();
    for (int i = 0; i < 5; ++i) {
        if (!on && !(i == 1 && forced))
            PopupBoxes[i]->SetChecked(false);
        PopupBoxes[i]->SetEnabled(on && !(i == 1 && forced));
    }
    SetModified(true);
}

// Disabled editors keep their values, and Apply still reads and checks them.
void TOrderCfgSetup::TimingEditorsEnable()
{
    const bool on = CheckBox2->Checked();
    for (QWidget* w : std::initializer_list<QWidget*>{Edit1, UpDown1, Edit2, UpDown2})
        w->setEnabled(on);
}

// Records the choice in the page's working copy for the selected class; the cover receives it at
// Apply.
void TOrderCfgSetup::CheckBox2Click()
{
    const int k = SelectedReportClass();
    if (k < 0)
        return;
    autoClose_[k] = CheckBox2->Checked();
    TimingEditorsEnable();
    SetModified(true);
}

// Shows the other class from the working arrays rather than from the cover, so values stored there
// but not yet applied survive switching back and forth.
void TOrderCfgSetup::RptSecondSetupListChange()
{
    const int k = SelectedReportClass();
    if (k < 0)
        return;
    CheckBox2->SetChecked(autoClose_[k]);
    TimingEditorsEnable();
    UpDown1->SetPosition(waitTime_[k]);
    Edit1->SetText(std::to_string(waitTime_[k]));
    UpDown2->SetPosition(showCount_[k]);
    Edit2->SetText(std::to_string(showCount_[k]));
    SetModified(true);
}

void TOrderCfgSetup::Edit1Exit()
{
    const int k = SelectedReportClass();
    if (k < 0)
        return;
    int value = 0;
    // Only the stored value falls back to 20 on empty or unreadable text; the text in the box is
    // left as it is.
    waitTime_[k] = ReadWhole(Edit1->Text(), value) ? value : DefaultWaitTime;
    SetModified(true);
}

void TOrderCfgSetup::UpDown1Click()
{
    const int k = SelectedReportClass();
    if (k < 0)
        return;
    int value = 0;
    // Text is checked before the arrow position is taken. Unreadable text is reported and replaced
    // by the last stored time; an empty box passes without a message, and the stored time stays.
    if (!ReadWhole(Edit1->Text(), value)) {
        if (!Edit1->Text().empty()) {
            MessageBox(0, "數字錯誤！", "下單訊息 - 數字錯誤", MB_OK | MB_TOPMOST);
            UpDown1->SetPosition(waitTime_[k]);
            Edit1->SetText(std::to_string(waitTime_[k]));
            Edit1->setFocus();
        }
        SetModified(true);
        return;
    }
    CheckBox2Click();
    waitTime_[k] = UpDown1->Position();
    SetModified(true);
}

void TOrderCfgSetup::Edit2Change()
{
    const int k = SelectedReportClass();
    if (k < 0)
        return;
    int value = 0;
    const std::string text = Edit2->Text();
    // The box is empty for a moment while a number is being retyped, so this is no error and the
    // stored count stays.
    if (text.empty())
        return;
    if (!ReadWhole(text, value)) {
        MessageBox(0, "數字錯誤！", "下單訊息(M) - 數字錯誤", MB_OK | MB_TOPMOST);
        // Goes back to the last good count: with 10 stored, typing "10." brings a message and 10
        // again.
        UpDown2->SetPosition(showCount_[k]);
        Edit2->SetText(std::to_string(showCount_[k]));
        Edit2->setFocus();
        return;
    }
    // The arrows keep the row count within its range; a typed count is checked at Apply.
    showCount_[k] = value;
    SetModified(true);
}

// Replaces the working values of both classes with the cover's, dropping edits not yet applied,
// then shows the selected class. Unlike RptSecondSetupListChange it does not mark the page as
// modified.
void TOrderCfgSetup::ReloadAutoCloseValues()
{
    if (!layoutCover_ || !CheckBox2)
        return;
    for (int k = 0; k < 2; ++k) {
        autoClose_[k] = layoutCover_->GetAutoClose(k);
        waitTime_[k] = layoutCover_->GetWaitTime(k);
        showCount_[k] = layoutCover_->GetShowCount(k);
    }
    const int k = SelectedReportClass();
    if (k < 0)
        return;
    CheckBox2->SetChecked(autoClose_[k]);
    TimingEditorsEnable();
    UpDown1->SetPosition(waitTime_[k]);
    Edit1->SetText(std::to_string(waitTime_[k]));
    UpDown2->SetPosition(showCount_[k]);
    Edit2->SetText(std::to_string(showCount_[k]));
}

void TOrderCfgSetup::BitBtn14Click()
{
    if (!layoutCover_)
        return;
    // Changes the cover at once, not at Apply; the controls are then read back from it, popup
    // boxes before the master switch as in FillReportPromptPage.
    layoutCover_->RestoreDefaults();
    const bool forced = setupCover_ && setupCover_->GetForceShowErrRpt();
    PopupBoxes[0]->SetChecked(layoutCover_->GetPopupOrder());
    PopupBoxes[1]->SetChecked(layoutCover_->GetPopupError() || forced);
    PopupBoxes[2]->SetChecked(layoutCover_->GetPopupMatch());
    PopupBoxes[3]->SetChecked(layoutCover_->GetPopupBook());
    PopupBoxes[4]->SetChecked(layoutCover_->GetPopupDelChg());
    CheckBox1->SetChecked(layoutCover_->GetShowReport());
    CheckBox1Click();
    ReloadAutoCloseValues();
    SetModified(true);
}

void TOrderCfgSetup::lblCaptionDblClick(bool toggle)
{
    // Bit 32 of the exchange type must be set: 33 passes, 31 does not. Otherwise caption and
    // setting stay untouched.
    if (!layoutCover_ || !typeCover_ || !(typeCover_->GetExchType() & 32))
        return;
    bool on = layoutCover_->GetINTFUTAudio();
    if (toggle) {
        on = !on;
        // Goes straight into the cover, as no check box on the page holds this value for Apply.
        layoutCover_->SetINTFUTAudio(on);
    }
    lblCaption->SetCaption(on ? "回報音效設定(國際狀態異動音效)" : "回報音效設定");
}

void TOrderCfgSetup::SoundBrowseClick(int row)
{
    const QString chosen =
        plat::GetOpenFileName(this, QString(), QString(),
                              QString::fromUtf8("音效檔 (*.wav);;音效檔 (*.mp3);;音效檔 (*.wma);;音效檔 (*.mid)"));
    // An empty result means nothing was chosen; picking the name already shown does not count as a
    // change either.
    if (chosen.isEmpty() || chosen.toStdString() == SoundEdits[row]->Text())
        return;
    SoundEdits[row]->SetText(chosen.toStdString());
    Button3->SetEnabled(true);
}

// Checks both editors before the first setter runs, so a refused Apply leaves the cover as it was.
// Returns false on refusal, or if the page or cover does not exist.
bool TOrderCfgSetup::ApplyReportPrompts()
{
    if (!CheckBox1 || !layoutCover_)
        return false;
    // Returns false itself, so a failed check can report, move the focus and leave in one
    // statement.
    auto refuse = [this](const char* text, QWidget* focus) {
        MessageBox(0, text, ApplyCaption, MB_OK | MB_TOPMOST);
        focus->setFocus();
        SetModified(true);
        return false;
    };
    int wait = 0;
    if (!ReadWhole(Edit1->Text(), wait))
        return refuse("回報視窗關閉時間必須 大於等於0或 小於180秒", Edit1);
    // 0 and 180 pass. 181 is replaced by 20 and still refused, so the user sees the new value
    // before applying again.
    if (wait > WaitTimeMax) {
        UpDown1->SetPosition(DefaultWaitTime);
        Edit1->SetText(std::to_string(DefaultWaitTime));
        return refuse("上限秒數為180秒，請重新確認!", Edit1);
    }
    int count = 0;
    if (!ReadWhole(Edit2->Text(), count))
        return refuse("回報視窗顯示筆數必須 大於等於0或 小於100筆", Edit2);
    // 100 passes; 101 is set to 1 and refused in the same way.
    if (count > UpDown2->Max()) {
        UpDown2->SetPosition(1);
        Edit2->SetText("1");
        return refuse("上限筆數為100筆，請重新確認!", Edit2);
    }
    // What the editors show now is the selected class's value, also when it was never left.
    if (const int k = SelectedReportClass(); k >= 0) {
        waitTime_[k] = wait;
        showCount_[k] = count;
    }
    const bool forced = setupCover_ && setupCover_->GetForceShowErrRpt();
    layoutCover_->SetShowReport(CheckBox1->Checked());
    layoutCover_->SetPopupOrder(PopupBoxes[0]->Checked());
    // Forced error reports are stored as on, whatever the box shows.
    layoutCover_->SetPopupError(PopupBoxes[1]->Checked() || forced);
    layoutCover_->SetPopupMatch(PopupBoxes[2]->Checked());
    layoutCover_->SetPopupBook(PopupBoxes[3]->Checked());
    layoutCover_->SetPopupDelChg(PopupBoxes[4]->Checked());
    // Both classes are written, including the one not on screen, whose values live only in these
    // arrays.
    for (int k = 0; k < 2; ++k) {
        layoutCover_->SetAutoClose(k, autoClose_[k]);
        layoutCover_->SetWaitTime(k, waitTime_[k]);
        layoutCover_->SetShowCount(k, showCount_[k]);
    }
    for (int i = 0; i < SoundRowCount; ++i) {
        const int sound = SoundRows[i].Sound;
        layoutCover_->SetEnableAudio(sound, SoundChecks[i]->Checked());
        const std::string file = SoundEdits[i]->Text();
        // The cover refuses a name too long for a path, with its message; the rest is written.
        if (SoundEdits[i]->Enabled() && !file.empty())
            layoutCover_->SetAudioFileName(sound, file.c_str(), file.size());
    }
    prefs_->SaveOrderConfig();
    return true;
}
