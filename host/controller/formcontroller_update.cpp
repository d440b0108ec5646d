// TFormController: the program update step and the registry set-up.
#include "host/controller/formcontroller.h"

#include "common/bindings/quoteinterface.h"
#include "host/base/langtext.h"
#include "host/base/systemparam.h"
#include "host/services/filemover.h"
#include "host/services/registrysetup.h"
#include "host/services/updatewindow.h"
#include "platform/core/exceptions.h"
#include "platform/core/fileutils.h"
#include "platform/core/syserror.h"

namespace {

constexpr int kUpdateFailed = 32958;
constexpr int kUpdating = 32959;

// Clears a flag when the scope ends, however it ends.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : FFlag(flag) { FFlag = true; }
    ~FlagScope() { FFlag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& FFlag;
};

} // namespace

void TFormController::MoveUpdatedFiles()
{
    // The mover lets the application run its messages between files: a close or a tray command
    // arriving meanwhile must not start a second run over the same files.
    if (FUpdating)
        return;
    FlagScope running(FUpdating);
    const char* record =
        pricelink::QuoteAccountInfo ? reinterpret_cast<const char*>(pricelink::QuoteAccountInfo()) : nullptr;
    const std::string folder = UpdateFolderName(record);
    if (folder.empty())
        return;
    TSystemParam& param = *FSystemParam;
    const std::string root = param.RootFolder;
    const std::string source = param.RootPath("Update/" + folder);
    const auto current = plat::SafeJoin(source, param.FileControl.CurrentFiles);
    const auto updated = plat::SafeJoin(source, param.FileControl.UpdatedFiles);
    if (!current || !updated || !UpdateIsDue(*current, *updated))
        return;

    TFileMover mover(root);
    mover.SetSourceFolder(source);
    mover.SetTargetFolder(root);
    mover.SetBackupFolder(param.RootPath("Backup/" + folder));
    mover.SetBackup(true);
    mover.SetProduct(param.Application.RegistryKey);
    mover.OnFileMoved = [this](TFileMover* m, const std::string& entry, int kind, DWORD error) {
        ReportMovedFile(m, entry, kind, error);
    };
    ShowUpdateText(LangText(kUpdating));
    try {
        DeleteFile(*updated);
        mover.Run();
        // The list of this download is kept: the same download is not installed twice.
        if (!::CopyFile(*current, *updated, FALSE))
            ShowUpdateText(LangText(kUpdateFailed));
    } catch (const std::exception&) {
        ShowUpdateText(LangText(kUpdateFailed));
    }
    RunRegistrySetup();
    HideUpdateWindow();
}

void TFormController::ReportMovedFile(TFileMover*, const std::string& entry, int kind, DWORD error)
{
    // A file the delivery does not hold is not news.
    if (error == ERROR_FILE_NOT_FOUND)
        return;
    std::string text = FileMoveText(kind) + entry;
    if (error != ERROR_SUCCESS)
        text += " - Error : " + SysErrorMessage(error);
    else
        text += " - OK.";
    ShowUpdateText(text);
}

void TFormController::RunRegistrySetup()
{
    std::int32_t highest = LastUpdateVersion;
    const std::vector<TRegSetupItem> items =
        CollectRegistryItems(FSystemParam->RootPath("System/RegistrySetup.ini"), LastUpdateVersion, highest);
    if (items.empty())
        return;
    LastUpdateVersion = highest;
    WriteRegistryItems(items, FSystemParam->Application.RegistryKey);
}
