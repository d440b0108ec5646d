// The order data store's window for the broker's pages (first log-in, password change, group
// set-up, quota): a web view that stays on top, free or embedded in a caller's control, kept in
// front by Timer1 until it is minimised. The ladder windows have a help browser of the same
// class name; this one lives in namespace orderpages.
#pragma once

#include "order/bookkeep/urlset.h"

#include "platform/ui/form.h"

class QTimer;
class TOrderMsgReceiver;
class TWinControl;

namespace plat {
class TWebView;
} // namespace plat

namespace orderpages {

class TFormBrowser : public TForm {
public:
    TFormBrowser(TComponent* owner, TOrderMsgReceiver* receiver);
    ~TFormBrowser() override;

    plat::TWebView* WebBrowser1 = nullptr;
    QTimer* Timer1 = nullptr;

    bool OpenPageForAccount(records::AccountRecord* account, int kind);
    bool OpenPageForPair(records::AccountPairRecord* pair, int kind);
    bool ShowOrderPage(TComponent* owner, records::AccountPairRecord* pair, records::AccountRecord* account,
                       TWinControl* container, int kind, int mode);
    void Timer1Timer();

    const TPageTable& Pages() const { return pages_; }
    bool Sizeable() const { return sizeable_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void MakeFree();

    TOrderMsgReceiver* receiver_;
    TPageTable pages_;
    bool sizeable_ = false;
};

} // namespace orderpages
