#include "order/brokerlink/certoption.h"

#include "common/base/urlscrambler.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "platform/core/fileutils.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"
#include "platform/core/sysutils.h"

#include <cstdio>
#include <cstdlib>

using records::FieldView;

namespace {

constexpr const char* kSection = "FileOption";

std::string ConfigFile(const std::string& root, const char* name)
{
    return root + "/Config/" + name;
}

// The account field an "idno" value ("$" and a tag number) names; false for another tag.
bool AccountField(const records::AccountRecord& a, int tag, std::string& field)
{
    switch (tag) {
    case 4:
        field = std::string(FieldView(a.BranchCode));
        return true;
    case 5:
        field = std::string(FieldView(a.AccountNo));
        return true;
    case 28:
        field = std::string(FieldView(a.UserId));
        return true;
    case 29:
        field = std::string(FieldView(a.Text29));
        return true;
    case 48:
        field = a.AccountType ? std::string(1, a.AccountType) : std::string();
        return true;
    case 193:
        field = std::string(FieldView(a.Text193));
        return true;
    default:
        return false;
    }
}

// A query value as the pages read it: unreserved characters as they are, every other byte as
// %XX, so that no value can add a parameter or end the query.
std::string PercentEncoded(const std::string& value)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : value) {
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace

TCertOption::TCertOption(const std::string& root)
{
    if (!root.empty())
        root_ = root;
    LoadCertOptions(0);
}

TCertOption::~TCertOption()
{
    if (root_.empty())
        return;
    const std::string path = ConfigFile(root_, "CertOption.ini");
    ForceDirectories(ExtractFilePath(path));
    TMemIniFile opt(path);
    opt.WriteBool(kSection, "SavePassword", SavePassword);
    opt.UpdateFile();
}

void TCertOption::SetRoot(const std::string& root)
{
    if (root.empty() || root == root_)
        return;
    root_ = root;
    LoadCertOptions(0);
}

void TCertOption::LoadCertOptions(int libType)
{
    TMemIniFile def(root_.empty() ? std::string() : ConfigFile(root_, "CertOptDef.ini"));
    VerifyAcctCert = def.ReadBool(kSection, "VerifyAcctCert", false);
    ShowSavePassword = def.ReadBool(kSection, "ShowSavePassword", false);
    CertFileName = def.ReadString(kSection, "CertFileName", DefaultCertFileName);
    DefaultPath = def.ReadString(kSection, "DefaultPath", DefaultDefaultPath);
    CustomURL = def.ReadString(kSection, "CustomURL", "");
    char typeSection[32];
    std::snprintf(typeSection, sizeof typeSection, "CertSignLibType%02d", libType);
    if (libType != 0 && def.SectionExists(typeSection)) {
        // The type's own section stands alone: what it leaves out takes the built-in default.
        CertFileName = def.ReadString(typeSection, "CertFileName", DefaultCertFileName);
        DefaultPath = def.ReadString(typeSection, "DefaultPath", DefaultDefaultPath);
        CustomURL = def.ReadString(typeSection, "CustomURL", "");
    }
    const char* pages[2] = {"FileOption01", "FileOption02"};
    for (int i = 0; i < 2; ++i) {
        TPageOption& page = Options[i];
        page.params.clear();
        page.name = def.ReadString(pages[i], "name", "");
        page.url = def.ReadString(pages[i], "url", "");
        TStringList keys;
        def.ReadSection(pages[i], &keys);
        for (int k = 0; k < keys.Count(); ++k) {
            const std::string& key = keys[k];
            if (SameText(key, "name") || SameText(key, "url"))
                continue;
            page.params.push_back(key + "=" + def.ReadString(pages[i], key, ""));
        }
    }
    TMemIniFile opt(root_.empty() ? std::string() : ConfigFile(root_, "CertOption.ini"));
    SavePassword = opt.ReadBool(kSection, "SavePassword", false);
}

std::string TCertOption::BuildOptionUrl(const records::AccountRecord* account, const std::vector<std::string>& params,
                                        const std::string& address)
{
    if (!account || params.empty())
        return address;
    std::string url = address + "?";
    std::string encoding;
    std::string key;
    std::int32_t checkSum = 0;
    for (const std::string& line : params) {
        const std::size_t eq = line.find('=');
        const std::string name = line.substr(0, eq);
        std::string value = eq == std::string::npos ? std::string() : line.substr(eq + 1);
        if (name == "url")
            continue;
        if (name == "Encode") {
            encoding = value;
            continue;
        }
        if (name == "key") {
            key = value;
            continue;
        }
        if (name == "idno") {
            const int tag = value.size() > 1 ? std::atoi(value.c_str() + 1) : 0;
            std::string field;
            if (!AccountField(*account, tag, field))
                continue;
            if (encoding == "KVT") {
                checkSum += TextCheckSum(field.c_str());
                ScrambleIdText(key.c_str(), field.data());
            }
            value = field;
        } else if (name == "checksum") {
            value = std::to_string(checkSum);
        }
        url += PercentEncoded(name) + "=" + PercentEncoded(value) + "&";
    }
    url.pop_back();
    return url;
}
