/*
 * Builds a form filled by one web view, then lets a launch list set its caption, bounds and
 * stay-on-top flag. ApplyLaunchParams takes the page from AddressOf, which is static and touches
 * no form state, and still shows the window when no address comes back.
 */
#include "outside/pageview/formpageview.h"

#include "common/base/launchparams.h"
#include "common/forms/moduleframe.h"
#include "platform/core/stringlist.h"
#include "platform/web/webview.h"

#include <QtWidgets/QVBoxLayout>

TFormPageView::TFormPageView(TComponent* owner) : TForm(owner)
{
    moduleframe::Attach();
    SetName("FormPageView");
    resize(764, 572);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    WebBrowser1 = new plat::TWebView(this);
    WebBrowser1->setObjectName("WebBrowser1");
    layout->addWidget(WebBrowser1);
    // Closing frees the form, so a pointer kept to it is dead afterwards.
    OnClose = [](TCloseAction& action) { action = caFree; };
}

std::string TFormPageView::AddressOf(const char* data)
{
    std::string text = data ? data : "";
    if (text.rfind("WB_URL=", 0) != 0)
        return {};
    std::string url = text.substr(7);
    // The query's first separator arrives as "&": give it back its "?".
    if (url.find('?') == std::string::npos) {
        const std::size_t scheme = url.find("://");
        // Only the first separator changes: h/p&a=1&b=2 becomes h/p?a=1&b=2.
        const std::size_t amp = url.find('&', scheme == std::string::npos ? 0 : scheme + 3);
        if (amp != std::string::npos)
            url[amp] = '?';
    }
    return url;
}

void TFormPageView::ApplyLaunchParams(TStrings* list, const char* data)
{
    SetCaption(GetParamText(CL_NAME_INDEX, list, Caption()));
    const int width = GetParamInt(CL_WIDTH_INDEX, list, 764);
    const int height = GetParamInt(CL_HEIGHT_INDEX, list, 572);
    setGeometry(GetParamInt(CL_LEFT_INDEX, list, x()), GetParamInt(CL_TOP_INDEX, list, y()), width, height);
    // CL_ALWAYSONTOP has no index of the launch keys: read as a plain line.
    bool onTop = false;
    // The whole line must match exactly; a null list leaves the flag off.
    for (int i = 0; list && i < list->Count(); ++i)
        onTop = onTop || list->Strings(i) == "CL_ALWAYSONTOP=1";
    // Qt hides a window when its flags change, so this must precede Show.
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    const std::string address = AddressOf(data);
    if (!address.empty())
        WebBrowser1->Navigate(address);
    Show();
}
