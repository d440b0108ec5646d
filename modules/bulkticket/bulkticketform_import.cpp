// TBulkTicketForm: the spreadsheet import behind "匯入" and the workbook dialog behind "設定".
#include "modules/bulkticket/bulkticketform.h"

#include "modules/bulkticket/importexcel.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderconfiginterface.h"
#include "common/bindings/orderinterface.h"
#include "common/contracts/ordernotices.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderform.h"
#include "common/records/orderinforecord.h"
#include "platform/core/debugoutput.h"
#include "platform/core/list.h"
#include "platform/core/messages.h"
#include "platform/ui/application.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/messagebox.h"

#include <QtCore/QDir>
#include <QtWidgets/QFileDialog>

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

constexpr const char* kSetupCaption = "下單訊息(M) - 匯入設定";
constexpr const char* kNoFileText = "匯入檔案不存在!";
constexpr const char* kWorkbookFilter = "Excel活頁簿 (*.xls,*.xlsx)|*.xls;*.xlsx";

bool FileExists(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

bool FolderExists(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

void AddAccount(void* item, void* list)
{
    if (item)
        static_cast<TList*>(list)->Add(item);
}

bool MessageFlagSet()
{
    return bookkeep::GetErrMsgStatus && bookkeep::GetErrMsgStatus();
}

} // namespace

std::vector<std::string> TBulkTicketForm::DialogFilters(const std::string& filter)
{
    std::vector<std::string> out;
    const QStringList parts = QString::fromStdString(filter).split('|');
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        // The dialog shows the patterns itself, after the name: the name's own list goes.
        QString name = parts[i].trimmed();
        if (const int open = name.indexOf(" ("); open > 0)
            name = name.left(open);
        QString patterns = parts[i + 1].trimmed();
        patterns.replace(';', ' ');
        out.push_back((name + " (" + patterns + ")").toStdString());
    }
    return out;
}

std::string TBulkTicketForm::DefaultImportFolder()
{
    return QDir::homePath().toStdString() + "/";
}

void TBulkTicketForm::BitBtn1Click(TComponent*)
{
    if (!LinkUp()) {
        TApplication* application = bookkeep::GetApplication ? bookkeep::GetApplication() : nullptr;
        MessageBox(application ? application->Handle() : 0, "請先登入下單！", "下單訊息(M) - 無法下單",
                   MB_OK | MB_TOPMOST);
        if (bookKeep_)
            bookKeep_->ExecuteOrder(0, this);
        return;
    }
    if (!cfgCover_)
        return;
    if (cfgCover_->GetVKNModeType() == 1) {
        BitBtn2Click(nullptr);
        if (!fileChosen_)
            return;
    }
    std::string path = cfgCover_->GetXLSFilePath();
    if (path.empty() && !MessageFlagSet()) {
        if (bookkeep::SetErrMsgStatus)
            bookkeep::SetErrMsgStatus(1);
        const int answer = MessageBox(0, "尚未設定匯入檔案位置\n要設定請按是(Y)\n不設定請按否(N)", kSetupCaption,
                                      MB_YESNO | MB_TOPMOST | MB_TASKMODAL);
        if (bookkeep::SetErrMsgStatus)
            bookkeep::SetErrMsgStatus(0);
        if (answer != IDYES)
            return;
        BitBtn2Click(nullptr);
        if (!fileChosen_)
            return;
        path = cfgCover_->GetXLSFilePath();
    }
    if (!FileExists(path)) {
        GuardedMessage(0, kNoFileText, kSetupCaption);
        return;
    }
    for (auto& [key, on] : selectAll_)
        on = false;
    ImportFile(1, path);
}

void TBulkTicketForm::BitBtn2Click(TComponent*)
{
    if (!cfgCover_)
        return;
    const std::string home = DefaultImportFolder();
    std::string path = cfgCover_->GetXLSFilePath();
    std::string folder;
    if (const auto slash = path.find_last_of("/\\"); slash != std::string::npos)
        folder = path.substr(0, slash + 1);
    if (path.empty())
        folder = home;
    if (!FileExists(path)) {
        if (!FolderExists(folder)) {
            GuardedMessage(0, "匯入路徑不存在!", kSetupCaption);
            folder = home;
        } else {
            path = folder;
        }
    }
    QFileDialog dialog(this, "匯入檔案設定", QString::fromStdString(folder));
    dialog.setObjectName("OpenDialog1");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    plat::PrepareFileDialog(dialog, QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    QStringList filters;
    for (const std::string& f : DialogFilters(kWorkbookFilter))
        filters << QString::fromStdString(f);
    dialog.setNameFilters(filters);
    std::string fileName = path;
    if (!FileExists(fileName)) {
        GuardedMessage(0, kNoFileText, kSetupCaption);
        fileName = home;
    }
    if (FileExists(fileName))
        dialog.selectFile(QString::fromStdString(fileName));
    else
        dialog.setDirectory(QString::fromStdString(FolderExists(fileName) ? fileName : folder));
    fileChosen_ = false;
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        const std::string picked = dialog.selectedFiles().first().toStdString();
        if (!picked.empty()) {
            fileChosen_ = true;
            cfgCover_->SetXLSFilePath(picked);
            if (orderConfig_)
                orderConfig_->SaveOrderConfig();
        }
    }
}

void TBulkTicketForm::ImportFile(int mode, const std::string& path)
{
    lastImportSummary_.clear();
    if (mode != 1 || !cfgCover_)
        return;
    std::vector<TAG_RAWDATAVKN1> rows;
    std::vector<std::string> errors;
    if (!ImportExcel(bookKeep_, path, cfgCover_->GetVKNSheetName(), &rows, &errors, Handle()))
        return;
    const int total = static_cast<int>(errors.size() + rows.size());
    int failed = static_cast<int>(errors.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        TOrderForm ticket;
        records::TOrderInfoRecord record;
        std::memset(&record, 0, sizeof record);
        std::memcpy(record.CombinationCode, "00", 2);
        record.SpreadMark[0] = '1';
        // A row counts as imported only when its box took it.
        const bool added = ConvertImportRow(bookKeep_, static_cast<int>(i), &rows[i], &record, Handle()) &&
            bookkeep::TransOrderInfo && bookkeep::TransOrderInfo(&ticket, &record) &&
            AddImportedRow(rows[i].Box, &ticket);
        if (!added)
            ++failed;
    }
    if (total > 0) {
        char text[160];
        std::snprintf(text, sizeof text, "匯入筆數%d，成功 %d 筆，失敗 %d 筆", total, total - failed, failed);
        lastImportSummary_ = text;
        OutputDebugString(("[TBulkTicketForm] import: " + lastImportSummary_).c_str());
        MessageBox(Handle(), text, kImportCaption, MB_OK | MB_TOPMOST | MB_SYSTEMMODAL);
    }
}

bool TBulkTicketForm::AddImportedRow(char box, TOrderForm* ticket)
{
    if (!ticket)
        return false;
    TList accounts;
    if (brokerlink::ListOrderAccount)
        brokerlink::ListOrderAccount(&AddAccount, &accounts);
    TBatchAddRequest request{};
    request.Ticket = ticket;
    request.Accounts = &accounts;
    request.Box = box;
    request.MultiAccount = 0;
    request.Kind = 0;
    const int key = static_cast<unsigned char>(box);
    TList* before = Box(key);
    const int count = before ? before->Count() : 0;
    SendMessage(Handle(), WM_BOOKKEEPBATCHADD, WPARAM(2) << 16, reinterpret_cast<LPARAM>(&request));
    TList* after = Box(key);
    return after && after->Count() > count;
}
