// TPageDialogs: the order data store's dialogs with the broker's pages added: the order browser
// (one window, made on first use and freed when closed) and the floating page (one at a time,
// each request replaces it).
#pragma once

#include "order/bookkeep/accountdialogs.h"

#include <QtCore/QPointer>

#include <memory>

namespace orderpages {
class FLOATBROWSERFORM;
class TFormBrowser;
} // namespace orderpages

class TPageDialogs : public TAccountDialogs {
public:
    explicit TPageDialogs(TOrderMsgReceiver* receiver);
    ~TPageDialogs() override;

    bool OpenBrowser(TComponent* owner, records::AccountPairRecord* pair, records::AccountRecord* account,
                     TWinControl* parent, int page, int mode) override;
    void RemoveBrowser() override;
    bool OpenFloatBrowser(TComponent* owner, TForm* reference, records::AccountPairRecord* pair,
                          records::AccountRecord* account, int page, int mode) override;
    void RemoveFloatBrowser() override;
    void DestroyAll() override;

    orderpages::TFormBrowser* BrowserForm() const;
    orderpages::FLOATBROWSERFORM* FloatPage() const { return float_.get(); }

private:
    void PublishPages();

    TOrderMsgReceiver* receiver_;
    QPointer<orderpages::TFormBrowser> browser_;
    std::unique_ptr<orderpages::FLOATBROWSERFORM> float_;
    QPointer<TForm> floatWindow_;
};
