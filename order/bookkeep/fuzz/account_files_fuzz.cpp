// Fuzz target of the account files' payloads: arbitrary bytes as the batch account sub-stream
// and as the password file's records, with the first line of bytes also taken as a secret. Every
// text read must end inside its field, the record counts must follow from the whole records, and
// nothing may crash or leak.
#include "order/bookkeep/accountfiles.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

template <std::size_t N>
void EndsInside(const char (&field)[N])
{
    if (std::memchr(field, 0, N) == nullptr)
        std::abort();
}

void Check(const records::TOrderLoginRecord& login)
{
    EndsInside(login.CompanyCode);
    EndsInside(login.AccountNo);
    EndsInside(login.Password);
    EndsInside(login.IdentityNo);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> secrets{bytes.substr(0, bytes.find('\n'))};

    const auto batch = accountfiles::ParseBatchPayload(bytes, secrets);
    const bool versioned = size >= accountfiles::BatchVersionBytes &&
        std::memcmp(bytes.data(), accountfiles::BatchVersion, sizeof accountfiles::BatchVersion) == 0;
    const std::size_t whole = versioned ? (size - accountfiles::BatchVersionBytes) / 348 : 0;
    if (batch.size() != whole)
        std::abort();
    for (const auto& entry : batch) {
        Check(entry.Login);
        if (entry.Label.size() > 262)
            std::abort();
    }

    const auto passwords = accountfiles::ParsePasswordPayload(bytes, secrets);
    if (passwords.size() != size / 81)
        std::abort();
    for (const auto& record : passwords)
        Check(record);
    return 0;
}
