// Symbol visibility of the platform libraries: everything is hidden unless marked.
#pragma once

#define PLAT_API __attribute__((visibility("default")))
