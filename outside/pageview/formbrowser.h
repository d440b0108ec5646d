// PageView's window: the address of the data text ("WB_URL=...") shown in the platform's web
// view, placed and sized by the launch list. The order data store's floating page hands it its
// address with every "?" turned into "&"; the first "&" before any "=" goes back to "?".
// Placed in a frame from the catalogue it shows the page its saved state names, else the page
// of System/PageView.ini (an address, or a page file of the application), and it keeps the
// address it shows in its saved state.
#pragma once

#include "platform/ui/form.h"

#include <string>

class TStream;
class TStrings;

namespace plat {
class TWebView;
} // namespace plat

namespace pageview {

// The catalogue names the window by this class (the host reads a window's class name without its
// namespace), as the order data store's floating page asks the host for it.
class TFormBrowser : public TForm {
public:
    explicit TFormBrowser(TComponent* owner);

    plat::TWebView* WebBrowser1 = nullptr;

    void ApplyLaunchParams(TStrings* list, const char* data);
    // The host's restore and save: INI text, [PageView] Address.
    void ImportParam(TStream* params);
    void ExportParam(TStream* params);
    // Shows the address (http or https), else the page file of the application root's folder
    // it names; false when it is neither. Traced as "[TFormBrowser] page <address>".
    bool ShowPage(const std::string& address);
    // The web address of a data text; empty without WB_URL.
    static std::string AddressOf(const char* data);
};

} // namespace pageview
