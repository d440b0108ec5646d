// The shaped-window unit: region scripts, the region components, the caption region and its
// controls, the outside shapes, and the region editor.
#pragma once

#include "host/shapes/captionregion.h"
#include "host/shapes/captiontext.h"
#include "host/shapes/externalregion.h"
#include "host/shapes/formmessages.h"
#include "host/shapes/menuhotspot.h"
#include "host/shapes/regioncomp.h"
#include "host/shapes/regionproperty.h"
#include "host/shapes/regionscript.h"
#include "host/shapes/systembutton.h"
