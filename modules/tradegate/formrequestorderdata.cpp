/*
 * Shows a small tool window with one row for each kind of order reference data and lets the user
 * ask for one row or for all of them. A request sets the row's status to 0, calls the matching
 * BrokerLink function and starts a timer whose id is the row number. UpdateItem then moves the row
 * to 2 (arriving) or 1 (done), matching it by key, while a timer that finds the row still at 0
 * moves it to 9 (timed out). Status changes are drawn through ShowStatus, and CheckAutoClose
 * decides whether the one-second closing timer starts. Rows count from 1 because grid row 0 is the
 * header, so row n is items_[n - 1].
 */
#include "modules/tradegate/formrequestorderdata.h"

#include "modules/pricegate/shared/logindialog.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/tongueboxinterface.h"
#include "common/records/codepagetext.h"
#include "platform/core/datetime.h"
#include "platform/core/folders.h"
#include "platform/core/meminifile.h"
#include "platform/core/sysutils.h"
#include "platform/core/timers.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/screen.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <cstring>
#include <filesystem>

namespace {

constexpr int kRowHeight = 21;
constexpr unsigned kAllTimeoutMs = 10000;
constexpr unsigned kOneTimeoutMs = 20000;

// The progress of arriving items, shared by every row.
int arrivals = 0;
std::string progress;

struct TItemDef {
    std::uint32_t Key;
    int Text;
    const char* Fallback;
};
// The order matters: the constructor starts at index 3 when symbols do not come from the order
// server, which leaves just the last two entries.
constexpr TItemDef kItems[] = {{0x00040002, 33506, "商品關聯資料"},
                               {0x00050002, 33329, "商品資料"},
                               {0x000E0002, 33702, "價格表"},
                               {0x00190002, 32664, "交易所類別"},
                               {0x001A0002, 34203, "欄位對照表"}};

// The upper 16 bits of the key choose the call: 0x000E0002 >> 16 is 14, the price table. A
// function pointer that is not bound is skipped silently, so its row stays at 0 until its timer
// marks it as timed out.
void Request(std::uint32_t key)
{
    switch (key >> 16) {
    case 4:
        if (brokerlink::RequestSymbolRelation)
            brokerlink::RequestSymbolRelation();
        break;
    case 5:
        if (brokerlink::RequestSymbol)
            brokerlink::RequestSymbol();
        break;
    case 14:
        if (brokerlink::RequestPriceTable)
            brokerlink::RequestPriceTable();
        break;
    case 25:
        if (brokerlink::RequestExchCategory)
            brokerlink::RequestExchCategory();
        break;
    case 26:
        if (brokerlink::RequestFieldReference)
            brokerlink::RequestFieldReference();
        break;
    default:
        break;
    }
}

} // namespace

