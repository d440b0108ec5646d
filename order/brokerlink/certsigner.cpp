/*
 * Both calls fail and reset their outputs, so callers never keep an earlier signature or notice.
 */
#include "order/brokerlink/certsigner.h"

bool TNullCertSigner::SignOrder(records::AccountRecord*, const char*, std::string& signature, std::size_t)
{
    signature.clear();
    return false;
}

bool TNullCertSigner::GetExpiryNotice(bool& urgent, std::string& text)
{
    urgent = false;
    text.clear();
    return false;
}
