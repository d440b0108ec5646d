// TCertDialogLink: the certificate file dialog slot the order kernel installs for the signer. The
// dialog itself is the window library's (order/brokerlink/brokerlinkwindows.h): made on first use
// and freed with the slot; it signs through the slot's signer interface, which forwards to the
// kernel's certificate signature. Without the window library the dialog is not shown (logged).
#pragma once

#include "order/brokerlink/brokerlinkwindows.h"
#include "order/brokerlink/certsignature.h"

#include <memory>
#include <vector>

class TCertDialogLink : public TCertFileDialog {
public:
    explicit TCertDialogLink(TCertFormServices services);
    ~TCertDialogLink() override;
    TCertDialogLink(const TCertDialogLink&) = delete;
    TCertDialogLink& operator=(const TCertDialogLink&) = delete;

    bool Show(TCertificateSignature& signer, records::AccountRecord* account,
              const std::vector<records::AccountRecord*>* accounts, bool verify, bool reopen) override;
    // The window library's dialog once made (a TFormCertFile), else null.
    void* Dialog() const { return dialog_; }

private:
    class TSigner;

    TCertFormServices services_;
    const TBrokerWindowTable* windows_ = nullptr;
    void* dialog_ = nullptr;
    std::unique_ptr<TSigner> signer_;
};
