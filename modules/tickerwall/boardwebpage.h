// The board's web pages talking back: TWebBrowserHook sits in front of a web view's navigations,
// cancels the app-command links ("drovak.appcmd:run=...") and turns them into calls of the
// handlers its owner sets; TWebContextMenu and TWebMouseEvent follow the page's context-menu and
// mouse events once the page asks for them. A command acts only while the document that sends
// it comes from one of the configured service origins: any other page's commands are cancelled
// and logged once per origin.
#pragma once

#include "platform/web/webview.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

// A document event sink: attaches to the document of its browser and hands each event to its
// event handler. The COM-shaped slots answer "not implemented": the owner alone frees a sink.
class TWebEvent {
public:
    using TEventObject = plat::TWebView::DomEvent;
    static constexpr std::int32_t E_NOTIMPL_ = static_cast<std::int32_t>(0x80004001u);

    explicit TWebEvent(plat::TWebView* browser = nullptr);
    virtual ~TWebEvent();

    virtual std::int32_t QueryInterface(const void*, void** out);
    virtual std::uint32_t AddRef();
    virtual std::uint32_t Release();
    virtual std::int32_t GetTypeInfoCount(std::uint32_t* count);
    virtual std::int32_t GetTypeInfo(std::uint32_t, std::uint32_t, void** out);
    virtual std::int32_t GetIDsOfNames(const void*, const void*, std::uint32_t, std::uint32_t, void*);
    // One event of the document (any dispatch id); null for an event without its object.
    virtual std::int32_t Invoke(TEventObject* event);
    virtual void Attach();

    void SetBrowser(plat::TWebView* browser);
    plat::TWebView* Browser() const { return browser_; }
    bool HasDocument() const { return document_; }

    std::function<void()> OnAttach;
    std::function<void(const std::string& type, TEventObject* event)> OnEvent;

protected:
    plat::TWebView* browser_ = nullptr;
    bool document_ = false;
};

class TWebContextMenu : public TWebEvent {
public:
    explicit TWebContextMenu(plat::TWebView* browser = nullptr);
    // (screen x, screen y, allow in/out): allow false suppresses the browser's own menu.
    std::function<void(int x, int y, bool& allow)> OnContextMenu;
    // Whether the menu is replaced: asked when the sink attaches, as the page decides without
    // waiting for the terminal.
    std::function<bool()> Replacing;
};

class TWebMouseEvent : public TWebEvent {
public:
    explicit TWebMouseEvent(plat::TWebView* browser = nullptr);
    std::function<void(int x, int y, int button)> OnMouseDown, OnMouseUp;
    std::function<void(int x, int y)> OnMouseMove, OnMouseOver, OnMouseOut, OnClick, OnDblClick;
};

class TWebBrowserHook {
public:
    explicit TWebBrowserHook(plat::TWebView* browser);
    ~TWebBrowserHook();
    TWebBrowserHook(const TWebBrowserHook&) = delete;
    TWebBrowserHook& operator=(const TWebBrowserHook&) = delete;

    void SetBrowser(plat::TWebView* browser);
    plat::TWebView* Browser() const { return browser_; }
    // The origins ("https://host[:port]") whose documents may send commands.
    void SetServiceOrigins(std::vector<std::string> origins);
    // The input element's value, answered through done.
    void GetInputValue(const std::string& id, std::function<void(const std::string&)> done);
    // The context-menu sink's handler.
    void OnContextMenuEvent(int x, int y, bool& allow);

    std::function<void(const std::vector<std::string>& fields, const std::vector<std::string>& symbols)>
        OnSymbolRegister;
    std::function<void(const std::string& account, const std::string& serial, const std::string& side, int trade,
                       int orderType, int quantity, const std::string& price)>
        OnReserveClose;
    std::function<void()> OnConnStat;
    std::function<void(int x, int y, const std::vector<std::string>& items)> OnCustomContextMenu;
    std::function<void(const std::string& name, const std::string& value)> OnNotice;

    const std::string& SymRegCallback() const { return symRegCallback_; }
    const std::string& ConnStatCallback() const { return connStatCallback_; }
    const std::vector<std::string>& FieldList() const { return fields_; }
    const std::vector<std::string>& SymbolList() const { return symbols_; }
    const std::vector<std::string>& CustomMenuItems() const { return menuItems_; }
    bool Block() const { return block_; }
    TWebContextMenu& ContextMenuSink() { return contextMenu_; }
    TWebMouseEvent& MouseSink() { return mouse_; }

private:
    void BeforeNavigate(const std::string& url, bool& cancel);
    void RunCommand(const std::string& url);
    void Refresh();

    plat::TWebView* browser_ = nullptr;
    std::function<void(const std::string&, bool&)> previous_;
    std::vector<std::string> origins_;
    std::set<std::string> refusedLogged_;
    std::string symRegCallback_, connStatCallback_;
    std::vector<std::string> fields_, symbols_, menuItems_;
    bool block_ = false;
    TWebContextMenu contextMenu_;
    TWebMouseEvent mouse_;
    // Answers of the page that arrive after the hook has gone find this false.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
