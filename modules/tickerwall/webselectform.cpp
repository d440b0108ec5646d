#include "modules/tickerwall/webselectform.h"

#include "modules/tickerwall/appcommand.h"
#include "modules/tickerwall/tickerwallmodule.h"

#include "platform/core/debugoutput.h"
#include "platform/core/fileutils.h"
#include "platform/core/meminifile.h"
#include "platform/net/nmhttp.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/vkeys.h"
#include "platform/web/webview.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QVBoxLayout>

namespace webpages {

namespace {

std::string Setting(const std::string& appRoot, const char* key, const char* fallback)
{
    const std::string path = IncludeTrailingPathDelimiter(appRoot) + "System/TickerWall.ini";
    if (appRoot.empty() || !FileExists(path))
        return fallback;
    const TMemIniFile ini(path);
    const std::string value = ini.ReadString("WebPages", key, "");
    return value.empty() ? std::string(fallback) : value;
}

} // namespace

std::string SelectionPage(const std::string& appRoot)
{
    return Setting(appRoot, "SelectionPage", kDefaultSelectionPage);
}

std::string CloudProfileHost(const std::string& appRoot)
{
    return Setting(appRoot, "CloudProfileHost", kDefaultCloudProfileHost);
}

} // namespace webpages

TWebSelectForm::TWebSelectForm(TComponent* owner, const std::string& selectionPage)
    : TForm(owner), selectionPage_(selectionPage)
{
    SetName("WebSelectForm");
    SetCaption("選股");
    SetKeyPreview(true);
    resize(1024, 720);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    CppPageView = new plat::TWebView(this);
    CppPageView->setObjectName("CppPageView");
    layout->addWidget(CppPageView);
    CppPageView->OnBeforeNavigate = [this](const std::string& url, bool& cancel) {
        CppPageViewBeforeNavigate2(url, cancel);
    };
    IdHTTP1 = std::make_unique<TNMHTTP>();
    IdHTTP1->SetAccept("text/html, */*");
    IdHTTP1->SetUserAgent("Mozilla/3.0 (compatible; Indy Library)");
    IdHTTP1->SetConnectTimeout(10000);
    IdHTTP1->SetTimeOut(20000);
    IdHTTP1->OnSuccess = [this](TNMHTTP*, TCmdType) { Fetched(true); };
    IdHTTP1->OnFailure = [this](TNMHTTP*, TCmdType) { Fetched(false); };
    OnCreate = [this] { FormCreate(); };
    OnDestroy = [this] { FormDestroy(); };
    OnClose = [this](TCloseAction&) { FormClose(); };
    OnShortCut = [this](WORD key, TShiftState, bool& handled) { FormShortCut(key, handled); };
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
    CppPageView->Navigate(selectionPage_);
}

TWebSelectForm::~TWebSelectForm()
{
    // The transfer stops before the handlers' form goes.
    IdHTTP1.reset();
    if (_WebSelectForm == this)
        _WebSelectForm = nullptr;
}

void TWebSelectForm::FormShortCut(WORD key, bool& handled)
{
    if (key == VK_ESCAPE) {
        handled = true;
        Close();
    }
}

void TWebSelectForm::CppPageViewBeforeNavigate2(const std::string& url, bool& cancel)
{
    if (!appcmd::IsSelectionLink(url))
        return;
    cancel = true;
    const std::string fetch = appcmd::SelectionFetchUrl(url, selectionPage_);
    if (fetch.empty()) {
        // Only the service's own addresses are fetched: the link is dropped.
        ::OutputDebugString("[TickerWall] a selection link outside the selection service was ignored");
        return;
    }
    if (IdHTTP1->Busy())
        return;
    lastFetch_ = fetch;
    if (!IdHTTP1->Get(fetch))
        Fetched(false);
}

void TWebSelectForm::Fetched(bool ok)
{
    if (!ok) {
        const long status = IdHTTP1->StatusCode();
        const std::string reason = status ? "HTTP " + std::to_string(status) : std::string("無法連線或逾時");
        MessageBox(Handle(), ("選股資料讀取失敗（" + reason + "）").c_str(), "錯誤", MB_OK | MB_ICONERROR);
        return;
    }
    const appcmd::TSelectionAnswer answer = appcmd::ReadSelectionAnswer(IdHTTP1->Body());
    if (answer.Selected) {
        Period = answer.Period;
        Symbols = answer.Symbols;
        FilterCaption = answer.FilterCaption;
        Filter = answer.Filter;
        Outcome = 1;
    }
    Finish();
}

void TWebSelectForm::Finish()
{
    if (Modal())
        SetModalResult(Outcome == 1 ? mrOk : mrCancel);
    Close();
}
