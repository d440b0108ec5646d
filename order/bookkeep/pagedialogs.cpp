/*
 * Opens and closes the two broker page windows and copies their pointers into the receiver's form
 * variables through PublishPages. The browser is made once and reused through ShowOrderPage until
 * its OnDestroy handler forgets it, while a floating page request first drops the previous page
 * object.
 */
#include "order/bookkeep/pagedialogs.h"

#include "order/bookkeep/floatbrowserform.h"
#include "order/bookkeep/formbrowser.h"
#include "order/bookkeep/ordermsgreceiver.h"

#include "platform/ui/form.h"

TPageDialogs::TPageDialogs(TOrderMsgReceiver* receiver) : TAccountDialogs(receiver), receiver_(receiver) { }

TPageDialogs::~TPageDialogs()
{
    // The browser's OnDestroy handler uses this object, so the window has to be freed while the
    // members still exist.
    TPageDialogs::DestroyAll();
}

orderpages::TFormBrowser* TPageDialogs::BrowserForm() const
{
    return browser_.data();
}

void TPageDialogs::PublishPages()
{
    const TFormVariables& vars = receiver_->FormVariables();
    // Both entries point to variables held elsewhere and may be null, in which case that window is
    // not published.
    if (vars.Browser)
        *vars.Browser = browser_.data();
    if (vars.FloatBrowser)
        *vars.FloatBrowser = floatWindow_.data();
}

bool TPageDialogs::OpenBrowser(TComponent* owner, records::AccountPairRecord* pair, records::AccountRecord* account,
                               TWinControl* parent, int page, int mode)
{
    if (!pair && !account)
        return false;
    if (!browser_) {
        browser_ = CreateForm<orderpages::TFormBrowser>(owner, receiver_);
        // Clearing the pointer before publishing keeps the address of a dying window out of the
        // form variables.
        browser_->OnDestroy = [this] {
            browser_ = nullptr;
            PublishPages();
        };
        PublishPages();
    }
    return browser_->ShowOrderPage(owner, pair, account, parent, page, mode);
}

void TPageDialogs::RemoveBrowser()
{
    if (browser_)
        browser_->Free();
    browser_ = nullptr;
    PublishPages();
}

bool TPageDialogs::OpenFloatBrowser(TComponent* owner, TForm* reference, records::AccountPairRecord* pair,
                                    records::AccountRecord* account, int page, int mode)
{
    float_.reset();
    float_ = std::make_unique<orderpages::FLOATBROWSERFORM>(owner, reference, receiver_);
    records::AccountRecord* target = nullptr;
    // Only mode 4 uses the account directly; any other mode needs a pair and takes the account
    // from it.
    if (mode == 4 && account)
        target = account;
    else if (pair)
        target = orderpages::AccountOfPair(pair);
    else
        return false;
    TForm* shown = float_->OpenFloatPage(target, page);
    floatWindow_ = shown;
    PublishPages();
    // Without the page module nothing shows; the request itself was still good.
    if (shown) {
        // A reference form with Tag -1 makes the page stay on top; without a reference it does
        // not.
        const bool topmost = reference && reference->Tag() == -1;
        shown->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
        shown->setAttribute(Qt::WA_ShowWithoutActivating, false);
        shown->Show();
        shown->raise();
        shown->activateWindow();
    }
    return true;
}

void TPageDialogs::RemoveFloatBrowser()
{
    float_.reset();
    floatWindow_ = nullptr;
    PublishPages();
}

void TPageDialogs::DestroyAll()
{
    RemoveFloatBrowser();
    RemoveBrowser();
    TAccountDialogs::DestroyAll();
}