TFormRequestOrderData::TFormRequestOrderData(TComponent* owner) : TForm(owner)
{
    SetName("FormRequestOrderData");
    setWindowFlag(Qt::Tool);
    // The window can appear without taking the keyboard focus from the one the user is typing in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    SetCaption(Text(32446, "下單資料更新"));
    // An unbound function counts as yes, so all five items are listed.
    const bool all = !brokerlink::LoadSymbolFromOrderServer || brokerlink::LoadSymbolFromOrderServer();
    for (std::size_t i = all ? 0 : 3; i < std::size(kItems); ++i) {
        TRequestItem item{};
        item.Key = kItems[i].Key;
        item.NameText = kItems[i].Text;
        // The name is UTF-8: cut at a character boundary, never by the double-byte rule.
        const std::string name = Text(kItems[i].Text, kItems[i].Fallback);
        // One byte is kept for the terminating zero, which the value-initialised item already
        // holds. If the limit falls after the second byte of a three-byte character, the loop
        // steps back twice, to its lead byte, and the whole character is dropped.
        std::size_t size = std::min(name.size(), sizeof item.Name - 1);
        while (size > 0 && size < name.size() && (static_cast<unsigned char>(name[size]) & 0xC0) == 0x80)
            --size;
        std::memcpy(item.Name, name.data(), size);
        items_.push_back(item);
    }
    // StatusText reads these by position: 0 requested, 1 done, 2 arriving, and 3 for status 9.
    statusTexts_ = {Text(32963, "已要求"), Text(32956, "完成"), Text(32953, "接收中"), Text(32343, "逾時")};

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    // Five rows show; more scroll.
    const int widths[3] = {64, 155, 160};
    AdvColumnGrid1 = logindialog::MakeDataGrid(this, RowCount(), 5, widths, kRowHeight);
    AdvColumnGrid1->OnGetCellColor = [this](TAdvStringGrid*, int row, int col, TGridDrawState, TCellBrush& brush,
                                            TCellFont& font) {
        if (row < 1 || row > RowCount() || col != 2)
            return;
        brush.Color = clWindow;
        font.Color = Item(row).Status == 1 ? clWindowText : clRed;
    };
    AdvColumnGrid1->OnButtonClick = [this](TAdvStringGrid*, int, int row) {
        if (row >= 1)
            RequestRow(row, kOneTimeoutMs);
    };
    column->addWidget(AdvColumnGrid1);
    AdvColumnGrid1->SetCells(0, 0, Text(34964, "動作"));
    AdvColumnGrid1->SetCells(1, 0, Text(34965, "更新項目"));
    AdvColumnGrid1->SetCells(2, 0, Text(3386, "狀態"));
    for (int row = 1; row <= RowCount(); ++row) {
        AdvColumnGrid1->SetCells(1, row, Item(row).Name);
        // The button measures 57 by 19 pixels, which fits the 64-pixel column and the 21-pixel
        // row.
        AdvColumnGrid1->AddButton(0, row, (kRowHeight - 2) * 3, kRowHeight - 2, Text(3314, "更新"));
    }

    const logindialog::TDataBar bar = logindialog::MakeDataBar(this, column);
    CheckBoxAutoClose = bar.AutoClose;
    CheckBoxAutoClose->setText(QString::fromStdString(Text(32957, "更新完成自動關閉")));
    chkPromptUpdate = bar.PromptUpdate;
    chkPromptUpdate->setText(QStringLiteral("提示更新"));
    ButtonUpdateAll = bar.UpdateAll;
    ButtonUpdateAll->setText(QString::fromStdString(Text(32771, "全部更新")));
    ButtonClose = bar.Close;
    ButtonClose->setText(QString::fromStdString(Text(30330, "關閉")));
    column->addStretch(1);

    QObject::connect(chkPromptUpdate, &QCheckBox::clicked, this, [this](bool on) {
        promptUpdate_ = on;
        logindialog::SavePromptUpdate(plat::AppFolder(13) + "TradeGate_Config.ini", promptUpdate_);
    });
    QObject::connect(ButtonUpdateAll, &QPushButton::clicked, this, [this] { ButtonUpdateAllClick(); });
    QObject::connect(ButtonClose, &QPushButton::clicked, this, [this] { Close(); });
    // The user's close (the button or the title bar) keeps the list from closing itself again.
    OnClose = [this](TCloseAction& action) {
        userClosed_ = true;
        action = caHide;
    };
    resize(401, 205);
    logindialog::KeepBottomRight(this);
    for (int row = 1; row <= RowCount(); ++row)
        AdvColumnGrid1->SetCells(2, row, "");
}

TFormRequestOrderData::~TFormRequestOrderData()
{
    for (int row = 1; row <= RowCount(); ++row)
        KillTimer(Handle(), UINT_PTR(row));
    KillTimer(Handle(), AutoCloseTimerId);
}

std::string TFormRequestOrderData::Text(int number, const char* fallback) const
{
    return logindialog::LanguageText(number, fallback);
}

void TFormRequestOrderData::SetAutoClose(bool on)
{
    CheckBoxAutoClose->setChecked(on);
}

// setChecked does not emit clicked, so setting the box from code does not write the ini file; a
// click by the user does.
void TFormRequestOrderData::SetPromptUpdate(bool on)
{
    promptUpdate_ = on;
    chkPromptUpdate->setChecked(on);
}

std::string TFormRequestOrderData::StatusText(int row) const
{
    const TRequestItem& item = Item(row);
    switch (item.Status) {
    case 0:
        return statusTexts_[0];
    case 1:
        return statusTexts_[1] + FormatDateTime(" (ampm hh:nn:ss)", Now());
    case 2:
        return statusTexts_[2] + progress;
    case 9:
        return statusTexts_[3] + Format("(0x%08X)", item.Key);
    default:
        return {};
    }
}

