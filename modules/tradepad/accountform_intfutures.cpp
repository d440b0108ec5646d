// The foreign futures panel and its product box.
#include "modules/tradepad/accountform.h"

void TTAccountForm::FillForeignProducts(std::int32_t, const TItemList*) { }

void TTAccountForm::ComboBox302Change(TComponent*) { }
