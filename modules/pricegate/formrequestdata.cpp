#include "modules/pricegate/formrequestdata.h"

#include "modules/pricegate/shared/logindialog.h"

#include "common/bindings/quoteinterface.h"
#include "platform/core/meminifile.h"
#include "platform/core/timers.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/screen.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <filesystem>

namespace {

constexpr int kRowHeight = 21;

// The label of a row when the language library has no text for it.
const char* LabelFallback(int text)
{
    switch (text) {
    case 32752:
        return "商品資訊";
    case 33307:
        return "除權息資料";
    case 33505:
        return "期貨關聯";
    case 33104:
        return "交易所資訊";
    case 33336:
        return "跳動檔位";
    case 33844:
        return "類股資料";
    case 33197:
        return "看板索引";
    case 33647:
        return "新聞分類";
    default:
        return "Undefine Type";
    }
}

} // namespace

TFormRequestData::TFormRequestData(TComponent* owner, TTextSource text, std::string configFile)
    : TForm(owner), text_(std::move(text)), configFile_(std::move(configFile))
{
    SetName("FormRequestData");
    setWindowFlag(Qt::Tool);
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    const int widths[3] = {64, 155, 150};
    AdvColumnGrid1 =
        logindialog::MakeDataGrid(this, TRequestDataRows::RowCount, TRequestDataRows::RowCount, widths, kRowHeight);
    AdvColumnGrid1->OnGetCellColor = [this](TAdvStringGrid*, int row, int col, TGridDrawState, TCellBrush& brush,
                                            TCellFont& font) {
        if (row < 1 || row > TRequestDataRows::RowCount || col != 2)
            return;
        brush.Color = clWindow;
        if (rows_.Row(row).State == TRequestDataRows::rsDownloading)
            font.Color = clRed;
    };
    AdvColumnGrid1->OnButtonClick = [this](TAdvStringGrid*, int, int row) {
        if (row >= 1)
            RequestRow(row);
    };
    column->addWidget(AdvColumnGrid1);

    const logindialog::TDataBar bar = logindialog::MakeDataBar(this, column);
    CheckBoxAutoClose = bar.AutoClose;
    chkPromptUpdate = bar.PromptUpdate;
    ButtonUpdateAll = bar.UpdateAll;
    ButtonClose = bar.Close;

    QObject::connect(chkPromptUpdate, &QCheckBox::clicked, this, [this](bool on) {
        promptUpdate_ = on;
        logindialog::SavePromptUpdate(configFile_, promptUpdate_);
    });
    QObject::connect(ButtonUpdateAll, &QPushButton::clicked, this, [this] { ButtonUpdateAllClick(); });
    QObject::connect(ButtonClose, &QPushButton::clicked, this, [this] { Close(); });
    // The user's close (the button or the title bar) keeps the list from closing itself again.
    OnClose = [this](TCloseAction& action) {
        closedByUser_ = true;
        action = caHide;
    };

    ApplyTexts();
    adjustSize();
    logindialog::KeepBottomRight(this);
    for (int row = 1; row <= TRequestDataRows::RowCount; ++row)
        ShowStatus(row);
}

TFormRequestData::~TFormRequestData()
{
    for (int row = 1; row <= TRequestDataRows::RowCount; ++row)
        KillTimer(Handle(), UINT_PTR(row));
    KillTimer(Handle(), AutoCloseTimerId);
}

void TFormRequestData::ApplyTexts()
{
    setWindowTitle(QString::fromStdString(text_(33490, "報價更新資訊")));
    AdvColumnGrid1->SetCells(0, 0, text_(34964, "動作"));
    AdvColumnGrid1->SetCells(1, 0, text_(34965, "更新項目"));
    AdvColumnGrid1->SetCells(2, 0, text_(3386, "狀態"));
    const std::string button = text_(3314, "更新");
    for (int row = 1; row <= TRequestDataRows::RowCount; ++row) {
        const int label = rows_.Row(row).LabelText;
        AdvColumnGrid1->SetCells(1, row, text_(label, LabelFallback(label)));
        AdvColumnGrid1->AddButton(0, row, (kRowHeight - 2) * 3, kRowHeight - 2, button);
        ShowStatus(row);
    }
    CheckBoxAutoClose->setText(QString::fromStdString(text_(32957, "更新完成自動關閉")));
    chkPromptUpdate->setText(QStringLiteral("提示更新"));
    ButtonUpdateAll->setText(QString::fromStdString(text_(32771, "全部更新")));
    ButtonClose->setText(QString::fromStdString(text_(30330, "關閉")));
}