// Call this once for each status change or arrival, because it also counts. Every 20th arrival
// adds one mark; the 300th would make 15, so the text is cleared and at most 14 are seen. The
// count is shared, so one row finishing restarts the marks of another that is still arriving.
void TFormRequestOrderData::ShowStatus(int row)
{
    TRequestItem& item = items_[std::size_t(row - 1)];
    if (item.Status == 1) {
        arrivals = 0;
        progress.clear();
    } else if (item.Status == 2) {
        ++arrivals;
        if (arrivals % 20 == 0)
            progress += ">";
        if (progress.size() >= 15)
            progress.clear();
    }
    AdvColumnGrid1->SetCells(2, row, StatusText(row));
}

// Keys are unique in the list, so the first match ends the search. A key without a row, such as
// 0x00050002 when just two items are listed, changes nothing.
void TFormRequestOrderData::UpdateItem(std::uint32_t key, bool done)
{
    for (int row = 1; row <= RowCount(); ++row) {
        if (items_[std::size_t(row - 1)].Key != key)
            continue;
        if (done) {
            KillTimer(Handle(), UINT_PTR(row));
            items_[std::size_t(row - 1)].Status = 1;
        } else {
            items_[std::size_t(row - 1)].Status = 2;
        }
        ShowStatus(row);
        CheckAutoClose();
        return;
    }
}

void TFormRequestOrderData::CheckAutoClose()
{
    if (!CheckBoxAutoClose->isChecked() || userClosed_)
        return;
    for (const TRequestItem& item : items_)
        if (item.Status == 2)
            return;
    SetTimer(Handle(), AutoCloseTimerId, 1000);
}

// Returns true when the caller must stop, after telling the user. An unbound OnLine counts as off
// line.
bool TFormRequestOrderData::OffLineSaid()
{
    if (brokerlink::OnLine && brokerlink::OnLine())
        return false;
    MessageBox(Handle(), Text(32443, "下單主機尚未連線").c_str(), Application->Title().c_str(), MB_OK);
    return true;
}

void TFormRequestOrderData::RequestRow(int row, unsigned timeoutMs)
{
    // The row is tested first, so an invalid row returns without a message box.
    if (row < 1 || row > RowCount() || OffLineSaid())
        return;
    userClosed_ = false;
    // The status is reset before the request goes out, so an answer that came during the call
    // would not be overwritten.
    items_[std::size_t(row - 1)].Status = 0;
    Request(items_[std::size_t(row - 1)].Key);
    ShowStatus(row);
    SetTimer(Handle(), UINT_PTR(row), timeoutMs);
}

void TFormRequestOrderData::ButtonUpdateAllClick()
{
    // Asked once before the loop, so being off line gives one message instead of one for each row.
    if (OffLineSaid())
        return;
    userClosed_ = false;
    for (int row = 1; row <= RowCount(); ++row) {
        items_[std::size_t(row - 1)].Status = 0;
        Request(items_[std::size_t(row - 1)].Key);
        ShowStatus(row);
        SetTimer(Handle(), UINT_PTR(row), kAllTimeoutMs);
    }
}

LRESULT TFormRequestOrderData::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != WM_TIMER)
        return TForm::WndProc(msg, wParam, lParam);
    if (wParam == AutoCloseTimerId) {
        KillTimer(Handle(), AutoCloseTimerId);
        // A close the user made after the timer started still keeps the list open.
        if (CheckBoxAutoClose->isChecked() && !userClosed_ && isVisible())
            Hide();
        return 0;
    }
    const int row = int(wParam);
    // Timers repeat until killed, so this makes the timeout fire once.
    KillTimer(Handle(), wParam);
    // Only a row that is still waiting times out. If data began to arrive, the status is 2 and the
    // late timer changes nothing.
    if (row >= 1 && row <= RowCount() && items_[std::size_t(row - 1)].Status == 0) {
        items_[std::size_t(row - 1)].Status = 9;
        ShowStatus(row);
        CheckAutoClose();
    }
    return 0;
}
