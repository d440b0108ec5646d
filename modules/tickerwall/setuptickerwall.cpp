/*
 * Builds a small dialog from a table of control rows and turns the board picked in it into one
 * message to a target window. The constructor lays out the controls and hooks the create and
 * destroy events; the title loader and the list are made in FormCreate and released in
 * FormDestroy. List and combo box hold bare pointers to titles, so the dialog copies no title.
 * Attach supplies the target handle, and until it has run the button only closes the dialog.
 */
#include "modules/tickerwall/setuptickerwall.h"

#include "modules/tickerwall/shared/tickerwalltitle.h"

#include "common/bindings/vantoroplatform.h"
#include "components/forms/formbuilder.h"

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

// Plain function handed to ForEachTitle, with the list as its context argument; it stores the
// pointer, not a copy.
void AddTitle(TBoardTitle* title, TList* list)
{
    list->Add(title);
}

using TSetupControlRow = formbuilder::TControlRow<TSetupTickerWall, TPanel, TCheckBox, TLabel, TComboBox, TBitBtn>;

// The handler names in the last column must match those given to formbuilder::Handlers in the
// constructor.
const TSetupControlRow ControlRows[] = {
    {"Panel1", &TSetupTickerWall::Panel1, "SetupTickerWall", 0, 0, 260, 150, "Caption=\nAlign=alClient", ""},
    {"CheckBox1", &TSetupTickerWall::CheckBox1, "Panel1", 16, 12, 228, 24, "Caption=不顯示看盤抬頭",
     "OnClick=CheckBox1Click"},
    {"Label1", &TSetupTickerWall::Label1, "Panel1", 16, 44, 228, 22, "Caption=秀出單一看盤選擇", ""},
    {"ComboBox1", &TSetupTickerWall::ComboBox1, "Panel1", 16, 70, 228, 24, "", ""},
    {"Button1", &TSetupTickerWall::Button1, "Panel1", 88, 108, 84, 28, "Caption=確定", "OnClick=Button1Click"},
};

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

    formbuilder::Build(this, "SetupTickerWall", ControlRows,
                       formbuilder::Handlers(formbuilder::Handler("CheckBox1Click", &TSetupTickerWall::CheckBox1Click),
                                             formbuilder::Handler("Button1Click", &TSetupTickerWall::Button1Click)));
    // Must follow Build, which fills the control members through the table; before that both
    // pointers are null.
    for (QWidget* text : {static_cast<QWidget*>(CheckBox1), static_cast<QWidget*>(Label1)})
        text->setFont(SizedFont(font, 16));

    OnCreate = [this] { FormCreate(); };
    OnDestroy = [this] { FormDestroy(); };
}

TSetupTickerWall::~TSetupTickerWall() = default;

void TSetupTickerWall::FormCreate()
{
    target_ = 0;
    if (!platform_)
        platform_ = std::make_unique<TVantoroPlatform>();
    // Both the binding and its result may be null; either way the platform's own root is used.
    rootFolder_ = deskapi::GetAppRootDir && deskapi::GetAppRootDir() ? deskapi::GetAppRootDir() : plat::AppRoot();
    titleLoader_ = std::make_unique<TTickerWallTitle>(rootFolder_);
    titleList_ = new TList;
    FillBoardChoice();
}

// Frees the list but not the titles it points to, and drops the list before the loader that
// supplied them.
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
    // A null frame keeps the earlier target and position.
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
    // Unticked first, so the last line of this method leaves the combo box disabled until the user
    // ticks the box.
    CheckBox1->SetChecked(false);
    ComboBox1->Clear();
    for (void* item : titleList_->Items())
        ComboBox1->AddItem(static_cast<TBoardTitle*>(item)->cName, item);
    // With no titles the index is -1, which makes Button1Click send nothing.
    ComboBox1->SetItemIndex(ComboBox1->ItemCount() > 0 ? 0 : -1);
    ComboBox1->SetEnabled(CheckBox1->Checked());
}

void TSetupTickerWall::CheckBox1Click()
{
    ComboBox1->SetEnabled(CheckBox1->Checked());
}

void TSetupTickerWall::Button1Click()
{
    // WM_USER is 1024, so this is message 1031. WPARAM carries the title's address, which has
    // meaning only inside this process.
    if (CheckBox1->Checked() && ComboBox1->ItemIndex() >= 0 && target_)
        ::SendMessage(target_, WM_USER + 7, reinterpret_cast<WPARAM>(ComboBox1->SelectedObject()), 0);
    Close();
}
