/*
 * Finds the folder for the strategy logs and derives from it the folder of the current log-in.
 * Attach fills the cached root once and LogRoot goes through Attach, so callers need no set-up
 * call of their own. LogFolderForLogin joins the root with a cleaned log-in name and falls back to
 * the root itself when there is none.
 */
#include "modules/ladderpro/laddermodule.h"

#include "common/bindings/orderinterface.h"
#include "common/forms/moduleframe.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/sysutils.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

namespace ladderpro {
namespace {

// Held inside a function so that it exists at first use; an empty string means not yet computed.
std::string& Root()
{
    static std::string root;
    return root;
}

// Creates the folder with its parents; the logs name accounts, so the folders are the owner's.
void MakeFolder(const std::string& folder)
{
    if (!DirectoryExists(folder))
        ForceDirectories(folder);
    ::chmod(folder.c_str(), 0700);
}

} // namespace

std::string LogRootFor(const char* orderLogFolder, const std::string& appRoot)
{
    std::string folder = orderLogFolder ? orderLogFolder : "";
    for (char& c : folder)
        if (c == '\\')
            c = '/';
    // The test follows the change of backslashes to slashes, so "\Order\Log" is accepted as
    // "/Order/Log", while "C:\Log" becomes "C:/Log" and falls back to the application root.
    const bool usable = !folder.empty() && folder.front() == '/' && folder.find("PathError") == std::string::npos;
    if (!usable)
        folder = IncludeTrailingPathDelimiter(appRoot) + "Order/Log";
    return IncludeTrailingPathDelimiter(folder) + "LadderPro";
}

void ResetLogRoot()
{
    char buffer[260] = {};
    // Without the order link the answer stays null, which LogRootFor treats like an empty folder.
    const char* answer = brokerlink::GetOrderPath ? brokerlink::GetOrderPath(7, buffer, sizeof buffer) : nullptr;
    Root() = LogRootFor(answer, plat::AppRoot());
    MakeFolder(Root());
}

void Attach()
{
    moduleframe::Attach();
    if (Root().empty())
        ResetLogRoot();
}

std::string LogRoot()
{
    Attach();
    return Root();
}

std::string LoginFolderName(const records::TOrderLoginRecord* login)
{
    if (!login)
        return {};
    std::string name;
    const char kind = login->LoginKind;
    if (kind == ' ') {
        name = "ID_" + records::FieldString(login->IdentityNo);
    } else if (kind == 'F' || kind == 'M' || kind == 'T') {
        name = std::string(1, kind) + "_" + records::FieldString(login->CompanyCode) + "_" +
            records::FieldString(login->AccountNo);
    } else {
        return {};
    }
    // The id and codes are the server's: whatever they hold, the name stays one folder.
    for (char& c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '_';
    // The search resumes at the replaced spot, so longer runs are covered: "..." becomes "__." and
    // "...." becomes "____".
    for (std::size_t at = name.find(".."); at != std::string::npos; at = name.find("..", at))
        name.replace(at, 2, "__");
    return name;
}

std::string LoginFolderName()
{
    return LoginFolderName(brokerlink::TradeGateAccount ? brokerlink::TradeGateAccount() : nullptr);
}

std::string LogFolderForLogin(std::string& login)
{
    login = LoginFolderName();
    const std::string root = LogRoot();
    if (login.empty())
        return root;
    const auto folder = plat::SafeJoin(root, login);
    if (!folder) {
        // The caller's name is cleared together with the fallback, so name and folder always
        // agree.
        login.clear();
        return root;
    }
    MakeFolder(*folder);
    return *folder;
}

std::string LogFileNumber(const std::string& name, const std::string& componentName)
{
    const std::size_t a = name.find(".log");
    const std::size_t f = componentName.empty() ? std::string::npos : name.find(componentName);
    if (a == std::string::npos || f == std::string::npos || f > a)
        return {};
    // Text before the component name is cut off first, so an underscore there is not mistaken for
    // the separator. "PointExpertForm_2.log" gives 3; "PointExpertForm.log" has no number and
    // gives 1.
    std::string s = name.substr(f, a - f);
    const std::size_t bar = s.find('_');
    s = bar == std::string::npos ? std::string() : s.substr(bar + 1);
    return std::to_string(StrToIntDef(s, 0) + 1);
}

} // namespace ladderpro
