// Arbitrary bytes as the enhanced warrant window's saved state from a view file: the warrant
// search's and the page view's states come back byte for byte (a state without the page view's
// section gives it the warrant board).
#include "modules/certmatrix/formcertmatrix.h"

#include "testsupport/childshellfuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return childshellfuzz::Run<TFormCertMatrix>(data, size, "CertMatrix", nullptr, nullptr, "TFormCateView");
}
