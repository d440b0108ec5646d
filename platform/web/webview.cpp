/*
 * Puts one interface over three back ends, chosen once in the constructor and branched on through
 * engine_ from then on. A request first passes its address check; then the engine page loads it,
 * the recorder stores it, or the fallback shows it as text. The last two report location and
 * completion before the call returns. Handlers can veto a navigation through AskBeforeNavigate,
 * which also holds the asking document's origin while they run. The watch flags belong to the
 * shown document: they are kept here and sent whole to the page's script.
 */
#include "platform/web/webview.h"

#include "platform/core/debugoutput.h"
#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/ui/desktopstate.h"
#include "platform/web/enginepage.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdlib>
#include <unistd.h>

namespace plat {

namespace {

// Read as each view is constructed, so a change leaves existing views on the engine they have.
TWebView::Engine gDefaultEngine = TWebView::Engine::Auto;

bool SandboxSwitchedOff()
{
    // The engine reads the switch as set or not, whatever its value.
    if (std::getenv("QTWEBENGINE_DISABLE_SANDBOX"))
        return true;
    const char* flags = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS");
    // The variable can hold several switches, hence a search and not a comparison; the null test
    // covers an unset variable.
    return flags && std::string(flags).find("--no-sandbox") != std::string::npos;
}

} // namespace

bool TWebView::SwitchSandboxOffForRoot()
{
    // Chromium's sandbox refuses to start as root. The engine's documented switch turns it off
    // for this process and its helpers, and only for a root run: an ordinary user keeps it.
    if (::geteuid() != 0 || SandboxSwitchedOff())
        return false;
    ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    // True only for the call that set the variable: a second call finds it set and returns false.
    return true;
}

bool TWebView::IsLoadableUrl(const std::string& url)
{
    // Compared exactly, because about:blank has no host and would fail the test below.
    if (url == "about:blank")
        return true;
    const QUrl u(QString::fromStdString(url), QUrl::StrictMode);
    const QString scheme = u.scheme().toLower();
    return u.isValid() && (scheme == "http" || scheme == "https") && !u.host().isEmpty();
}

bool TWebView::EngineAvailable()
{
    // Setting the variable to any value, even an empty one, disables the engine.
    if (!Page::Built() || std::getenv("VANTORO_NO_WEB_ENGINE"))
        return false;
    const QString platform = QGuiApplication::platformName();
    if (platform == "offscreen" || platform == "minimal")
        return false;
    // As root the engine starts with its sandbox off (see SwitchSandboxOffForRoot).
    return Page::HelperPresent();
}

bool TWebView::EngineBuilt()
{
    return Page::Built();
}

void TWebView::SetDefaultEngine(Engine engine)
{
    gDefaultEngine = engine;
}

// Auto is resolved in two steps: first to the default for new views, then, if that is Auto too, by
// what can start here. An engine named by the caller skips both. Afterwards engine_ is never Auto,
// and it is Chromium exactly when page_ is set, which is why the Chromium branches use page_
// without a test.
TWebView::TWebView(QWidget* parent, Engine engine) : QWidget(parent)
{
    if (engine == Engine::Auto)
        engine = gDefaultEngine;
    if (engine == Engine::Auto)
        engine = EngineAvailable() ? Engine::Chromium : Engine::Fallback;
    engine_ = engine;
    localRoot_ = AppRoot();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (engine_ == Engine::Chromium) {
        page_ = Page::Make(this);
        if (page_)
            layout->addWidget(page_->Widget());
        else
            engine_ = Engine::Fallback; // a build without the engine
    }
    // A separate test, not an else, so that a view whose page could not be made also gets the
    // fallback widgets.
    if (engine_ == Engine::Fallback)
        BuildFallback();
}

// Defined here because unique_ptr needs the complete Page type to delete it, and the header only
// declares that class.
TWebView::~TWebView() = default;

void TWebView::BuildFallback()
{
    // Relies on the constructor having installed a QVBoxLayout already.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    // Says plainly that no page shows here, and why, above the address the browser can open.
    auto* notice = new QLabel(QString::fromUtf8(Page::Built() ? "網頁無法在此顯示（網頁元件無法啟動）。"
                                                              : "網頁無法在此顯示（此版本未含網頁元件）。"),
                              this);
    notice->setObjectName("WebUnavailable");
    notice->setWordWrap(true);
    notice->setAlignment(Qt::AlignCenter);
    address_ = new QLabel(this);
    address_->setObjectName("WebAddress");
    address_->setWordWrap(true);
    address_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    address_->setAlignment(Qt::AlignCenter);
    open_ = new QPushButton(QString::fromUtf8("以瀏覽器開啟"), this);
    open_->setObjectName("WebOpenInBrowser");
    open_->setEnabled(false);
    layout->addStretch(1);
    layout->addWidget(notice);
    layout->addWidget(address_);
    layout->addWidget(open_, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    // location_ is read at the click, so the button opens the latest address and needs no
    // reconnecting.
    connect(open_, &QPushButton::clicked, this, [this] { OpenUrl(location_); });
}

bool TWebView::Navigate(const std::string& url)
{
    if (!IsLoadableUrl(url))
        return false;
    location_ = url;
    switch (engine_) {
    case Engine::Chromium:
        page_->Load(QUrl(QString::fromStdString(url)));
        return true;
    case Engine::Recording:
        // A cancelled navigation still returns true: the result says whether the address was
        // acceptable, not whether the page changed.
        if (!AskBeforeNavigate(url, DocumentOrigin()))
            return true;
        recorded_.push_back(url);
        // Cleared before the handlers run, so that a watch they ask for on the new document is
        // kept.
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
    // A refusal returns false but still changes what the view shows; location_ keeps its former
    // value.
    if (!LocalFileAllowed(url)) {
        ShowRefusedPage(file.absoluteFilePath().toStdString());
        return false;
    }
    refusal_.clear();
    location_ = url.toString().toStdString();
    switch (engine_) {
    case Engine::Chromium:
        page_->Load(url);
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

void TWebView::SetLocalRoot(const std::string& folder)
{
    localRoot_ = folder;
}

// Judges file addresses only: an https address gives true here, so this is no replacement for
// IsLoadableUrl. With an empty local root every file address is refused.
bool TWebView::LocalFileAllowed(const QUrl& url) const
{
    if (!url.isLocalFile() && url.scheme().compare(QStringLiteral("file"), Qt::CaseInsensitive) != 0)
        return true;
    // A file address with a host names another machine's file: never one of the application's.
    if (!url.host().isEmpty() && url.host() != QStringLiteral("localhost"))
        return false;
    const std::string path = url.toLocalFile().toStdString();
    return !localRoot_.empty() && !path.empty() && IsInsideFolder(localRoot_, path);
}

void TWebView::ShowRefusedPage(const std::string& path)
{
    refusal_ = "網頁 " + path + " 不在應用程式資料夾 " + localRoot_ + " 之內，為安全起見不顯示。";
    switch (engine_) {
    case Engine::Chromium: {
        // Shown after the engine's call that refused the page has returned (it may be inside it).
        const QString html = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head>"
                                            "<body style=\"font-family:sans-serif;margin:2em\"><p id=\"refused\">%1</p>"
                                            "</body></html>")
                                 .arg(QString::fromStdString(refusal_).toHtmlEscaped());
        // The text is captured by value, and with this as the context object the queued call is
        // dropped if the view is destroyed first.
        QMetaObject::invokeMethod(
            this, [this, html] { page_->ShowHtml(html); }, Qt::QueuedConnection);
        break;
    }
    case Engine::Recording:
        // The prefix tells a refusal from a loaded address in the same list.
        recorded_.push_back("refused:" + path);
        break;
    default:
        address_->setText(QString::fromStdString(refusal_));
        open_->setEnabled(false);
        break;
    }
}

void TWebView::Reached(const std::string& url)
{
    // Stored before the handler is called, so LocationURL already gives the new address inside it.
    location_ = url;
    if (OnLocationChange)
        OnLocationChange(url);
}

void TWebView::Completed(const std::string& url, bool ok)
{
    if (DebugOutputEnabled()) {
        // Without its query: a page's parameters may carry account fields.
        const QUrl u(QString::fromStdString(url));
        ::OutputDebugString(("[TWebView] page " +
                             u.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment).toString().toStdString() +
                             (ok ? " loaded" : " failed"))
                                .c_str());
    }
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
    // A handler may itself start a navigation and so re-enter this method. The outer request's
    // origin is put back afterwards, and the pending flag drops only when the outermost call ends.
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
    // Returned even when empty: a request without an origin must not be given the shown
    // document's.
    if (requestPending_)
        return requestOrigin_;
    std::string shown = location_;
    // The engine's own address is preferred, since location_ may hold one that was only asked for.
    if (page_)
        shown = page_->Url().toString().toStdString();
    const QUrl u(QString::fromStdString(shown));
    const QString scheme = u.scheme().toLower();
    if ((scheme != "http" && scheme != "https") || u.host().isEmpty())
        return {};
    std::string origin = (scheme + "://" + u.host().toLower()).toStdString();
    if (u.port() != -1)
        origin += ":" + std::to_string(u.port());
    return origin;
}

// Without an engine page, or with an empty id, done runs before this returns; otherwise it runs
// when the script's result arrives. Callers must cope with both.
void TWebView::GetInputValue(const std::string& id, std::function<void(const std::string&)> done)
{
    if (!done)
        return;
    if (id.empty()) {
        done({});
        return;
    }
    if (page_) {
        // The id travels as a JSON object, so quotes and backslashes in it are escaped: a"b
        // becomes {"id":"a\"b"} and cannot end the script's literal early.
        const QString quoted = QString::fromUtf8(
            QJsonDocument(QJsonObject{{"id", QString::fromStdString(id)}}).toJson(QJsonDocument::Compact));
        const QString code =
            QStringLiteral("(function(){var e=document.getElementById((%1).id);"
                           "return e&&e.tagName&&e.tagName.toUpperCase()==='INPUT'?String(e.value):'';})()")
                .arg(quoted);
        // The result may arrive after the view is gone; done is then not called at all.
        QPointer<TWebView> self(this);
        page_->Run(code, true, [self, done](const QVariant& value) {
            if (self)
                done(value.toString().toStdString());
        });
        return;
    }
    // Uses find because operator[] would add an empty entry for each unknown id.
    const auto it = recordedInputs_.find(id);
    done(it == recordedInputs_.end() ? std::string() : it->second);
}

void TWebView::RunPageScript(const std::string& code, std::function<void(const std::string&)> done)
{
    if (!page_) {
        if (done)
            done({});
        return;
    }
    QPointer<TWebView> self(this);
    // The code is passed on as given, without quoting, so callers must escape any values they
    // build into it.
    page_->Run(QString::fromStdString(code), false, [self, done](const QVariant& value) {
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

// Sends all three flags each time, so asking for mouse events does not undo an earlier menu watch:
// the call may read vantoroWatch(true,false,true). The guard in the script makes it do nothing in
// a document that lacks the function.
void TWebView::SendWatchState()
{
    if (!page_)
        return;
    auto flag = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
    page_->Run(QStringLiteral("window.vantoroWatch && window.vantoroWatch(%1,%2,%3)")
                   .arg(flag(watchMenu_), flag(suppressMenu_), flag(watchMouse_)),
               true, {});
}

void TWebView::NewDocument()
{
    watchMenu_ = suppressMenu_ = watchMouse_ = false;
}

// True means that no handler cancelled. An app-command address such as "drovak.appcmd:x" returns
// true too, yet is neither recorded nor reported as reached.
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
    // Every type other than "contextmenu" counts as a mouse event. An event nobody watches returns
    // true, as if the browser's own action went ahead.
    const bool mouse = event.Type != "contextmenu";
    if ((mouse && !watchMouse_) || (!mouse && !watchMenu_))
        return true;
    if (OnDomEvent)
        OnDomEvent(event);
    return event.ReturnValue;
}

// Unreadable JSON gives an empty object, and a missing field becomes empty text or 0, as does a
// coordinate that is not a whole number. ReturnValue is not read back here.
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
    // The handler is asked before the address is checked, so that app-command links reach it;
    // those then stop here, as they are not loadable.
    if (AskBeforeNavigate(url, DocumentOrigin()) && IsLoadableUrl(url))
        Navigate(url);
}

} // namespace plat
