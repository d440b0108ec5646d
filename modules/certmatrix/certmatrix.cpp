// CertMatrix's exports: the module frame over the shell window, and the two entry points the
// shell offers without using (its hosted windows get neither from it).
#include "common/forms/moduleframeexports.h"
#include "modules/certmatrix/formcertmatrix.h"

VN_MODULE_FRAME(TFormCertMatrix, _FormCertMatrix);

VN_MODULE_API void Terminate(TForm*)
{
    ::moduleframe::Attach();
}

VN_MODULE_API void RemoveNotice(TForm*)
{
    ::moduleframe::Attach();
}
