// The order form's option tab is the one both order windows share; the form links it in
// accountform_links.cpp (TTAccountForm::OptionTabLinks).
#pragma once

#include "modules/tradepad/shared/optiontab.h"
