/*
 * Lets a web page drive the host through navigations to a command scheme, and passes the page's
 * DOM events to host handlers. TWebBrowserHook takes over the view's OnBeforeNavigate and
 * OnDomEvent. BeforeNavigate cancels a command URL, compares the document's origin with the list
 * of service origins and hands accepted commands to RunCommand, which updates state or calls a
 * handler. DOM events go to one of two TWebEvent sinks, which ask the view to watch for them on
 * Attach. Commands that need an input's value finish later, in a callback.
 */
#include "modules/tickerwall/boardwebpage.h"

#include "modules/tickerwall/appcommand.h"

#include "platform/core/debugoutput.h"

#include <charconv>

namespace {

// Empty parts are kept, so positions hold: "a||b" gives three parts and "a|" gives two. Empty text
// gives no parts at all.
std::vector<std::string> SplitBars(const std::string& text)
{
    std::vector<std::string> parts;
    if (text.empty())
        return parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('|', start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return parts;
}

int NumberOr(const std::string& text, int fallback)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number that fits an int. "12x", "+5", an overflow and an empty text
    // give the fallback, while "-3" is accepted.
    return error == std::errc() && end == text.data() + text.size() && !text.empty() ? value : fallback;
}

} // namespace

// ---- TWebEvent ----

TWebEvent::TWebEvent(plat::TWebView* browser) : browser_(browser) { }

TWebEvent::~TWebEvent() = default;

std::int32_t TWebEvent::QueryInterface(const void*, void** out)
{
    if (out)
        *out = nullptr;
    return E_NOTIMPL_;
}

// Nothing is counted here or in Release, so these calls do not affect the object's lifetime, and
// the result is not a count.
std::uint32_t TWebEvent::AddRef()
{
    return static_cast<std::uint32_t>(E_NOTIMPL_);
}

std::uint32_t TWebEvent::Release()
{
    return static_cast<std::uint32_t>(E_NOTIMPL_);
}

std::int32_t TWebEvent::GetTypeInfoCount(std::uint32_t* count)
{
    if (count)
        *count = 0;
    return 0;
}

std::int32_t TWebEvent::GetTypeInfo(std::uint32_t, std::uint32_t, void** out)
{
    if (out)
        *out = nullptr;
    return E_NOTIMPL_;
}

std::int32_t TWebEvent::GetIDsOfNames(const void*, const void*, std::uint32_t, std::uint32_t, void*)
{
    return E_NOTIMPL_;
}

std::int32_t TWebEvent::Invoke(TEventObject* event)
{
    // Without a browser or an event, the handler gets a marker string as the type. The event
    // pointer may be null, so handlers must test it.
    if (OnEvent)
        OnEvent(!browser_ ? "NoIHTMLWindow2" : event ? event->Type : "NoIHTMLEventObj", event);
    return 0;
}

// document_ is a snapshot taken at this moment. A page that loads afterwards needs another Attach
// before it counts.
void TWebEvent::Attach()
{
    // A page that has not loaded has no document: nothing attaches and no events arrive.
    document_ = browser_ && !browser_->LocationURL().empty();
    // Runs even when there is no document, which is why the handlers test document_ themselves.
    if (OnAttach)
        OnAttach();
}

void TWebEvent::SetBrowser(plat::TWebView* browser)
{
    browser_ = browser;
    Attach();
}

// ---- the two sinks ----

TWebContextMenu::TWebContextMenu(plat::TWebView* browser) : TWebEvent(browser)
{
    // Replacing is asked only while attaching, so a changed answer reaches the view at the next
    // Attach.
    OnAttach = [this] {
        if (document_ && browser_)
            browser_->WatchContextMenu(Replacing && Replacing());
    };
    OnEvent = [this](const std::string& type, TEventObject* event) {
        if (!OnContextMenu || type != "contextmenu" || !event)
            return;
        // Drops events in the top left corner, where both coordinates are below 5: (4, 4) is
        // ignored and (4, 5) passes.
        if (event->ClientX < 5 && event->ClientY < 5)
            return;
        bool allow = true;
        OnContextMenu(event->ScreenX, event->ScreenY, allow);
        if (!allow)
            event->ReturnValue = false;
    };
}

