/*
 * Connects the kernel's certificate signature to a dialog that lives in the separately loaded
 * window library. The first successful Show creates the dialog and later calls reuse it; each call
 * points the forwarding signer at the signature it was given. The dialog holds pointers to the
 * services and the signer kept here, so both have to outlive it.
 */
#include "order/brokerlink/certdialoglink.h"

// The kernel's certificate signature as the dialog signs with it.
class TCertDialogLink::TSigner final : public TCertDialogSigner {
public:
    // Not owned, and null until Show sets it; the modeless dialog may call through it after Show
    // has returned.
    TCertificateSignature* Signature = nullptr;

    std::string RootFolder() const override { return Signature->RootFolder(); }
    int LibType() const override { return Signature->LibType(); }
    bool SignSequence(int type, records::AccountRecord* account, const char* text, std::string& signature,
                      bool show) override
    {
        return Signature->SignSequence(type, account, text, signature, show);
    }
    bool SignOrder(records::AccountRecord* account, const char* text, std::string& signature) override
    {
        return Signature->SignOrder(account, text, signature);
    }
    std::string Message() const override { return Signature->Message(); }
    bool CheckCertExpiry(bool& expired, std::string& text) override
    {
        return Signature->CheckCertExpiry(expired, text);
    }
    void StoreCertificateFiles(bool withPassword) override { Signature->StoreCertificateFiles(withPassword); }
    void SetSavePassword(bool save) override { Signature->SetSavePassword(save); }
};

TCertDialogLink::TCertDialogLink(TCertFormServices services)
    : services_(std::move(services)), signer_(std::make_unique<TSigner>())
{
}

TCertDialogLink::~TCertDialogLink()
{
    // Runs before the members are destroyed, so the services and the signer still exist while the
    // dialog closes.
    if (dialog_)
        windows_->DestroyCertDialog(dialog_);
}

bool TCertDialogLink::Show(TCertificateSignature& signer, records::AccountRecord* account,
                           const std::vector<records::AccountRecord*>* accounts, bool verify, bool reopen)
{
    if (!dialog_) {
        const TBrokerWindowTable* windows = orderwindows::Windows("the certificate file dialog");
        if (!windows)
            return false;
        dialog_ = windows->CreateCertDialog(&services_);
        if (!dialog_)
            return false;
        // Set only together with dialog_, so a non-null dialog_ implies a usable table; after a
        // failure the next Show tries again.
        windows_ = windows;
    }
    signer_->Signature = &signer;
    return windows_->ShowCertDialog(dialog_, signer_.get(), account, accounts, verify ? 1 : 0, reopen ? 1 : 0) != 0;
}
