// TOrderCfgSetup, the small pages whose content another library fills: the group pane (page 4),
// BookKeep's batch-account panel (page 5), the report colours (page 7), the password pane's
// account (page 8) and the hot-key libraries' Apply (page 9). The dialog never shows, checks or
// stores a password: page 8 only hosts BookKeep's pane for the chosen account.
#include "modules/ticketsetup/ordercfgsetup.h"

#include "modules/ticketsetup/setuppages.h"

#include "order/bookkeep/shared/systemcolortable.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/forms/moduleroutines.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "components/controls/pages.h"
#include "platform/core/library.h"
#include "platform/core/textcodec.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/colors.h"
#include "platform/ui/combobox.h"
#include "platform/ui/label.h"
#include "platform/ui/listbox.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"

#include <QtWidgets/QColorDialog>

#include <algorithm>
#include <cstring>

using namespace ticketsetup;

namespace {

// The red component sits in the lowest byte, then green, then blue: 0xFF8000 gives red 0, green
// 128, blue 255. Bits above the lowest 24 are ignored.
QColor ToQColor(std::int32_t color)
{
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// Inverse of ToQColor for the lowest 24 bits. The top byte comes out as zero and the alpha of the
// QColor is dropped.
std::int32_t FromQColor(const QColor& color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

// Null while BookKeep's entry point is not bound, so a caller has to test the result before
// walking the table.
TSystemColorMap* ColorTable()
{
    return bookkeep::GetSystemColorPtr ? static_cast<TSystemColorMap*>(bookkeep::GetSystemColorPtr()) : nullptr;
}

std::string ColorFile(const char* name)
{
    return PlatformFolder(12) + "/OrderInitialSetup/" + name;
}

TWinControl* AsWinControl(TPanel* panel)
{
    // The static_cast comes first so that the address handed on is that of the panel's QWidget
    // part; reinterpreting the TPanel pointer directly would skip any base-class offset.
    return reinterpret_cast<TWinControl*>(static_cast<QWidget*>(panel));
}

} // namespace

void TOrderCfgSetup::BuildAccountPages()
{
    // ListBox6 doubles as the mark that the pages are built: a second call would otherwise create
    // a second set of controls and connections.
    if (ListBox6)
        return;
    QWidget* page = TabSheet8;
    auto* list = new TLabel(this, page);
    list->SetCaption("回報顏色");
    list->setGeometry(12, 8, 200, 20);
    ListBox6 = new TListBox(this, page);
    ListBox6->setGeometry(12, 30, 330, 340);
    auto label = [this, page](const char* caption, int top) {
        auto* l = new TLabel(this, page);
        l->SetCaption(caption);
        l->setGeometry(360, top, 60, 24);
    };
    label("字色", 34);
    label("底色", 74);
    for (TPanel** panel : {&PanelFontColor, &PanelBgColor}) {
        *panel = new TPanel(this, page);
        (*panel)->setGeometry(420, panel == &PanelFontColor ? 30 : 70, 120, 30);
        (*panel)->SetColor(clBtnFace);
        // The lambda outlives the loop, so it captures the panel pointer itself by value.
        TPanel* self = *panel;
        (*panel)->OnClick = [this, self](TComponent*) { ColorPanelClick(self); };
    }
    PanelFontColor->setObjectName("PanelFontColor");
    PanelBgColor->setObjectName("PanelBgColor");
    Button18 = new TBitBtn(this, page);
    Button18->SetCaption("預設值");
    Button18->setGeometry(420, 120, 90, 28);
    Button18->OnClick = [this](TComponent*) { Button18Click(); };
    // This signal also fires when code changes the row, which is why FillColorList blocks it while
    // it refills the list.
    QObject::connect(ListBox6, &QListWidget::currentRowChanged, this, [this](int) { ListBox6Click(); });
    ComboBox2->OnChange = [this](TComponent* sender) { ComboBox2Change(sender); };
    if (!ChooseColor)
        ChooseColor = [this](std::int32_t& color) {
            const QColor chosen = QColorDialog::getColor(ToQColor(color), this);
            // A cancelled dialog returns an invalid colour; the caller's value then stays as it
            // was.
            if (!chosen.isValid())
                return false;
            color = FromQColor(chosen);
            return true;
        };
}

// ---- page 4 ----

void TOrderCfgSetup::FillGroupPage()
{
    if (!brokerlink::OnLine || !brokerlink::OnLine()) {
        MessageBox(0, "請先登入下單！", "下單訊息 - 無法下單", MB_OK | MB_TOPMOST);
        return;
    }
    ComboBox6->Clear();
    accountLeaders_.clear();
    accountPairs_.clear();
    if (brokerlink::ListAccountLeader)
        brokerlink::ListAccountLeader(&AddItem, &accountLeaders_);
    char text[256];
    // Leaders take precedence: account pairs are listed only when there is no leader.
    // ComboBox2Change relies on the same distinction, reading accountLeaders_ to learn which
    // record type an item carries.
    if (!accountLeaders_.empty()) {
        for (void* leader : accountLeaders_) {
            // Emptied for each row, so that a formatter that writes nothing leaves a blank entry
            // and not the previous row's text.
            text[0] = '\0';
            bookKeep_->AccountFormatString(static_cast<records::AccountRecord*>(leader), text);
            ComboBox6->AddItem(plat::Cp950ToUtf8(text), leader);
        }
        ComboBox6->SetEnabled(true);
        ComboBox6->SetItemIndex(0);
        ComboBox6Change(ComboBox6);
        return;
    }
    if (brokerlink::ListAccountPair)
        brokerlink::ListAccountPair(&AddItem, &accountPairs_);
    if (accountPairs_.empty()) {
        ComboBox6->SetEnabled(false);
        MessageBox(0, "無任何下單帳號", "下單訊息 - 帳號錯誤", MB_OK | MB_TOPMOST);
        return;
    }
    // Brings the pairs of one group together; being stable, the sort keeps their listed order
    // within the group. The comparison stops at the field's size, so a GroupId filling its whole
    // field needs no terminator.
    std::stable_sort(accountPairs_.begin(), accountPairs_.end(), [](void* a, void* b) {
        const auto* x = static_cast<records::AccountPairRecord*>(a);
        const auto* y = static_cast<records::AccountPairRecord*>(b);
        return std::strncmp(x->GroupId, y->GroupId, sizeof x->GroupId) < 0;
    });
    for (void* pair : accountPairs_) {
        text[0] = '\0';
        bookKeep_->AccountPairFormatString(static_cast<records::AccountPairRecord*>(pair), text);
        ComboBox6->AddItem(plat::Cp950ToUtf8(text), pair);
    }
    ComboBox6->SetEnabled(true);
    ComboBox6->SetItemIndex(0);
    ComboBox6Change(ComboBox6);
}

// ---- page 5 ----

void TOrderCfgSetup::FillAccountPage()
{
    if (bookkeep::BatchAccountCreate && bookkeep::BatchAccountCreate(AsWinControl(PanelAccount)))
        if (bookkeep::RefreshBatchAccount)
            bookkeep::RefreshBatchAccount();
}

// ---- page 7 ----

void TOrderCfgSetup::FillColorList()
{
    const int previous = ListBox6->ItemIndex();
    // Clearing and adding can move the current row, which would run ListBox6Click on a half-filled
    // list.
    ListBox6->blockSignals(true);
    ListBox6->Clear();
    // Each item carries the address of its table entry, not a copy, so the list has to be refilled
    // whenever the table's entries are replaced.
    if (TSystemColorMap* table = ColorTable())
        for (auto& [name, entry] : *table)
            ListBox6->AddItem("(" + plat::Cp950ToUtf8(records::FieldString(entry.section)) + ")" +
                                  plat::Cp950ToUtf8(records::FieldString(entry.caption)),
                              &entry);
    // Keeps the selection by position, not by name. With 5 rows, a previous row 3 stays, while 7
    // or -1 becomes 0; an empty list gets -1.
    ListBox6->SetItemIndex(previous >= 0 && previous < ListBox6->Count() ? previous : (ListBox6->Count() ? 0 : -1));
    ListBox6->blockSignals(false);
    // Called by hand because the signal was blocked; it also replaces currentColor_, which may
    // still point at an entry from before the refill.
    ListBox6Click();
}

void TOrderCfgSetup::ListBox6Click()
{
    const int row = ListBox6->ItemIndex();
    // Without a selected row the entry is null: both panels turn to the button-face colour and
    // ColorPanelClick does nothing.
    auto* entry = row >= 0 ? static_cast<_kmClientPalette_*>(ListBox6->ItemObject(row)) : nullptr;
    currentColor_ = entry;
    PanelFontColor->SetColor(entry ? entry->fontColor : clBtnFace);
    PanelBgColor->SetColor(entry ? entry->backColor : clBtnFace);
}

void TOrderCfgSetup::ColorPanelClick(TPanel* panel)
{
    auto* entry = static_cast<_kmClientPalette_*>(currentColor_);
    if (!entry || !ChooseColor)
        return;
    // The choice starts from the colour the panel shows. Refusing it returns before the panel, the
    // table entry or the Apply state is touched.
    std::int32_t color = panel->Color();
    if (!ChooseColor(color))
        return;
    panel->SetColor(color);
    (panel == PanelFontColor ? entry->fontColor : entry->backColor) = color;
    SetModified(true);
}

void TOrderCfgSetup::Button18Click()
{
    if (bookkeep::bLoadSystemColor)
        bookkeep::bLoadSystemColor(ColorFile(SetupStores[4].Defaults).c_str());
    // The load may have changed the entries behind the list, so the items and both panels are read
    // afresh.
    FillColorList();
    SetModified(true);
}

// ---- page 8 ----

void TOrderCfgSetup::ComboBox2Change(TComponent*)
{
    if (ComboBox2->ItemCount() > 0 && ComboBox2->ItemIndex() < 0)
        ComboBox2->SetItemIndex(0);
    if (!bookkeep::CreateOrderBrowser)
        return;
    void* item = ComboBox2->ItemCount() > 0 ? ComboBox2->SelectedObject() : nullptr;
    records::AccountPairRecord* pair = nullptr;
    records::AccountRecord* leader = nullptr;
    // The item is an untyped pointer and accountLeaders_ decides its type. At most one of pair and
    // leader is set; with an empty box both stay null.
    if (accountLeaders_.empty())
        pair = static_cast<records::AccountPairRecord*>(item);
    else
        leader = static_cast<records::AccountRecord*>(item);
    bookkeep::CreateOrderBrowser(this, pair, leader, AsWinControl(PanelPassword), 1, 0);
}

// ---- page 9 ----

bool TOrderCfgSetup::ApplyHotKeyLibraries()
{
    // A library without its entry point is of no use to the page: it goes.
    if (chordBook_) {
        using TExportParam = void (*)();
        // The entry point is looked up at every Apply. When it is missing, the handle is zeroed
        // after the release, so the next Apply skips the library and cannot free it twice.
        if (auto exportParam = reinterpret_cast<TExportParam>(::GetProcAddress(chordBook_, "ExportParam"))) {
            exportParam();
        } else {
            ::FreeLibrary(chordBook_);
            chordBook_ = 0;
        }
    }
    if (chordDeal_) {
        using TSetupParam = void (*)(TForm * form);
        // Same rule as for chordBook_, except that this entry point receives the dialog as its
        // form.
        if (auto setupParam = reinterpret_cast<TSetupParam>(::GetProcAddress(chordDeal_, "SetupParam"))) {
            setupParam(this);
        } else {
            ::FreeLibrary(chordDeal_);
            chordDeal_ = 0;
        }
    }
    // A missing library or entry point does not count as failure, since false would end Apply
    // before the notices go out.
    return true;
}
