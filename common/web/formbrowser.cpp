/*
 * Shows numbered help pages in a single reusable window. ShowHelpPage makes the window when there
 * is none, and ShowPage then picks a shipped file if one exists, else the address on the site.
 * Captions, addresses and file names all come from one page table plus the current settings, so a
 * settings change counts from the next page shown. Closing frees the window and clears the global
 * pointer.
 */
#include "common/web/formbrowser.h"

#include "platform/core/folders.h"
#include "platform/ui/application.h"
#include "platform/ui/screen.h"
#include "platform/web/webview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QFileInfo>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace helppages {

TFormBrowser* FormBrowser = nullptr;

namespace {

TBrowserSettings gSettings;

struct Page {
    const char* caption;
    const char* help; // the help document's page, or null
    const char* announcement; // the announcement's path, or null
};

// The row's position is the page number, so the order must stay. Each row sets exactly one of help
// and announcement; the functions below use one when the other is null.
constexpr Page kPages[] = {
    {"使用說明", "datasheet", nullptr},
    {"免責聲明", "disclaimer", nullptr},
    {"風險預告", "risk", nullptr},
    {"特別註記", "memo", nullptr},
    {"期貨搶價策略說明", nullptr, "/ap/announce/ann_2019100202"},
    {"證券搶價策略說明", nullptr, "/ap/announce/ann_2019100201"},
};

// Null for a number outside the table, which callers treat as the home page.
const Page* PageOf(int page)
{
    return page >= 0 && page < static_cast<int>(std::size(kPages)) ? &kPages[page] : nullptr;
}

} // namespace

const TBrowserSettings& BrowserSettings()
{
    return gSettings;
}

void SetBrowserSettings(const TBrowserSettings& settings)
{
    gSettings = settings;
}

std::string PageCaption(int page)
{
    const Page* p = PageOf(page);
    return p ? p->caption : gSettings.CompanyName;
}

std::string PageAddress(int page)
{
    const Page* p = PageOf(page);
    if (!p)
        return gSettings.HomePage;
    // The table's paths begin with "/", so HelpSite is joined to them without a separator.
    if (p->announcement)
        return gSettings.HelpSite + p->announcement;
    // The company id goes into the query as it is typed in the settings: encoded, so that a
    // "&" or "#" in it cannot change the query.
    const std::string id = QUrl::toPercentEncoding(QString::fromStdString(gSettings.CompanyId)).toStdString();
    return gSettings.HelpSite + "/ap/help/document.phtml?str=compid=" + id + ",softn=vexal,page=" + p->help;
}

std::string LocalPageFile(int page)
{
    const Page* p = PageOf(page);
    // The test for an empty folder also has to precede folder.back() below, which needs at least
    // one character.
    if (!p || gSettings.LocalPages.empty())
        return {};
    const std::string name = p->help ? p->help : p->announcement;
    // The file's name is the page's own: the last part of an announcement's path.
    std::string folder = gSettings.LocalPages;
    if (folder.back() != '/')
        folder += '/';
    // "/ap/announce/ann_2019100202" gives "ann_2019100202.html". In "datasheet" no slash is found,
    // and npos + 1 wraps to 0, so the whole name is kept.
    const std::string file = plat::AppRoot() + folder + name.substr(name.find_last_of('/') + 1) + ".html";
    const QFileInfo info(QString::fromStdString(file));
    return info.isFile() ? info.absoluteFilePath().toStdString() : std::string();
}

TFormBrowser::TFormBrowser(TComponent* owner) : TForm(owner)
{
    SetName("FormBrowser");
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(800, 640);
    setMinimumSize(400, 400);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PageView = new plat::TWebView(this);
    PageView->setObjectName("PageView");
    layout->addWidget(PageView, 1);
    PageText = new QTextBrowser(this);
    PageText->setObjectName("PageText");
    // Keeps the text view from following links by itself, so a click does not replace the page.
    PageText->setOpenLinks(false);
    PageText->hide();
    layout->addWidget(PageText, 1);
    PanelBottom = new QWidget(this);
    PanelBottom->setObjectName("PanelBottom");
    auto* bottom = new QHBoxLayout(PanelBottom);
    // The notice is read once, here: new settings change it only in the next window made.
    LabelCompany = new QLabel(QString::fromStdString(gSettings.Notice), PanelBottom);
    LabelCompany->setObjectName("LabelCompany");
    ButtonClose = new QPushButton(QString::fromUtf8("關閉"), PanelBottom);
    ButtonClose->setObjectName("ButtonClose");
    bottom->addWidget(LabelCompany, 1);
    bottom->addWidget(ButtonClose);
    layout->addWidget(PanelBottom);
    QObject::connect(ButtonClose, &QPushButton::clicked, this, [this] { Close(); });
    OnClose = [](TCloseAction& action) { action = caFree; };
    // Closing frees the form, so the global pointer must not outlive it. The comparison leaves the
    // pointer alone when it names another window.
    OnDestroy = [this] {
        if (FormBrowser == this)
            FormBrowser = nullptr;
    };
    PageView->Navigate("about:blank");
}

TFormBrowser::~TFormBrowser()
{
    // The same clearing for a window deleted directly; doing it twice does no harm.
    if (FormBrowser == this)
        FormBrowser = nullptr;
}

void TFormBrowser::ShowPage(QWidget* owner, int page)
{
    SetCaption(PageCaption(page));
    const std::string local = LocalPageFile(page);
    // The web view shows a shipped page when it draws pages; where it cannot, the page's text
    // shows in the plain view rather than a notice that nothing can be shown.
    const bool plain = !local.empty() && PageView->ActiveEngine() == plat::TWebView::Engine::Fallback;
    if (plain)
        PageText->setSource(QUrl::fromLocalFile(QString::fromStdString(local)));
    else if (!local.empty())
        PageView->NavigateLocal(local);
    else
        PageView->Navigate(PageAddress(page));
    // Exactly one of the two views is visible, and it takes the space above the bottom panel.
    PageView->setVisible(!plain);
    PageText->setVisible(plain);
    // Without an owner the first monitor is used. The position is set on each call, so a window
    // the user has moved is centred again. On a monitor 1920 wide starting at 0, the 800 wide
    // window gets left (1920 - 800) / 2 = 560.
    const TRect monitor = (owner ? Screen->MonitorFromWindow(owner) : Screen->Monitors(0)).BoundsRect;
    SetLeft(monitor.Left + (monitor.Width() - Width()) / 2);
    SetTop(monitor.Top + (monitor.Height() - Height()) / 2);
    Show();
}

TFormBrowser* ShowHelpPage(QWidget* owner, int page)
{
    // The pointer is null again after a close, so the next request makes a fresh window.
    if (!FormBrowser)
        FormBrowser = new TFormBrowser(Application);
    FormBrowser->ShowPage(owner, page);
    return FormBrowser;
}

} // namespace helppages
