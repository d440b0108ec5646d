// Batch add and the batch option set-up.
#include "modules/tradepad/accountform.h"

bool TTAccountForm::BatchOptionAllowed() const
{
    return false;
}
