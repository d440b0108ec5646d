#include "platform/web/webview.h"

#include "platform/ui/desktopstate.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

#include <cstdlib>
#include <unistd.h>

namespace plat {

namespace {

TWebView::Engine gDefaultEngine = TWebView::Engine::Auto;

// The engine's own sandbox refuses to run as root (CI runs there): it then runs without it.
void PrepareEngineEnvironment()
{
    static const bool once = [] {
        if (::geteuid() == 0 && !std::getenv("QTWEBENGINE_DISABLE_SANDBOX"))
            ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
        return true;
    }();
    (void)once;
}

// The engine's view with the context-menu hook in front of its own menu.
class HookedView : public QWebEngineView {
public:
    HookedView(QWidget* parent, std::function<bool(const QPoint&)>* hook) : QWebEngineView(parent), hook_(hook) {}

protected:
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        if (*hook_ && (*hook_)(event->pos())) {
            event->accept();
            return;
        }
        QWebEngineView::contextMenuEvent(event);
    }

private:
    std::function<bool(const QPoint&)>* hook_;
};

} // namespace

class TWebView::Page {
public:
    HookedView* view = nullptr;
};

bool TWebView::IsLoadableUrl(const std::string& url)
{
    if (url == "about:blank")
        return true;
    const QUrl u(QString::fromStdString(url), QUrl::StrictMode);
    const QString scheme = u.scheme().toLower();
    return u.isValid() && (scheme == "http" || scheme == "https") && !u.host().isEmpty();
}

bool TWebView::EngineAvailable()
{
    if (std::getenv("VANTORO_NO_WEB_ENGINE"))
        return false;
    const QString platform = QGuiApplication::platformName();
    if (platform == "offscreen" || platform == "minimal")
        return false;
    const QString helper = QDir(QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath)).filePath("QtWebEngineProcess");
    return QFileInfo(helper).isExecutable() || std::getenv("QTWEBENGINEPROCESS_PATH");
}

void TWebView::SetDefaultEngine(Engine engine)
{
    gDefaultEngine = engine;
}

TWebView::TWebView(QWidget* parent, Engine engine) : QWidget(parent)
{
    if (engine == Engine::Auto)
        engine = gDefaultEngine;
    if (engine == Engine::Auto)
        engine = EngineAvailable() ? Engine::Chromium : Engine::Fallback;
    engine_ = engine;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (engine_ == Engine::Chromium) {
        PrepareEngineEnvironment();
        page_ = std::make_unique<Page>();
        page_->view = new HookedView(this, &OnContextMenu);
        page_->view->setObjectName("WebPage");
        layout->addWidget(page_->view);
        connect(page_->view, &QWebEngineView::urlChanged, this,
                [this](const QUrl& url) { Reached(url.toString().toStdString()); });
        connect(page_->view, &QWebEngineView::loadFinished, this,
                [this](bool ok) { Completed(page_->view->url().toString().toStdString(), ok); });
    } else if (engine_ == Engine::Fallback) {
        BuildFallback();
    }
}

TWebView::~TWebView() = default;

void TWebView::BuildFallback()
{
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    address_ = new QLabel(this);
    address_->setObjectName("WebAddress");
    address_->setWordWrap(true);
    address_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    address_->setAlignment(Qt::AlignCenter);
    open_ = new QPushButton(QString::fromUtf8("以瀏覽器開啟"), this);
    open_->setObjectName("WebOpenInBrowser");
    open_->setEnabled(false);
    layout->addStretch(1);
    layout->addWidget(address_);
    layout->addWidget(open_, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    connect(open_, &QPushButton::clicked, this, [this] { OpenUrl(location_); });
}

bool TWebView::Navigate(const std::string& url)
{
    if (!IsLoadableUrl(url))
        return false;
    location_ = url;
    switch (engine_) {
    case Engine::Chromium:
        page_->view->setUrl(QUrl(QString::fromStdString(url)));
        return true;
    case Engine::Recording:
        recorded_.push_back(url);
        Reached(url);
        Completed(url, true);
        return true;
    default:
        address_->setText(url == "about:blank" ? QString() : QString::fromStdString(url));
        open_->setEnabled(url != "about:blank");
        Reached(url);
        Completed(url, true);
        return true;
    }
}

bool TWebView::NavigateLocal(const std::string& path)
{
    const QFileInfo file(QString::fromStdString(path));
    if (path.empty() || !file.isFile())
        return false;
    const QUrl url = QUrl::fromLocalFile(file.absoluteFilePath());
    location_ = url.toString().toStdString();
    switch (engine_) {
    case Engine::Chromium:
        page_->view->setUrl(url);
        return true;
    case Engine::Recording:
        recorded_.push_back(location_);
        Reached(location_);
        Completed(location_, true);
        return true;
    default:
        // The desktop's browser opens web addresses only: the page's path is shown.
        address_->setText(file.absoluteFilePath());
        open_->setEnabled(false);
        Reached(location_);
        Completed(location_, true);
        return true;
    }
}

void TWebView::Reached(const std::string& url)
{
    location_ = url;
    if (OnLocationChange)
        OnLocationChange(url);
}

void TWebView::Completed(const std::string& url, bool ok)
{
    if (OnDocumentComplete)
        OnDocumentComplete(url, ok);
}

} // namespace plat
