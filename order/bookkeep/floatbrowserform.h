// FLOATBROWSERFORM: the floating broker page. Not a window of its own: it builds the page
// address as the order browser does and has the host start the outside page module with it, as
// a pop-up window of 764 x 572 centred on the screen.
#pragma once

#include "order/bookkeep/urlset.h"

#include <string>

class TComponent;
class TForm;
class TOrderMsgReceiver;
class TStrings;

namespace orderpages {

inline constexpr int kFloatPageWidth = 764;
inline constexpr int kFloatPageHeight = 572;

class FLOATBROWSERFORM {
public:
    FLOATBROWSERFORM(TComponent* owner, TForm* caller, TOrderMsgReceiver* receiver);

    // The window the page module shows the page in; null when there is no page or no module.
    TForm* OpenFloatPage(records::AccountRecord* account, int kind);

    // The page module's data text and launch list for an address and a title.
    static std::string DataText(const std::string& address);
    static std::string LaunchList(const std::string& title, int left, int top);

    const TPageTable& Pages() const { return pages_; }
    const std::string& Title() const { return title_; }
    // The address handed to the page module last.
    const std::string& LaunchedAddress() const { return launched_; }

private:
    TComponent* owner_;
    TForm* caller_;
    TOrderMsgReceiver* receiver_;
    TPageTable pages_;
    std::string title_;
    std::string launched_;
};

} // namespace orderpages
