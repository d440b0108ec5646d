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
#include <memory>
#include <string>
#include <vector>

class QLabel;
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
    // Loads a page file of the application's own (the caller keeps it inside its folder);
    // false for a path that is not an existing file.
    bool NavigateLocal(const std::string& path);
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
    // Whether the Chromium engine can start in this process (its helper program is present and
    // the display is a real one).
    static bool EngineAvailable();
    // The engine new views get with Engine::Auto (tests set Recording); Auto restores the choice.
    static void SetDefaultEngine(Engine engine);

    static bool IsLoadableUrl(const std::string& url);

private:
    class Page;
    void Reached(const std::string& url);
    void Completed(const std::string& url, bool ok);
    void BuildFallback();

    Engine engine_ = Engine::Fallback;
    std::string location_;
    std::vector<std::string> recorded_;
    std::unique_ptr<Page> page_;
    QLabel* address_ = nullptr;
    QPushButton* open_ = nullptr;
};

} // namespace plat
