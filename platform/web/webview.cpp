#include "platform/web/webview.h"

#include "platform/ui/desktopstate.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QPushButton>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

#include <algorithm>
#include <cstdlib>
#include <unistd.h>

namespace plat {

namespace {

TWebView::Engine gDefaultEngine = TWebView::Engine::Auto;

bool SandboxSwitchedOff()
{
    // The engine reads the switch as set or not, whatever its value.
    if (std::getenv("QTWEBENGINE_DISABLE_SANDBOX"))
        return true;
    const char* flags = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS");
    return flags && std::string(flags).find("--no-sandbox") != std::string::npos;
}

// The application's own link schemes: the app-command links of its service pages, which no
// engine loads and which reach the views' navigation handlers.
const char* const kAppSchemes[] = {"drovak.appcmd", "palvenor.appcmd"};

// Registered as this library loads. The engine takes schemes only before its first class is
// made, and the first view of the process may be any module's: the library's load comes before
// every one of them, and the host never includes the engine.
[[maybe_unused]] const bool gAppSchemesRegistered = [] {
    for (const char* name : kAppSchemes) {
        QWebEngineUrlScheme scheme(name);
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
        QWebEngineUrlScheme::registerScheme(scheme);
    }
    return true;
}();

// The application's link schemes load nothing: a navigation that the view's handler let pass
// ends here as refused.
class AppSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override { job->fail(QWebEngineUrlRequestJob::RequestDenied); }
};

void InstallAppSchemeHandlers(QWebEngineProfile* profile)
{
    static AppSchemeHandler* handler = nullptr;
    if (handler)
        return;
    handler = new AppSchemeHandler(profile);
    for (const char* name : kAppSchemes)
        profile->installUrlSchemeHandler(name, handler);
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

// The world the view's own script runs in: the document's DOM is shared with the page, its
// script globals are not, and only this world is given the view's channel.
constexpr QWebEngineScript::ScriptWorldId kViewWorld = QWebEngineScript::ApplicationWorld;

// Qt's client of the channel, which the view's script builds on.
QString ChannelClientScript()
{
    static const QString source = [] {
        QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }();
    return source;
}

// The script every document of a view gets before its own scripts run, in the view's world. It
// reports over the view's channel (which the page's scripts cannot reach): clicks on links of
// schemes the engine does not load, with the address as the page wrote it, and the document
// events the view asked for. What happens before the channel is up waits for it, in order.
const char* const kPageScript = R"js(
(function () {
  const state = { menu: false, suppress: false, mouse: false };
  const waiting = [];
  let view = null;
  const send = function (o) {
    const text = JSON.stringify(o);
    if (view) view.report(text); else waiting.push(text);
  };
  const connect = function () {
    if (typeof qt === 'undefined' || !qt.webChannelTransport) return false;
    new QWebChannel(qt.webChannelTransport, function (channel) {
      view = channel.objects.view;
      while (waiting.length) view.report(waiting.shift());
    });
    return true;
  };
  if (!connect())
    document.addEventListener('DOMContentLoaded', connect, { once: true });
  // The view sets its event switches here; a global of this world, not of the page's.
  window.vantoroWatch = function (menu, suppress, mouse) {
    state.menu = menu; state.suppress = suppress; state.mouse = mouse;
  };
  const describe = function (e) {
    const src = e.target;
    return { t: 'event', type: e.type, cx: e.clientX | 0, cy: e.clientY | 0, sx: e.screenX | 0,
             sy: e.screenY | 0, button: e.button | 0,
             tag: src && src.tagName ? String(src.tagName).toUpperCase() : '' };
  };
  document.addEventListener('click', function (e) {
    let a = e.target;
    while (a && !(a.tagName && a.tagName.toUpperCase() === 'A' && a.hasAttribute('href')))
      a = a.parentNode;
    if (!a) return;
    const href = a.getAttribute('href') || '';
    // Only links of a scheme the engine does not load itself; relative addresses stay links.
    const m = /^([A-Za-z][A-Za-z0-9+.\-]*):/.exec(href);
    if (!m || /^(https?|about|javascript|mailto|file|data|blob|ftp)$/i.test(m[1])) return;
    e.preventDefault();
    send({ t: 'link', href: href });
  }, true);
  document.addEventListener('contextmenu', function (e) {
    if (!state.menu) return;
    if (state.suppress && !(e.clientX < 5 && e.clientY < 5)) e.preventDefault();
    send(describe(e));
  }, true);
  ['mousedown', 'mouseup', 'mousemove', 'mouseover', 'mouseout', 'click', 'dblclick'].forEach(function (type) {
    document.addEventListener(type, function (e) { if (state.mouse) send(describe(e)); }, true);
  });
})();
)js";

} // namespace

