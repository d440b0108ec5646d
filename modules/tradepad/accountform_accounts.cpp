// Account selection and the product tabs of an account.
#include "modules/tradepad/accountform.h"

void TTAccountForm::ComboBox1Change(TComponent*) { }
