// PageView's window: the address of the data text ("WB_URL=...") shown in the platform's web
// view, placed and sized by the launch list. The order data store's floating page hands it its
// address with every "?" turned into "&"; the first "&" before any "=" goes back to "?".
#pragma once

#include "platform/ui/form.h"

#include <string>

class TStrings;

namespace plat {
class TWebView;
} // namespace plat

class TFormPageView : public TForm {
public:
    explicit TFormPageView(TComponent* owner);

    plat::TWebView* WebBrowser1 = nullptr;

    void ApplyLaunchParams(TStrings* list, const char* data);
    // The web address of a data text; empty without WB_URL.
    static std::string AddressOf(const char* data);
};
