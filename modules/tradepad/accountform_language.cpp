// The form's texts from the language library.
#include "modules/tradepad/accountform.h"

void TTAccountForm::ApplyLanguage()
{
    // The form keeps the texts of its design until the language texts are filled in.
}