void TFormRequestData::SetAutoClose(bool on)
{
    CheckBoxAutoClose->setChecked(on);
}

void TFormRequestData::SetPromptUpdate(bool on)
{
    promptUpdate_ = on;
    chkPromptUpdate->setChecked(on);
}

void TFormRequestData::ShowStatus(int row)
{
    AdvColumnGrid1->SetCells(2, row, rows_.StatusText(row, [this](int number) {
        switch (number) {
        case 32956:
            return text_(number, "完成");
        case 32954:
            return text_(number, "下載中");
        default:
            return text_(number, "逾時");
        }
    }));
}

void TFormRequestData::UpdateRow(std::int32_t kindCode, std::int32_t exchange, bool finished)
{
    const TRequestDataRows::TUpdate update = rows_.Update(kindCode, exchange, finished);
    if (update.Row == 0)
        return;
    if (update.Timer == TRequestDataRows::taKillTimer)
        KillTimer(Handle(), UINT_PTR(update.Row));
    else if (update.Timer == TRequestDataRows::taSetTimer)
        SetTimer(Handle(), UINT_PTR(update.Row), TRequestDataRows::RowTimeoutMs);
    ShowStatus(update.Row);
    CheckAutoClose();
}

void TFormRequestData::CheckAutoClose()
{
    if (CheckBoxAutoClose->isChecked() && !closedByUser_ && !rows_.AnyDownloading())
        SetTimer(Handle(), AutoCloseTimerId, AutoCloseDelayMs);
}

bool TFormRequestData::OnLine() const
{
    return pricelink::OnLine && pricelink::OnLine();
}

void TFormRequestData::RequestRow(int row)
{
    if (row < 1 || row > TRequestDataRows::RowCount)
        return;
    if (!OnLine()) {
        MessageBox(Handle(), text_(33188, "報價主機尚未連線").c_str(), Application->Title().c_str(), MB_OK);
        return;
    }
    const auto param = std::int16_t(rows_.Row(row).Param);
    switch (row) {
    case 1:
        if (pricelink::RequestSymbolInfo)
            pricelink::RequestSymbolInfo(param, 1);
        break;
    case 2:
        if (pricelink::RequestDividend)
            pricelink::RequestDividend(param, 1);
        break;
    case 3:
        if (pricelink::RequestFutureRelation)
            pricelink::RequestFutureRelation(param, 1);
        break;
    case 4:
        if (pricelink::RequestExchTradeInfo)
            pricelink::RequestExchTradeInfo(param, 1);
        break;
    case 5:
        if (pricelink::RequestTickBeat)
            pricelink::RequestTickBeat(param, 1);
        break;
    case 6:
        if (pricelink::RequestGroupHead)
            pricelink::RequestGroupHead(param, 1);
        break;
    case 7:
        if (pricelink::RequestBoardIndex)
            pricelink::RequestBoardIndex(param, 1);
        break;
    case 8:
        if (pricelink::RequestNewsCategory)
            pricelink::RequestNewsCategory(1);
        break;
    default:
        break;
    }
}

void TFormRequestData::ButtonUpdateAllClick()
{
    if (!OnLine()) {
        RequestRow(1); // says so once
        return;
    }
    for (int row = 1; row <= TRequestDataRows::RowCount; ++row)
        RequestRow(row);
}

LRESULT TFormRequestData::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != WM_TIMER)
        return TForm::WndProc(msg, wParam, lParam);
    if (wParam == AutoCloseTimerId) {
        KillTimer(Handle(), AutoCloseTimerId);
        if (CheckBoxAutoClose->isChecked() && isVisible())
            Hide();
        return 0;
    }
    const int row = int(wParam);
    if (row >= 1 && row <= TRequestDataRows::RowCount) {
        KillTimer(Handle(), wParam);
        if (rows_.TimedOut(row))
            ShowStatus(row);
        CheckAutoClose();
    }
    return 0;
}
