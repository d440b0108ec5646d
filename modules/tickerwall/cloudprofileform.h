// TFormCloudProfileSetup: the cloud profile page ("雲端自選設定"), where the user edits the
// symbol groups kept on the cloud service. When the page reports a change
// ("drovak.appcmd:run=notice&datachanged=cloudprofile") the caller's done handler runs; the form
// closes as soon as it loses focus.
#pragma once

#include "platform/ui/form.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TWebBrowserHook;
namespace plat {
class TWebView;
}

class TFormCloudProfileSetup : public TForm {
public:
    using TDoneHandler = std::function<void(TFormCloudProfileSetup* form)>;

    // cloudHost: "https://host[:port]", the only origin whose page may send commands.
    TFormCloudProfileSetup(TComponent* owner, const std::string& cloudHost);
    ~TFormCloudProfileSetup() override;

    plat::TWebView* CppPageView1 = nullptr;
    std::unique_ptr<TWebBrowserHook> Hook;

    void FormCreate();
    void FormDestroy();
    void FormDeactivate();
    // Loads the page for the logged-in quote account (about:blank off line) and shows the form.
    void ShowCloudProfile(TDoneHandler done);
    void CloudNoticeHandler(const std::string& name, const std::string& value);

    // The page's address for these texts (no check of the texts).
    static std::string CloudAddress(const std::string& host, const std::string& company, const std::string& user,
                                    const std::string& software, const std::string& version);
    // The version text: the fifth application property, "1.0.0.1" without one.
    static std::string VersionText();

private:
    TDoneHandler done_;
    std::string cloudHost_;
};
