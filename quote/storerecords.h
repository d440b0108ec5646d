// The records moved to common/records, where every library that reads them in place finds them.
#pragma once

#include "common/records/storerecords.h"
