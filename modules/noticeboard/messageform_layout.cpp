// TMessageForm's texts, settings and layout.
#include "modules/noticeboard/messageform.h"

#include "common/bindings/vantoroplatform.h"
#include "modules/noticeboard/messagesmallform.h"
#include "modules/noticeboard/noticetexts.h"
#include "platform/core/exceptions.h"
#include "platform/core/meminifile.h"
#include "platform/core/savefailure.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/screen.h"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QHeaderView>

#include <algorithm>

namespace {

const char* const SystemFile = "System/NoticeBoardCfg.Ini";
const char* const UserFile = "Config/NoticeBoard.Ini";
const char* const SoundKey = "通知音效檔名";
const char* const PopupKey = "以小視窗顯示";

} // namespace

std::string TMessageForm::BuildCaption(const std::string& captionText, const std::string& suffix)
{
    // Seven bytes of the code page the caption was designed in: the product's name whole, or
    // three Chinese characters, never half a character.
    const std::string head = plat::Cp950CutToWidth(plat::Utf8ToCp950(captionText), 7);
    return plat::Cp950ToUtf8(head) + suffix;
}

void TMessageForm::ApplyLanguage()
{
    using noticeboard::LanguageText;
    noticeboard::ReloadTexts();
    Label1->SetCaption(LanguageText(33296, "訊息標題 "));
    Label4->SetCaption(LanguageText(33292, "訊息提示音效檔"));
    LabelSmall->SetCaption(LanguageText(33643, "新訊息進來時 - 只顯示訊息提示"));
    LabelLarge->SetCaption(LanguageText(33644, "新訊息進來時 - 顯示完整訊息"));
    ButtonListen->SetCaption(LanguageText(33684, "試聽"));
    ButtonOpen->SetCaption(LanguageText(3833, "瀏覽"));
    ButtonOk->SetCaption(LanguageText(3761, "確定"));
    ButtonCancel->SetCaption(LanguageText(3341, "取消"));
    ButtonDefault->SetCaption(LanguageText(3712, "預設值"));
    LastButton->SetCaption(LanguageText(32504, "上一則"));
    NextButton->SetCaption(LanguageText(32438, "下一則"));
    ISButton->SetCaption(LanguageText(33173, "查詢/設定"));
    BulletinButton->SetCaption(LanguageText(32706, "本日公告"));
    BulletinButton->SetHint(LanguageText(34216, "顯示本日公告"));
    InquiryButton->SetCaption(LanguageText(33291, "訊息查詢"));
    InquiryButton->SetHint(LanguageText(34218, "顯示所有訊息"));
    IAButton->SetCaption(LanguageText(33191, "看盤查詢"));
    IAButton->SetHint(LanguageText(34217, "顯示所有收到的看盤資訊"));
    SetupButton->SetCaption(LanguageText(3555, "設定"));
    SetupButton->SetHint(LanguageText(33445, "設定接收到訊息後的提示"));
    if (popup_)
        popup_->ApplyLanguage();
}

void TMessageForm::ReloadCaption()
{
    ApplyLanguage();
    TMemIniFile system(WithRoot(SystemFile));
    captionText_ = system.ReadString("System", "Caption", noticeboard::Texts().DefaultCaption);
    SetCaption(BuildCaption(captionText_, noticeboard::Texts().CaptionSuffix));
}

std::string TMessageForm::WithRoot(const std::string& relative) const
{
    if (root_.empty())
        return relative;
    const char last = root_.back();
    return (last == '/' || last == '\\') ? root_ + relative : root_ + "/" + relative;
}

void TMessageForm::ReadSettings()
{
    TMemIniFile system(WithRoot(SystemFile));
    boardButton_ = system.ReadBool("Config", "IAButton", true);
    int width = system.ReadInteger("Config", "Width", ClientWidth());
    int height = system.ReadInteger("Config", "Height", ClientHeight());
    int left = system.ReadInteger("Config", "Left", Left());
    int top = system.ReadInteger("Config", "Top", Top());
    // A Config folder that cannot be read was told by the host at the start: the defaults then.
    std::unique_ptr<TMemIniFile> read;
    try {
        read = std::make_unique<TMemIniFile>(WithRoot(UserFile));
    } catch (const EFOpenError&) {
        read = std::make_unique<TMemIniFile>(std::string());
    }
    const TMemIniFile& user = *read;
    width = user.ReadInteger("Config", "Width", width);
    height = user.ReadInteger("Config", "Height", height);
    left = user.ReadInteger("Config", "Left", left);
    top = user.ReadInteger("Config", "Top", top);
    captionText_ = user.ReadString("System", "Caption", noticeboard::Texts().DefaultCaption);
    soundFile_ = user.ReadString("System", SoundKey, " ");
    popupMode_ = user.ReadBool("System", PopupKey, false);

    // A size too small to hold the window's parts is no size.
    width = std::max(width, 320);
    height = std::max(height, 240);
    resize(width, height);
    const int screenWidth = Screen->Width();
    const int screenHeight = Screen->Height();
    if (left < 0 || left > screenWidth)
        left = (screenWidth - width) / 2;
    if (top < 0 || top > screenHeight)
        top = (screenHeight - height) / 2;
    move(left, top);
    SetCaption(BuildCaption(captionText_, noticeboard::Texts().CaptionSuffix));
}

