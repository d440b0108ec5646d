// TCertOption: the certificate file dialog's options. The defaults of the dialog (the file name
// every path must hold, the default folder with its placeholders, the information page and two
// option pages) come from CertOptDef.ini in the order folder's Config, the remember-password
// flag from the user's CertOption.ini beside it, which the destructor writes back.
#pragma once

#include <string>
#include <vector>

namespace records {
struct AccountRecord;
}

class TCertOption {
public:
    static constexpr const char* DefaultCertFileName = "certsig.p12";
    static constexpr const char* DefaultDefaultPath = "C:";

    // One option page: its button's caption (empty: no button), its address and its
    // parameters as "key=value" lines in file order.
    struct TPageOption {
        std::string name;
        std::string url;
        std::vector<std::string> params;
    };

    explicit TCertOption(const std::string& root);
    ~TCertOption();
    TCertOption(const TCertOption&) = delete;
    TCertOption& operator=(const TCertOption&) = delete;

    // A new, non-empty root reloads the options of type 0.
    void SetRoot(const std::string& root);
    const std::string& Root() const { return root_; }
    // Reads both files; a type with a section "CertSignLibType%02d" of its own takes that
    // section's file name, default path and page (each missing key at its built-in default).
    void LoadCertOptions(int libType);

    // The address with the parameters' query; the address itself without an account or
    // parameters. Values are percent-encoded; "Encode" and "key" only steer the scrambling.
    static std::string BuildOptionUrl(const records::AccountRecord* account, const std::vector<std::string>& params,
                                      const std::string& address);

    bool VerifyAcctCert = false;
    bool SavePassword = false;
    bool ShowSavePassword = false;
    std::string CertFileName = DefaultCertFileName;
    std::string DefaultPath = DefaultDefaultPath;
    std::string CustomURL;
    TPageOption Options[2];

private:
    std::string root_;
};
