// The browser engine's side of a web view, the web library's own. The engine lives in a module
// of its own (libvplatform_webengine.so beside this library), loaded when the first view asks
// for it: a program that never shows a page never loads the engine. A build without the
// engine makes no page (every view then falls back).
#pragma once

#include "platform/web/webview.h"

#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>

namespace plat {

class TWebView::Page {
public:
    virtual ~Page() = default;

    // The engine's widget, which the view lays out.
    virtual QWidget* Widget() = 0;
    virtual void Load(const QUrl& url) = 0;
    // The shown document's address.
    virtual QUrl Url() const = 0;
    // Runs code in the view's own script world (viewWorld) or in the page's; done, when given,
    // gets the result on the GUI thread.
    virtual void Run(const QString& code, bool viewWorld, std::function<void(const QVariant&)> done) = 0;
    // Shows a document of the view's own in place of the page.
    virtual void ShowHtml(const QString& html) = 0;

    // The engine's page for the view, the engine's module loaded on first use; null in a build
    // without the engine or when its module does not load.
    static std::unique_ptr<Page> Make(TWebView* view);
    // The engine module's side of Make.
    static std::unique_ptr<Page> MakeInEngine(TWebView* view);
    // Whether this build carries the engine, and whether the engine's helper program is there.
    static bool Built();
    static bool HelperPresent();
};

} // namespace plat