void TMessageForm::SaveSettings()
{
    if (root_.empty())
        return;
    // A save that fails is told by the program's reporter (in the close: with the others) and
    // ends neither the window nor the close.
    const std::string file = WithRoot(UserFile);
    plat::SaveOrReport(file, [&] {
        TMemIniFile user(file);
        user.WriteInteger("Config", "Width", ClientWidth());
        user.WriteInteger("Config", "Height", ClientHeight());
        user.WriteInteger("Config", "Left", Left());
        user.WriteInteger("Config", "Top", Top());
        user.WriteString("System", SoundKey, soundFile_);
        user.WriteBool("System", PopupKey, popupMode_);
        user.WriteString("System", "Caption", captionText_);
        user.UpdateFile();
    });
}

int TMessageForm::ClientWidth() const
{
    return width();
}

int TMessageForm::ClientHeight() const
{
    return height();
}

void TMessageForm::FitColumns()
{
    if (!fullMode_ || !listPanelShown_)
        return;
    if (StringGrid1->ColCount() < 4)
        StringGrid1->SetColCount(4);
    const QFontMetrics metrics(StringGrid1->font());
    const int w0 = metrics.horizontalAdvance("9999999999999999999");
    const int w1 = metrics.horizontalAdvance("999999999");
    StringGrid1->setColumnWidth(0, w0);
    StringGrid1->setColumnWidth(1, w1);
    StringGrid1->setColumnWidth(2, w1);
    if (w0 + 2 * w1 + 10 < InfoBevel->Width())
        StringGrid1->setColumnWidth(3, StringGrid1->Width() - w0 - 2 * w1 - 10);
    StringGrid1->viewport()->update();
}

void TMessageForm::CentreTitle()
{
    const QFontMetrics metrics(Label1->font());
    const int textWidth = metrics.horizontalAdvance(QString::fromStdString(Label1->Caption()));
    if (textWidth < TitleBevel->Width()) {
        Label1->SetLeft(TitleBevel->Left());
        Label1->SetWidth(TitleBevel->Width());
    } else {
        Label1->SetLeft(WebBrowser1->Left());
        Label1->SetWidth(WebBrowser1->Width());
    }
}

