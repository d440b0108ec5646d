// TWebSelectForm: the stock-selection page ("選股"). The page's selection links
// ("palvenor.appcmd:" or "drovak.appcmd:" before a service address) are fetched from the
// selection service instead of being followed; its answer (symbols, period, filter) becomes the
// form's result and the form closes. The board grid form shows it modally and stores the result
// as a selection board.
#pragma once

#include "platform/ui/form.h"

#include <memory>
#include <string>

class TNMHTTP;
namespace plat {
class TWebView;
}

// The web pages' addresses, settings of [WebPages] in System/TickerWall.ini of the application
// root: the stock-selection page (SelectionPage) and the cloud profile host (CloudProfileHost,
// "https://host[:port]"). Both default to verified HTTPS addresses of the service.
namespace webpages {
inline constexpr const char* kDefaultSelectionPage = "https://vmq.drovak.com.tw/VMQ_selection/A00002.phtml";
inline constexpr const char* kDefaultCloudProfileHost = "https://cloudprofile.drovak.com.tw";
std::string SelectionPage(const std::string& appRoot);
std::string CloudProfileHost(const std::string& appRoot);
} // namespace webpages

class TWebSelectForm : public TForm {
public:
    // Navigates to the selection page; the outcome starts at 2 (nothing chosen).
    TWebSelectForm(TComponent* owner, const std::string& selectionPage);
    ~TWebSelectForm() override;

    plat::TWebView* CppPageView = nullptr;
    std::unique_ptr<TNMHTTP> IdHTTP1;

    // 2 nothing chosen, 1 a selection arrived.
    int Outcome = 2;
    int Period = 10;
    std::string Symbols;
    std::string FilterCaption;
    std::string Filter;

    void FormCreate() { }
    void FormClose() { }
    void FormDestroy() { }
    void FormShortCut(WORD key, bool& handled);
    void CppPageViewBeforeNavigate2(const std::string& url, bool& cancel);

    const std::string& SelectionPage() const { return selectionPage_; }
    // The address of the last fetch started (empty before any).
    const std::string& LastFetch() const { return lastFetch_; }

private:
    void Fetched(bool ok);
    void Finish();

    std::string selectionPage_;
    std::string lastFetch_;
};
