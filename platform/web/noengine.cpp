// A build without the browser engine: every web view falls back to offering its address to the
// desktop's browser.
#include "platform/web/enginepage.h"

namespace plat {

std::unique_ptr<TWebView::Page> TWebView::Page::Make(TWebView*)
{
    return nullptr;
}

bool TWebView::Page::Built()
{
    return false;
}

bool TWebView::Page::HelperPresent()
{
    return false;
}

} // namespace plat
