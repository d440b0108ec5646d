// The ladder's window for its help pages (user guide, disclaimer, risk notice, notes and the two
// strategy explanations): one window a module, made on first use and freed when closed, shown
// without blocking and centred on the monitor of the window that asked. BookKeep has a window
// of the same name for its own pages; this one lives in namespace helppages.
#pragma once

#include "platform/ui/form.h"

#include <string>

class QLabel;
class QPushButton;
class QTextBrowser;
class QWidget;

namespace plat {
class TWebView;
} // namespace plat

namespace helppages {

// Where the pages come from, and the maker's name, home page and notice text under the page.
struct TBrowserSettings {
    std::string HelpSite = "https://help.vexal.example";
    std::string CompanyId = "VEXAL";
    std::string CompanyName = "凡泰資訊";
    std::string HomePage = "https://www.vexal.example";
    std::string Notice = "本網頁內容由凡泰資訊提供，僅供參考。";
    // The pages shipped with the application, under its root: a page found there
    // ("<page name>.html") is shown in place of the site's, also where no web engine runs.
    // Empty: always the site's.
    std::string LocalPages = "Help/LadderPro/";
};
const TBrowserSettings& BrowserSettings();
void SetBrowserSettings(const TBrowserSettings& settings);

// The caption and the address of a page number; any number but 0 to 5 is the home page.
std::string PageCaption(int page);
std::string PageAddress(int page);
// The shipped file of a page number, or empty when the application has none for it.
std::string LocalPageFile(int page);

class TFormBrowser : public TForm {
public:
    explicit TFormBrowser(TComponent* owner);
    ~TFormBrowser() override;

    plat::TWebView* PageView = nullptr;
    // A shipped page where the web view cannot draw pages (hidden otherwise).
    QTextBrowser* PageText = nullptr;
    QWidget* PanelBottom = nullptr;
    QLabel* LabelCompany = nullptr;
    QPushButton* ButtonClose = nullptr;

    // Caption and address of the page, centred on the owner's monitor, shown without blocking.
    void ShowPage(QWidget* owner, int page);
};

// The module's window, null until the first page and after it is closed.
extern TFormBrowser* FormBrowser;
// Makes the window when there is none (owned by the application) and shows the page in it.
TFormBrowser* ShowHelpPage(QWidget* owner, int page);

} // namespace helppages
