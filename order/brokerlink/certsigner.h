// The certificate signer as the order kernel uses it: the few operations of the signing
// component that log-in, the certificate review and order signing call. The signing component
// itself (the certificate authorities' libraries and the certificate file dialog) implements
// this; until one is installed the kernel holds a TNullCertSigner, with which every signature
// fails and nothing is shown.
#pragma once

#include "platform/core/wintypes.h"

#include <cstddef>
#include <string>
#include <vector>

namespace records {
struct AccountRecord;
}

class TCertSigner {
public:
    virtual ~TCertSigner() = default;

    // Selects the signing library type (0 to 26).
    virtual void SetSignLibType(int type) = 0;
    // The caller's room for a signature and its terminating zero: orders and the kernel's own
    // messages, and the certificate test of the CheckCertificate export.
    static constexpr std::size_t DefaultSignatureCapacity = 5400;
    static constexpr std::size_t TestSignatureCapacity = 4099;

    // Signs text with the account's certificate; the signature text in signature (empty on
    // failure). False when no signature was made; a signature that does not fit capacity is
    // refused, never cut.
    virtual bool SignOrder(records::AccountRecord* account, const char* text, std::string& signature,
                           std::size_t capacity = DefaultSignatureCapacity) = 0;
    // The certificate text of the certificate that made the last signature (at most 64 bytes).
    virtual std::string CertificateText() const = 0;
    // While off, a failed signing shows nothing to the user.
    virtual void ShowErrors(bool show) = 0;
    // The last signing error of the account, for display.
    virtual std::string GetErrorText(const records::AccountRecord* account) const = 0;
    // The name of the selected signing library.
    virtual std::string GetLibraryName() const = 0;
    // Whether the certificate just tested is about to expire, with the notice text and whether
    // the notice is urgent.
    virtual bool GetExpiryNotice(bool& urgent, std::string& text) = 0;
    // The certificate file dialog for the account (and the accounts offered, or none); returns
    // the dialog's result flag.
    virtual BYTE ShowCertFileDialog(records::AccountRecord* account,
                                    const std::vector<records::AccountRecord*>* accounts, bool showAll,
                                    bool showOptions) = 0;
    // The component keeps certificate passwords itself.
    virtual bool SavePassword() const = 0;
    // Where the user renews a certificate (empty when the component names none).
    virtual std::string RenewalAddress() const = 0;
    // The line shown under expiry notices, and the text shown after it when there is no renewal
    // address (each empty when the component has none).
    virtual std::string NoticeLine() const = 0;
    virtual std::string SecondNoticeText() const = 0;
};

class TNullCertSigner : public TCertSigner {
public:
    static constexpr const char* NoLibraryName = "No Specifying Library.";

    void SetSignLibType(int type) override { type_ = type; }
    bool SignOrder(records::AccountRecord*, const char*, std::string& signature,
                   std::size_t capacity = DefaultSignatureCapacity) override;
    std::string CertificateText() const override { return {}; }
    void ShowErrors(bool) override { }
    std::string GetErrorText(const records::AccountRecord*) const override { return {}; }
    std::string GetLibraryName() const override { return NoLibraryName; }
    bool GetExpiryNotice(bool& urgent, std::string& text) override;
    BYTE ShowCertFileDialog(records::AccountRecord*, const std::vector<records::AccountRecord*>*, bool, bool) override
    {
        return 0;
    }
    bool SavePassword() const override { return false; }
    std::string RenewalAddress() const override { return {}; }
    std::string NoticeLine() const override { return {}; }
    std::string SecondNoticeText() const override { return {}; }

    int SignLibType() const { return type_; }

private:
    int type_ = 0;
};