void TMessageForm::LayOut()
{
    if (!LastButton)
        return;
    const int CW = width();
    const int CH = height();
    const int cw = CW / 100;
    const int ch = CH / 100;
    const bool list = fullMode_ && listPanelShown_;
    const int H = list ? CH - CH / 3 : CH;

    LeftBevel->SetVisible(fullMode_);
    BulletinButton->SetVisible(fullMode_);
    InquiryButton->SetVisible(fullMode_);
    IAButton->SetVisible(fullMode_ && boardButton_);
    SetupButton->SetVisible(fullMode_);
    InfoBevel->SetVisible(list);
    StringGrid1->SetVisible(list && !settingsShown_);

    if (fullMode_) {
        LeftBevel->SetBounds(cw, ch, CW / 5 - 2 * cw, CH - 2 * ch - 1);
        const int left = LeftBevel->Left() + LeftBevel->Width() * 4 / 100;
        const int w = LeftBevel->Width() * 96 / 100 - 1;
        const int h = w / 4;
        int top = ch + LeftBevel->Top();
        std::vector<TBitBtn*> buttons = {BulletinButton, InquiryButton};
        if (boardButton_)
            buttons.push_back(IAButton);
        buttons.push_back(SetupButton);
        for (TBitBtn* b : buttons) {
            b->SetBounds(left, top, w, h);
            top += ch + h;
        }
        InfoBevel->SetBounds(CW / 5, ch, CW - cw - CW / 5, CH / 3 - 2 * ch);
        StringGrid1->SetBounds(InfoBevel->Left(), InfoBevel->Top(), InfoBevel->Width(), InfoBevel->Height());
        TitleBevel->SetBounds(CW / 5, listPanelShown_ ? CH / 3 : ch, CW - cw - CW / 5, H / 8);
    } else {
        TitleBevel->SetBounds(cw, ch, CW - 2 * cw, CH / 8);
    }
    BodyBevel->SetBounds(TitleBevel->Left(), TitleBevel->Top() + TitleBevel->Height() + ch, TitleBevel->Width(),
                         H - 2 * ch - TitleBevel->Height());

    // The bottom buttons.
    const bool tall = Screen->Height() > 768;
    const int buttonHeight = tall ? 25 : 20;
    const int buttonWidth = BodyBevel->Width() / 6;
    const int gap = (BodyBevel->Width() - 3 * buttonWidth) / 4;
    const int bottom = BodyBevel->Top() + BodyBevel->Height();
    int x = BodyBevel->Left() + gap;
    for (TBitBtn* b : {LastButton, NextButton, ISButton}) {
        QFont f = b->font();
        f.setPointSize(tall ? 12 : 10);
        b->setFont(f);
        b->SetBounds(x, bottom - buttonHeight - 4, buttonWidth, buttonHeight);
        x += buttonWidth + gap;
    }
    // The pane, above the bottom buttons.
    const int paneLeft = BodyBevel->Left() + BodyBevel->Width() / 20;
    const int paneTop = BodyBevel->Top() + BodyBevel->Height() / 40;
    WebBrowser1->SetBounds(paneLeft, paneTop, BodyBevel->Width() - 2 * (BodyBevel->Width() / 20),
                           std::max(0, LastButton->Top() - 4 - paneTop));
    Label1->SetTop(TitleBevel->Top() + TitleBevel->Height() / 4);
    Label1->SetHeight(TitleBevel->Height() / 2);
    QFont title = Label1->font();
    title.setPixelSize(std::max(8, TitleBevel->Height() / 2));
    Label1->setFont(title);

    // The settings inside the information bevel.
    if (settingsShown_) {
        const int bl = InfoBevel->Left();
        const int bt = InfoBevel->Top();
        const int bw = InfoBevel->Width();
        const int bh = InfoBevel->Height();
        const int controlsHeight = RadioButtonSmall->Height() + RadioButtonLarge->Height() + Label4->Height() +
            Edit1->Height() + ButtonOk->Height();
        const int s = std::max(0, (bh - controlsHeight) / 4);
        const int bottomEdge = bt + bh;
        const auto place = [&](QWidget* w, int left, int top) {
            if (top + w->height() > bottomEdge)
                top = bottomEdge - w->height();
            w->move(left, top);
        };
        const int x0 = bl + bw / 10;
        place(RadioButtonSmall, x0, bt + s);
        place(LabelSmall, x0 + 16 + 16, RadioButtonSmall->y());
        place(RadioButtonLarge, x0, RadioButtonSmall->y() + RadioButtonSmall->height());
        place(LabelLarge, x0 + 16 + 16, RadioButtonLarge->y());
        place(Label4, x0, RadioButtonLarge->y() + RadioButtonLarge->height() + s);
        Edit1->SetWidth(bw * 6 / 10);
        place(Edit1, x0, Label4->y() + Label4->height());
        ButtonOpen->SetBounds(Edit1->x() + Edit1->width() + 1, Edit1->y(), bw / 10, Edit1->height());
        ButtonListen->SetBounds(ButtonOpen->x() + ButtonOpen->width() + 2, Edit1->y(), bw / 10, Edit1->height());
        const int okWidth = bw / 6;
        ButtonOk->SetWidth(okWidth);
        ButtonCancel->SetWidth(okWidth);
        ButtonDefault->SetWidth(okWidth);
        place(ButtonOk, bl + (bw - 3 * okWidth) / 4, Edit1->y() + Edit1->height() + s);
        const int step = (BodyBevel->Width() - 3 * LastButton->Width()) / 4;
        place(ButtonCancel, ButtonOk->x() + okWidth + step, ButtonOk->y());
        place(ButtonDefault, ButtonCancel->x() + okWidth + step, ButtonOk->y());
        for (QWidget* w :
             std::initializer_list<QWidget*>{RadioButtonSmall, LabelSmall, RadioButtonLarge, LabelLarge, Label4, Edit1,
                                             ButtonOpen, ButtonListen, ButtonOk, ButtonCancel, ButtonDefault})
            w->raise();
    }
    FitColumns();
    CentreTitle();
}
