#include "outside/pageview/formbrowser.h"

#include "common/base/launchparams.h"
#include "common/forms/moduleframe.h"
#include "platform/core/debugoutput.h"
#include "platform/core/folders.h"
#include "platform/core/meminifile.h"
#include "platform/core/streams.h"
#include "platform/core/stringlist.h"
#include "platform/web/webview.h"

#include <filesystem>

#include <QtWidgets/QVBoxLayout>

namespace pageview {

TFormBrowser::TFormBrowser(TComponent* owner) : TForm(owner)
{
    moduleframe::Attach();
    SetName("FormPageView");
    // Placed from the catalogue the window has no launch name: it is titled as its entry there.
    SetCaption("網頁");
    resize(764, 572);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    WebBrowser1 = new plat::TWebView(this);
    WebBrowser1->setObjectName("WebBrowser1");
    WebBrowser1->SetLocalRoot(plat::AppRoot());
    layout->addWidget(WebBrowser1);
    OnClose = [](TCloseAction& action) { action = caFree; };
}

std::string TFormBrowser::AddressOf(const char* data)
{
    std::string text = data ? data : "";
    if (text.rfind("WB_URL=", 0) != 0)
        return {};
    std::string url = text.substr(7);
    // The query's first separator arrives as "&": give it back its "?".
    if (url.find('?') == std::string::npos) {
        const std::size_t scheme = url.find("://");
        const std::size_t amp = url.find('&', scheme == std::string::npos ? 0 : scheme + 3);
        if (amp != std::string::npos)
            url[amp] = '?';
    }
    return url;
}

void TFormBrowser::ApplyLaunchParams(TStrings* list, const char* data)
{
    SetCaption(GetParamText(CL_NAME_INDEX, list, Caption()));
    const int width = GetParamInt(CL_WIDTH_INDEX, list, 764);
    const int height = GetParamInt(CL_HEIGHT_INDEX, list, 572);
    setGeometry(GetParamInt(CL_LEFT_INDEX, list, x()), GetParamInt(CL_TOP_INDEX, list, y()), width, height);
    // CL_ALWAYSONTOP has no index of the launch keys: read as a plain line.
    bool onTop = false;
    for (int i = 0; list && i < list->Count(); ++i)
        onTop = onTop || list->Strings(i) == "CL_ALWAYSONTOP=1";
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    const std::string address = AddressOf(data);
    if (!address.empty())
        WebBrowser1->Navigate(address);
    Show();
}

namespace {

constexpr const char* kStateSection = "PageView";
constexpr const char* kAddressKey = "Address";

// A page file named relative to the application root, kept inside it.
std::string PageFileOf(const std::string& relative)
{
    namespace fs = std::filesystem;
    if (relative.empty())
        return {};
    std::error_code error;
    const fs::path root = fs::weakly_canonical(fs::path(plat::AppRoot()), error);
    const fs::path file = fs::weakly_canonical(root / relative, error);
    if (error)
        return {};
    const auto rel = file.lexically_relative(root);
    if (rel.empty() || rel.native().rfind("..", 0) == 0)
        return {};
    return file.string();
}

} // namespace

bool TFormBrowser::ShowPage(const std::string& address)
{
    bool shown = false;
    if (plat::TWebView::IsLoadableUrl(address) && address != "about:blank")
        shown = WebBrowser1->Navigate(address);
    else if (const std::string file = PageFileOf(address); !file.empty())
        shown = WebBrowser1->NavigateLocal(file);
    else if (!address.empty() && !plat::TWebView::IsLoadableUrl(address))
        WebBrowser1->ShowRefusedPage(address); // a named page outside the root: said, never blank
    if (shown)
        OutputDebugString(("[TFormBrowser] page " + WebBrowser1->LocationURL()).c_str());
    return shown;
}

void TFormBrowser::ImportParam(TStream* params)
{
    TMemIniFile state("");
    if (params && params->Size() > 0) {
        params->SetPosition(0);
        state.LoadFromStream(params);
    }
    if (ShowPage(state.ReadString(kStateSection, kAddressKey, "")))
        return;
    // Nothing saved (a window placed from the catalogue): the installation's page.
    const TMemIniFile settings(plat::AppFolder(plat::kFolderSystem) + "PageView.ini");
    if (!ShowPage(settings.ReadString("Page", "Address", "")))
        ShowPage(settings.ReadString("Page", "LocalPage", ""));
}

void TFormBrowser::ExportParam(TStream* params)
{
    if (!params)
        return;
    const std::string shown = WebBrowser1->LocationURL();
    // Only a web address is kept: a page file of the application is found again from the settings.
    if (!plat::TWebView::IsLoadableUrl(shown) || shown == "about:blank")
        return;
    TMemIniFile state("");
    state.WriteString(kStateSection, kAddressKey, shown);
    state.SaveToStream(params);
}

} // namespace pageview