TWebMouseEvent::TWebMouseEvent(plat::TWebView* browser) : TWebEvent(browser)
{
    OnAttach = [this] {
        if (document_ && browser_)
            browser_->WatchMouseEvents();
    };
    OnEvent = [this](const std::string& type, TEventObject* event) {
        if (!event)
            return;
        const int x = event->ClientX, y = event->ClientY;
        auto call = [&](const std::function<void(int, int)>& handler) {
            if (handler)
                handler(x, y);
        };
        if (type == "mousedown") {
            if (OnMouseDown)
                OnMouseDown(x, y, event->Button);
        } else if (type == "mouseup") {
            if (OnMouseUp)
                OnMouseUp(x, y, event->Button);
        } else if (type == "mousemove") {
            call(OnMouseMove);
        } else if (type == "mouseover" || type == "mouseout") {
            // Over and out count for the BODY element only, so those of inner elements are not
            // reported.
            if (event->TagName == "BODY")
                call(type == "mouseover" ? OnMouseOver : OnMouseOut);
        } else if (type == "click") {
            call(OnClick);
        } else if (type == "dblclick") {
            call(OnDblClick);
        }
    };
}

// ---- TWebBrowserHook ----

TWebBrowserHook::TWebBrowserHook(plat::TWebView* browser)
{
    // Both callbacks must be set before SetBrowser, which attaches the sink and thereby asks
    // Replacing.
    contextMenu_.OnContextMenu = [this](int x, int y, bool& allow) { OnContextMenuEvent(x, y, allow); };
    contextMenu_.Replacing = [this] { return block_; };
    SetBrowser(browser);
}

// The flag is cleared first so that input values still on their way are ignored. The view is then
// given back its handler, so it must still exist here unless SetBrowser(nullptr) was called
// before.
TWebBrowserHook::~TWebBrowserHook()
{
    *alive_ = false;
    SetBrowser(nullptr);
}

void TWebBrowserHook::SetBrowser(plat::TWebView* browser)
{
    // The old view is restored before the new one is read. If both are the same view, previous_
    // then holds its own handler and not this hook's, which would call itself.
    if (browser_) {
        browser_->OnBeforeNavigate = previous_;
        browser_->OnDomEvent = nullptr;
    }
    previous_ = nullptr;
    browser_ = browser;
    if (browser_) {
        previous_ = browser_->OnBeforeNavigate;
        browser_->OnBeforeNavigate = [this](const std::string& url, bool& cancel) { BeforeNavigate(url, cancel); };
        browser_->OnDomEvent = [this](plat::TWebView::DomEvent& event) {
            if (event.Type == "contextmenu")
                contextMenu_.Invoke(&event);
            else
                mouse_.Invoke(&event);
        };
    }
    contextMenu_.SetBrowser(browser_);
    mouse_.SetBrowser(browser_);
}

void TWebBrowserHook::SetServiceOrigins(std::vector<std::string> origins)
{
    for (std::string& origin : origins) {
        // Kept in the form OriginOf gives, so that a default port compares equal.
        const std::string normal = appcmd::OriginOf(origin);
        // An entry from which OriginOf makes nothing stays as it was written.
        if (!normal.empty())
            origin = normal;
    }
    origins_ = std::move(origins);
}

void TWebBrowserHook::GetInputValue(const std::string& id, std::function<void(const std::string&)> done)
{
    // With nothing to ask, done is called at once with an empty value, so the caller's completion
    // still runs.
    if (!browser_ || id.empty()) {
        done({});
        return;
    }
    browser_->GetInputValue(id, std::move(done));
}

void TWebBrowserHook::Refresh()
{
    // The window and document are the view's; only whether there is a document is kept.
}

void TWebBrowserHook::BeforeNavigate(const std::string& url, bool& cancel)
{
    // True when the URL does not begin with the scheme. Such navigations go to the view's earlier
    // handler, which may cancel them.
    if (url.rfind(appcmd::kScheme, 0) != 0) {
        if (previous_)
            previous_(url, cancel);
        return;
    }
    // Set before the origin is checked, so a refused command does not navigate either.
    cancel = true;
    Refresh();
    // This is the origin of the document in the view, not of the command URL. An empty origin
    // matches no entry, even an empty one.
    const std::string origin = browser_ ? appcmd::OriginOf(browser_->DocumentOrigin()) : std::string();
    bool allowed = false;
    for (const std::string& o : origins_)
        allowed = allowed || (!origin.empty() && o == origin);
    if (!allowed) {
        // insert reports true only the first time, so each refused origin is logged once per hook.
        if (refusedLogged_.insert(origin).second)
            ::OutputDebugString(("[TickerWall] an app-command of a page outside the service was ignored (origin \"" +
                                 (origin.empty() ? std::string("none") : origin) + "\")")
                                    .c_str());
        return;
    }
    RunCommand(url);
}