// The view's end of the channel: the page script's reports.
class PageChannelObject : public QObject {
    Q_OBJECT
public:
    PageChannelObject(TWebView* view, QObject* parent) : QObject(parent), view_(view) {}

    Q_INVOKABLE void report(const QString& json)
    {
        const QJsonObject o = QJsonDocument::fromJson(json.toUtf8()).object();
        if (o.value("t").toString() == "link")
            view_->PageLink(o.value("href").toString());
        else if (o.value("t").toString() == "event")
            view_->PageEvent(json);
    }

private:
    TWebView* view_;
};

// The engine's page: its navigation requests pass the view's handler.
class WebPageHook : public QWebEnginePage {
public:
    WebPageHook(QWebEngineProfile* profile, TWebView* view)
        : QWebEnginePage(profile, view), view_(view)
    {
        auto* channel = new QWebChannel(this);
        channel->registerObject(QStringLiteral("view"), new PageChannelObject(view, channel));
        setWebChannel(channel, kViewWorld);
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        // A sub-frame's document is not the one shown: it is given no origin.
        const std::string origin = isMainFrame ? view_->DocumentOrigin() : std::string();
        return view_->AskBeforeNavigate(url.toString().toStdString(), origin);
    }

    // The page's console says nothing to the view.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override { }

private:
    TWebView* view_;
};

