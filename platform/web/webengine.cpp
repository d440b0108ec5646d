// The web view on the Chromium-based engine: the engine's view and page, the script every
// document of a view gets in a world of its own, and the channel it reports over.
#include "platform/web/enginepage.h"

#include <QContextMenuEvent>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QOpenGLWidget>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

namespace plat {

namespace {

// The application's own link schemes: the app-command links of its service pages, which no
// engine loads and which reach the views' navigation handlers.
const char* const kAppSchemes[] = {"drovak.appcmd", "palvenor.appcmd"};

// Registered as this module loads. The engine takes schemes only before its first class is
// made: the module is loaded by the first view's page, before that page makes anything of the
// engine's, and nothing else in the program includes the engine.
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
    HookedView(QWidget* parent, std::function<bool(const QPoint&)>* hook) : QWebEngineView(parent), hook_(hook) { }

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
    PageChannelObject(TWebView* view, QObject* parent) : QObject(parent), view_(view) { }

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

// Every request of a view's page (sub-resources, frames, a script's XMLHttpRequest and fetch)
// for a file outside the view's local root is blocked: a local page reads only the application's
// own files. Called on the GUI thread; the page and so this filter live no longer than the view.
class LocalRootFilter : public QWebEngineUrlRequestInterceptor {
public:
    LocalRootFilter(TWebView* view, QObject* parent) : QWebEngineUrlRequestInterceptor(parent), view_(view) { }
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        if (!view_->LocalFileAllowed(info.requestUrl()))
            info.block(true);
    }

private:
    TWebView* view_;
};

// The engine's page: its navigation requests pass the view's handler.
class WebPageHook : public QWebEnginePage {
public:
    WebPageHook(QWebEngineProfile* profile, TWebView* view) : QWebEnginePage(profile, view), view_(view)
    {
        auto* channel = new QWebChannel(this);
        channel->registerObject(QStringLiteral("view"), new PageChannelObject(view, channel));
        setWebChannel(channel, kViewWorld);
        setUrlRequestInterceptor(new LocalRootFilter(view, this));
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        if (!view_->LocalFileAllowed(url)) {
            // A refused page says so in place of the page; a refused frame stays empty.
            if (isMainFrame)
                view_->ShowRefusedPage(url.toLocalFile().toStdString());
            return false;
        }
        // A sub-frame's document is not the one shown: it is given no origin.
        const std::string origin = isMainFrame ? view_->DocumentOrigin() : std::string();
        return view_->AskBeforeNavigate(url.toString().toStdString(), origin);
    }

    // The page's console says nothing to the view.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override { }

private:
    TWebView* view_;
};

namespace {

class ChromiumPage : public TWebView::Page {
public:
    HookedView* view = nullptr;
    WebPageHook* page = nullptr;

    QWidget* Widget() override { return view; }
    void Load(const QUrl& url) override { view->setUrl(url); }
    QUrl Url() const override { return page->url(); }
    void ShowHtml(const QString& html) override { page->setHtml(html, QUrl(QStringLiteral("about:blank"))); }
    void Run(const QString& code, bool viewWorld, std::function<void(const QVariant&)> done) override
    {
        const quint32 world = viewWorld ? quint32(kViewWorld) : quint32(QWebEngineScript::MainWorld);
        if (done)
            page->runJavaScript(code, world, std::move(done));
        else
            page->runJavaScript(code, world);
    }
};

} // namespace

std::unique_ptr<TWebView::Page> TWebView::Page::MakeInEngine(TWebView* owner)
{
    // The engine shows its page through GL, and a window that shows GL content composes the
    // whole of itself through GL: Qt makes the window's native window anew the first time such
    // content enters it. Left to the engine, that is when the page's first frame comes, seconds
    // after the view was built, whatever the user is doing by then: the window made anew takes
    // the keyboard focus from the dialog being typed into, closes the menu being chosen from and
    // leaves its dialogs without their owner. A GL widget inside the view that never shows has it
    // happen as the view enters its window instead: at once when that window shows already, and
    // not at all when the window has not shown yet (it is then made for GL from the start).
    auto* composition = new QOpenGLWidget(owner);
    composition->setObjectName("GlComposition");
    composition->setGeometry(0, 0, 0, 0);
    composition->hide();
    auto made = std::make_unique<ChromiumPage>();
    HookedView* view = made->view = new HookedView(owner, &owner->OnContextMenu);
    view->setObjectName("WebPage");
    InstallAppSchemeHandlers(QWebEngineProfile::defaultProfile());
    made->page = new WebPageHook(QWebEngineProfile::defaultProfile(), owner);
    QWebEngineScript script;
    script.setName("vantoro-page-hook");
    script.setSourceCode(ChannelClientScript() + QString::fromUtf8(kPageScript));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(kViewWorld);
    script.setRunsOnSubFrames(false);
    made->page->scripts().insert(script);
    view->setPage(made->page);
    QObject::connect(made->page, &QWebEnginePage::loadStarted, owner, [owner] { owner->NewDocument(); });
    QObject::connect(view, &QWebEngineView::urlChanged, owner,
                     [owner](const QUrl& url) { owner->Reached(url.toString().toStdString()); });
    QObject::connect(view, &QWebEngineView::loadFinished, owner,
                     [owner, view](bool ok) { owner->Completed(view->url().toString().toStdString(), ok); });
    return made;
}

} // namespace plat

// What the web library looks up once it has loaded this module.
extern "C" __attribute__((visibility("default"))) plat::TWebView::Page* vantoro_web_make_page(plat::TWebView* view)
{
    return plat::TWebView::Page::MakeInEngine(view).release();
}

#include "webengine.moc"
