/*
 * Shows one page of the cloud service in a form and passes the page's change notices on to the
 * caller. ShowCloudProfile builds the address from the logged-in quote account and loads it; the
 * hook made in FormCreate catches the page's commands and hands its notices to CloudNoticeHandler,
 * which calls the stored done handler. That handler has to be stored after FormCreate has run,
 * because FormCreate resets it. Losing the focus closes the form.
 */
#include "modules/tickerwall/cloudprofileform.h"

#include "modules/tickerwall/boardwebpage.h"
#include "modules/tickerwall/tickerwallmodule.h"

#include "common/base/urlscrambler.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/hostservices.h"
#include "common/records/codepagetext.h"
#include "common/records/quoterecords.h"
#include "platform/web/webview.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QVBoxLayout>

#include <cstdio>
#include <cstring>

namespace {

} // namespace

TFormCloudProfileSetup::TFormCloudProfileSetup(TComponent* owner, const std::string& cloudHost)
    : TForm(owner), cloudHost_(cloudHost)
{
    SetName("FormCloudProfileSetup");
    SetCaption("雲端自選設定");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    CppPageView1 = new plat::TWebView(this);
    CppPageView1->setObjectName("CppPageView1");
    layout->addWidget(CppPageView1);
    OnCreate = [this] { FormCreate(); };
    OnDestroy = [this] { FormDestroy(); };
    OnDeactivate = [this] { FormDeactivate(); };
}

// The hook keeps a plain pointer to the web view, so it goes here, before the base class takes
// down the child widgets. The global pointer is cleared only while it names this form; one that
// names another instance stays.
TFormCloudProfileSetup::~TFormCloudProfileSetup()
{
    Hook.reset();
    if (_FormCloudProfileSetup == this)
        _FormCloudProfileSetup = nullptr;
}

void TFormCloudProfileSetup::FormCreate()
{
    done_ = nullptr;
    Hook = std::make_unique<TWebBrowserHook>(CppPageView1);
    Hook->SetServiceOrigins({cloudHost_});
    Hook->OnNotice = [this](const std::string& name, const std::string& value) { CloudNoticeHandler(name, value); };
    CppPageView1->Navigate("about:blank");
}

void TFormCloudProfileSetup::FormDestroy()
{
    if (_FormCloudProfileSetup == this)
        _FormCloudProfileSetup = nullptr;
}

void TFormCloudProfileSetup::FormDeactivate()
{
    Close();
}

std::string TFormCloudProfileSetup::VersionText()
{
    tagApplicationProperty property;
    if (deskapi::GetAppProperty && deskapi::GetAppProperty(&property))
        return property.Version;
    return "1.0.0.1";
}

std::string TFormCloudProfileSetup::CloudAddress(const std::string& host, const std::string& company,
                                                 const std::string& user, const std::string& software,
                                                 const std::string& version)
{
    const std::int32_t check = TextCheckSum(software.c_str()) + TextCheckSum(company.c_str()) +
        TextCheckSum(user.c_str()) + TextCheckSum(version.c_str());
    std::string base = host;
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + "/optstock/#/OptStock?compid=" + company + "&userid=" + user + "&soft=" + software +
        "&ver=" + version + "&chksum=" + std::to_string(check);
}

void TFormCloudProfileSetup::ShowCloudProfile(TDoneHandler done)
{
    AfterConstruction();
    done_ = std::move(done);
    const std::string version = VersionText();
    std::string address = "about:blank";
    if (pricelink::OnLine && pricelink::OnLine() && pricelink::QuoteAccountInfo) {
        if (const records::TQuoteLoginRecord* account = pricelink::QuoteAccountInfo())
            address =
                CloudAddress(cloudHost_, records::FieldString(account->Company), records::FieldString(account->UserId),
                             records::FieldString(account->Software), version);
    }
    // The address carries the user's ids: it is loaded, never logged.
    if (!CppPageView1->Navigate(address))
        CppPageView1->Navigate("about:blank");
    // The size comes before the move because rect() must already hold it: on a free area of
    // 1920x1040 at the origin, centre (959,519) minus (619,393) puts the form at (340,126).
    resize(1240, 788);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    Show();
}

void TFormCloudProfileSetup::CloudNoticeHandler(const std::string& name, const std::string& value)
{
    // done_ stays set, so a page that reports several changes calls it once per notice.
    if (name == "datachanged" && value == "cloudprofile" && done_)
        done_(this);
}