void TWebBrowserHook::RunCommand(const std::string& url)
{
    appcmd::TParams params;
    if (!appcmd::Parse(url, params))
        return;
    const std::string run = appcmd::Value(params, "run");
    if (run == "symreg") {
        // The previous registration is dropped at once, so a command without "field" leaves the
        // field list empty.
        fields_.clear();
        symbols_.clear();
        symRegCallback_ = appcmd::Value(params, "callback");
        const std::string field = appcmd::Value(params, "field");
        if (!field.empty())
            fields_ = SplitBars(field);
        const std::string list = appcmd::Value(params, "list");
        // The input's value comes back from the page later: the command completes there.
        std::weak_ptr<bool> alive = alive_;
        GetInputValue(list, [this, alive](const std::string& value) {
            // The hook may be gone when the value arrives, so the flag is tested before any member
            // is touched.
            if (alive.expired() || !*alive.lock())
                return;
            if (!value.empty())
                symbols_ = SplitBars(value);
            // Called for an empty value too, then with no symbols.
            if (OnSymbolRegister)
                OnSymbolRegister(fields_, symbols_);
        });
    } else if (run == "rsvclose") {
        const std::string account = appcmd::Value(params, "acct");
        const std::string serial = appcmd::Value(params, "sno");
        const std::string side = appcmd::Value(params, "bs");
        // The fallbacks are values that the check below rejects: -1 where 0 is valid, and 0 for
        // the quantity, which must be positive. A "qty" of "10x" becomes 0 and no handler is
        // called. The price is passed on as text, unchecked.
        const int trade = NumberOr(appcmd::Value(params, "tran"), -1);
        const int orderType = NumberOr(appcmd::Value(params, "otype"), -1);
        const int quantity = NumberOr(appcmd::Value(params, "qty"), 0);
        if (OnReserveClose && account.size() >= 14 && serial.size() >= 8 && !side.empty() && trade >= 0 &&
            orderType >= 0 && quantity > 0)
            OnReserveClose(account, serial, side, trade, orderType, quantity, appcmd::Value(params, "prc"));
    } else if (run == "connstat") {
        connStatCallback_ = appcmd::Value(params, "callback");
        if (OnConnStat)
            OnConnStat();
    } else if (run == "contextmenu") {
        block_ = appcmd::Value(params, "block") == "true";
        // Must follow the change of block_, because attaching passes the new state to the view.
        contextMenu_.Attach();
        menuItems_.clear();
        // Until the input's value arrives the list is empty, so a right click in between opens
        // neither the view's menu nor a custom one.
        if (block_) {
            std::weak_ptr<bool> alive = alive_;
            GetInputValue(appcmd::Value(params, "custommenuitem"), [this, alive](const std::string& value) {
                if (!alive.expired() && *alive.lock())
                    menuItems_ = SplitBars(value);
            });
        }
    } else if (run == "mouseevent") {
        // Attaches again, since the document may have loaded after SetBrowser.
        mouse_.Attach();
    } else if (run == "notice") {
        if (OnNotice)
            OnNotice("datachanged", appcmd::Value(params, "datachanged"));
    }
}

void TWebBrowserHook::OnContextMenuEvent(int x, int y, bool& allow)
{
    allow = !block_;
    if (!block_ || menuItems_.empty() || !OnCustomContextMenu)
        return;
    std::vector<std::string> items;
    for (const std::string& item : menuItems_) {
        // Splits at the first colon only: "1:Buy:now" becomes "1=Buy:now". An entry without a
        // colon is left out.
        const std::size_t colon = item.find(':');
        if (colon == std::string::npos)
            continue;
        items.push_back(item.substr(0, colon) + "=" + item.substr(colon + 1));
    }
    OnCustomContextMenu(x, y, items);
}
