// A web page inside a window. The page is drawn by the Chromium-based engine when it can start
// here; otherwise the view falls back to the page's address with an "open in browser" button
// that hands the address to the desktop's browser. Tests choose a recording back end, which
// loads nothing and remembers every address asked for.
//
// Only http and https addresses and about:blank are loaded: an address from a setting never
// opens a local file or runs a script URL.
#pragma once

#include "platform/core/export.h"

#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QUrl;
class QPushButton;

namespace plat {

class PLAT_API TWebView : public QWidget {
public:
    enum class Engine { Auto, Chromium, Recording, Fallback };

    explicit TWebView(QWidget* parent = nullptr, Engine engine = Engine::Auto);
    ~TWebView() override;

    // Loads the address; false (and nothing loaded) for an address that is not http(s) or
    // about:blank.
    bool Navigate(const std::string& url);
    // Loads a page file of the application's own; false for a path that is not an existing file,
    // and for one outside the local root, which the view then says it refused.
    bool NavigateLocal(const std::string& path);
    // The folder local pages and everything they load must lie in (the application root unless
    // set): a file address outside it is refused, whether a page navigates to it, embeds it or
    // asks for it from a script.
    void SetLocalRoot(const std::string& folder);
    const std::string& LocalRoot() const { return localRoot_; }
    // Whether a file address lies inside the local root (an address of another scheme: true).
    bool LocalFileAllowed(const QUrl& url) const;
    // Shows, in place of a page, that the local page at path was refused and why.
    void ShowRefusedPage(const std::string& path);
    // The last refusal shown (empty while none).
    const std::string& RefusalShown() const { return refusal_; }
    // The address shown now (the last one asked for until the engine reports where it went).
    std::string LocationURL() const { return location_; }
    Engine ActiveEngine() const { return engine_; }

    // The address the page went to (links, redirects and Navigate alike).
    std::function<void(const std::string& url)> OnLocationChange;
    // The page and everything in it has loaded (ok false when loading failed).
    std::function<void(const std::string& url, bool ok)> OnDocumentComplete;
    // A context menu is asked for at a point of the view; true when the handler took it, so
    // the engine shows none of its own.
    std::function<bool(const QPoint& at)> OnContextMenu;

    // Every address the recording back end was asked for, in order.
    const std::vector<std::string>& Recorded() const { return recorded_; }
    // Whether the Chromium engine can start in this process (the build carries it, its helper
    // program is present and the display is a real one).
    static bool EngineAvailable();
    // Run as root, switches the engine's sandbox off for this process before the engine starts
    // (it cannot start as root otherwise); true when it did. Nothing for any other user.
    static bool SwitchSandboxOffForRoot();
    // Whether this build carries the engine (the WITH_WEBENGINE option).
    static bool EngineBuilt();
    // The engine new views get with Engine::Auto (tests set Recording); Auto restores the choice.
    static void SetDefaultEngine(Engine engine);

    static bool IsLoadableUrl(const std::string& url);

    // ---- pages that talk back: navigations, input values and document events ----
    // Every navigation the page starts (a link, a script, a form) and every Navigate passes
    // here first, with the address as the page wrote it when a link was clicked; setting cancel
    // stops it. App-command links (an address of a scheme the engine does not load) arrive here
    // and nowhere else; a script's navigation to the application's own schemes
    // ("drovak.appcmd:", "palvenor.appcmd:", registered with the engine as the library loads)
    // arrives here too.
    std::function<void(const std::string& url, bool& cancel)> OnBeforeNavigate;
    // The origin ("scheme://host[:port]") of the document whose navigation is being asked
    // for, or of the document shown; empty for a sub-frame's request, about:blank and no page.
    std::string DocumentOrigin() const;
    // The value of the input element with that id, answered through done on the GUI thread
    // (empty for an empty id, no document, no such element or an element that is no input).
    void GetInputValue(const std::string& id, std::function<void(const std::string& value)> done);
    // One event of the document, as the page's script saw it.
    struct DomEvent {
        std::string Type; // "contextmenu", "mousedown", ...
        int ClientX = 0, ClientY = 0, ScreenX = 0, ScreenY = 0, Button = 0;
        std::string TagName; // the source element's tag name in capitals ("BODY")
        bool ReturnValue = true; // a handler sets false to suppress the browser's own action
    };
    std::function<void(DomEvent& event)> OnDomEvent;
    // Which events the shown document delivers; a new document delivers none until asked again.
    // With suppress the document's context menu is replaced (not shown) except within 5 pixels of
    // its top-left corner, where the browser's own menu stays.
    void WatchContextMenu(bool suppress);
    void WatchMouseEvents();
    // The recording back end's page: a link the page follows, an input's value, an event.
    // RecordPageNavigation returns whether the navigation went ahead.
    bool RecordPageNavigation(const std::string& url);
    void SetRecordedInputValue(const std::string& id, const std::string& value);
    bool RecordDomEvent(DomEvent event);
    // Runs a script in the shown document (the engine only); done gets its result as text
    // (empty without the engine). For the application's own pages and their tests.
    void RunPageScript(const std::string& code, std::function<void(const std::string& result)> done = {});
    bool ContextMenuWatched() const { return watchMenu_; }
    bool MouseEventsWatched() const { return watchMouse_; }
    // The view's own page script calls these over the view's channel (not for other callers).
    void PageEvent(const QString& json);
    void PageLink(const QString& href);

    // The engine's side of the view (the web library's own).
    class Page;

private:
    void Reached(const std::string& url);
    void Completed(const std::string& url, bool ok);
    void BuildFallback();

    Engine engine_ = Engine::Fallback;
    std::string location_;
    std::string localRoot_;
    std::string refusal_;
    std::vector<std::string> recorded_;
    std::unique_ptr<Page> page_;
    QLabel* address_ = nullptr;
    QPushButton* open_ = nullptr;
    bool watchMenu_ = false, suppressMenu_ = false, watchMouse_ = false;
    std::string requestOrigin_;
    bool requestPending_ = false;
    std::map<std::string, std::string> recordedInputs_;
    bool AskBeforeNavigate(const std::string& url, const std::string& origin);
    void NewDocument();
    void SendWatchState();
    friend class WebPageHook;
};

} // namespace plat
