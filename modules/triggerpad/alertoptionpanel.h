// The alert-order form's option tab: the option tab both order windows share
// (modules/tradepad/shared/optiontab.h) over this form's controls, steps and style, and the option
// strategy another window sends.
#pragma once

#include "modules/tradepad/shared/optiontab.h"

#include <memory>

class TOrderAlertForm;

namespace triggerpad {

// The form's option tab (its complex panel follows with the form's controls, MakeComplexOption).
std::unique_ptr<TOptionTab> MakeOptionTab(TOrderAlertForm& form);
// The complex panel and its first-item leg lists over the form's controls, under this form's
// rules (a kind couples the legs from the first leg's side, a leg change refills the legs' lists, a
// product heading locks the legs' panel).
void MakeComplexOption(TOrderAlertForm& form, TOptionTab& tab);

// A strategy of a linked window (a TLinkedOptionStrategy): one leg on the simple panel, two on the
// complex panel; numbers outside the tables change nothing.
void ApplyOptionStrategy(TOrderAlertForm& form, void* strategy);

} // namespace triggerpad