class TWebView::Page {
public:
    HookedView* view = nullptr;
    WebPageHook* page = nullptr;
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
    // The engine's sandbox cannot start as root, and the program never turns it off: only the
    // one who runs it as root can (QTWEBENGINE_DISABLE_SANDBOX, as the tests do).
    if (::geteuid() == 0 && !SandboxSwitchedOff())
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
        page_ = std::make_unique<Page>();
        page_->view = new HookedView(this, &OnContextMenu);
        page_->view->setObjectName("WebPage");
        InstallAppSchemeHandlers(QWebEngineProfile::defaultProfile());
        page_->page = new WebPageHook(QWebEngineProfile::defaultProfile(), this);
        QWebEngineScript script;
        script.setName("vantoro-page-hook");
        script.setSourceCode(ChannelClientScript() + QString::fromUtf8(kPageScript));
        script.setInjectionPoint(QWebEngineScript::DocumentCreation);
        script.setWorldId(kViewWorld);
        script.setRunsOnSubFrames(false);
        page_->page->scripts().insert(script);
        page_->view->setPage(page_->page);
        connect(page_->page, &QWebEnginePage::loadStarted, this, [this] { NewDocument(); });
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
        if (!AskBeforeNavigate(url, DocumentOrigin()))
            return true;
        recorded_.push_back(url);
        NewDocument();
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

bool TWebView::AskBeforeNavigate(const std::string& url, const std::string& origin)
{
    if (!OnBeforeNavigate)
        return true;
    // The handler may ask for the origin of the document that navigates (it can differ from the
    // shown one for a sub-frame): it is held for the call.
    const bool nested = requestPending_;
    const std::string saved = requestOrigin_;
    requestPending_ = true;
    requestOrigin_ = origin;
    bool cancel = false;
    OnBeforeNavigate(url, cancel);
    requestPending_ = nested;
    requestOrigin_ = saved;
    return !cancel;
}

std::string TWebView::DocumentOrigin() const
{
    if (requestPending_)
        return requestOrigin_;
    std::string shown = location_;
    if (engine_ == Engine::Chromium && page_ && page_->page)
        shown = page_->page->url().toString().toStdString();
    const QUrl u(QString::fromStdString(shown));
    const QString scheme = u.scheme().toLower();
    if ((scheme != "http" && scheme != "https") || u.host().isEmpty())
        return {};
    std::string origin = (scheme + "://" + u.host().toLower()).toStdString();
    if (u.port() != -1)
        origin += ":" + std::to_string(u.port());
    return origin;
}

void TWebView::GetInputValue(const std::string& id, std::function<void(const std::string&)> done)
{
    if (!done)
        return;
    if (id.empty()) {
        done({});
        return;
    }
    if (engine_ == Engine::Chromium && page_ && page_->page) {
        const QString quoted = QString::fromUtf8(
            QJsonDocument(QJsonObject{{"id", QString::fromStdString(id)}}).toJson(QJsonDocument::Compact));
        const QString code =
            QStringLiteral("(function(){var e=document.getElementById((%1).id);"
                           "return e&&e.tagName&&e.tagName.toUpperCase()==='INPUT'?String(e.value):'';})()")
                .arg(quoted);
        QPointer<TWebView> self(this);
        page_->page->runJavaScript(code, kViewWorld, [self, done](const QVariant& value) {
            if (self)
                done(value.toString().toStdString());
        });
        return;
    }
    const auto it = recordedInputs_.find(id);
    done(it == recordedInputs_.end() ? std::string() : it->second);
}

void TWebView::RunPageScript(const std::string& code, std::function<void(const std::string&)> done)
{
    if (engine_ != Engine::Chromium || !page_ || !page_->page) {
        if (done)
            done({});
        return;
    }
    QPointer<TWebView> self(this);
    page_->page->runJavaScript(QString::fromStdString(code), QWebEngineScript::MainWorld,
                               [self, done](const QVariant& value) {
                                   if (self && done)
                                       done(value.toString().toStdString());
                               });
}

void TWebView::WatchContextMenu(bool suppress)
{
    watchMenu_ = true;
    suppressMenu_ = suppress;
    SendWatchState();
}

void TWebView::WatchMouseEvents()
{
    watchMouse_ = true;
    SendWatchState();
}

void TWebView::SendWatchState()
{
    if (engine_ != Engine::Chromium || !page_ || !page_->page)
        return;
    auto flag = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
    page_->page->runJavaScript(QStringLiteral("window.vantoroWatch && window.vantoroWatch(%1,%2,%3)")
                                   .arg(flag(watchMenu_), flag(suppressMenu_), flag(watchMouse_)),
                               kViewWorld);
}

void TWebView::NewDocument()
{
    watchMenu_ = suppressMenu_ = watchMouse_ = false;
}

bool TWebView::RecordPageNavigation(const std::string& url)
{
    if (!AskBeforeNavigate(url, DocumentOrigin()))
        return false;
    if (IsLoadableUrl(url)) {
        recorded_.push_back(url);
        NewDocument();
        Reached(url);
        Completed(url, true);
    }
    return true;
}

void TWebView::SetRecordedInputValue(const std::string& id, const std::string& value)
{
    recordedInputs_[id] = value;
}

bool TWebView::RecordDomEvent(DomEvent event)
{
    const bool mouse = event.Type != "contextmenu";
    if ((mouse && !watchMouse_) || (!mouse && !watchMenu_))
        return true;
    if (OnDomEvent)
        OnDomEvent(event);
    return event.ReturnValue;
}

void TWebView::PageEvent(const QString& json)
{
    const QJsonObject o = QJsonDocument::fromJson(json.toUtf8()).object();
    DomEvent event;
    event.Type = o.value("type").toString().toStdString();
    event.ClientX = o.value("cx").toInt();
    event.ClientY = o.value("cy").toInt();
    event.ScreenX = o.value("sx").toInt();
    event.ScreenY = o.value("sy").toInt();
    event.Button = o.value("button").toInt();
    event.TagName = o.value("tag").toString().toStdString();
    // The script has already kept or suppressed the browser's own menu by the watch state.
    if (OnDomEvent)
        OnDomEvent(event);
}

void TWebView::PageLink(const QString& href)
{
    const std::string url = href.toStdString();
    if (AskBeforeNavigate(url, DocumentOrigin()) && IsLoadableUrl(url))
        Navigate(url);
}

} // namespace plat

#include "webview.moc"
