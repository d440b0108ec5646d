#include "modules/tickerwall/setuptickerwall.h"

#include "modules/tickerwall/tickerwalltitle.h"

#include "common/bindings/vantoroplatform.h"

#include "platform/core/folders.h"
#include "platform/core/list.h"
#include "platform/core/messages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"

#include <QtGui/QFont>

namespace {

void AddTitle(TBoardTitle* title, TList* list)
{
    list->Add(title);
}

QFont SizedFont(const QFont& base, int pixels)
{
    QFont font(base);
    font.setPixelSize(pixels);
    return font;
}

} // namespace

TSetupTickerWall::TSetupTickerWall(TComponent* owner) : TForm(owner)
{
    SetName("SetupTickerWall");
    SetCaption("看盤設定");
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    setFont(font);
    resize(260, 150);

    Panel1 = new TPanel(this, this);
    Panel1->SetName("Panel1");
    Panel1->SetCaption("");
    Panel1->SetAlign(alClient);
    CheckBox1 = new TCheckBox(this, Panel1);
    CheckBox1->SetName("CheckBox1");
    CheckBox1->SetCaption("不顯示看盤抬頭");
    CheckBox1->setFont(SizedFont(font, 16));
    CheckBox1->SetBounds(16, 12, 228, 24);
    CheckBox1->OnClick = [this](TComponent*) { CheckBox1Click(); };
    Label1 = new TLabel(this, Panel1);
    Label1->SetName("Label1");
    Label1->SetCaption("秀出單一看盤選擇");
    Label1->setFont(SizedFont(font, 16));
    Label1->SetBounds(16, 44, 228, 22);
    ComboBox1 = new TComboBox(this, Panel1);
    ComboBox1->SetName("ComboBox1");
    ComboBox1->SetBounds(16, 70, 228, 24);
    Button1 = new TBitBtn(this, Panel1);
    Button1->SetName("Button1");
    Button1->SetCaption("確定");
    Button1->SetBounds(88, 108, 84, 28);
    Button1->OnClick = [this](TComponent*) { Button1Click(); };

    OnCreate = [this] { FormCreate(); };
    OnDestroy = [this] { FormDestroy(); };
}

TSetupTickerWall::~TSetupTickerWall() = default;

void TSetupTickerWall::FormCreate()
{
    target_ = 0;
    if (!platform_)
        platform_ = std::make_unique<TVantoroPlatform>();
    rootFolder_ = deskapi::GetAppRootDir && deskapi::GetAppRootDir() ? deskapi::GetAppRootDir() : plat::AppRoot();
    titleLoader_ = std::make_unique<TTickerWallTitle>(rootFolder_);
    titleList_ = new TList;
    FillBoardChoice();
}

void TSetupTickerWall::FormDestroy()
{
    if (titleList_) {
        titleList_->Clear();
        delete titleList_;
        titleList_ = nullptr;
    }
    titleLoader_.reset();
    platform_.reset();
}

void TSetupTickerWall::Attach(TForm* frame)
{
    if (!frame)
        return;
    target_ = frame->Handle();
    // Beside the window it was opened for, wherever that window sits on the screen.
    const QPoint place = frame->mapToGlobal(QPoint(0, 0));
    SetLeft(place.x());
    SetTop(place.y());
}

void TSetupTickerWall::FillBoardChoice()
{
    titleLoader_->ForEachTitle(&AddTitle, titleList_);
    CheckBox1->SetChecked(false);
    ComboBox1->Clear();
    for (void* item : titleList_->Items())
        ComboBox1->AddItem(static_cast<TBoardTitle*>(item)->cName, item);
    ComboBox1->SetItemIndex(ComboBox1->ItemCount() > 0 ? 0 : -1);
    ComboBox1->SetEnabled(CheckBox1->Checked());
}

void TSetupTickerWall::CheckBox1Click()
{
    ComboBox1->SetEnabled(CheckBox1->Checked());
}

void TSetupTickerWall::Button1Click()
{
    if (CheckBox1->Checked() && ComboBox1->ItemIndex() >= 0 && target_)
        ::SendMessage(target_, WM_USER + 7, reinterpret_cast<WPARAM>(ComboBox1->SelectedObject()), 0);
    Close();
}
