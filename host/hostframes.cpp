/*
 * Anchors the class's virtual table with its one out-of-line virtual function.
 */
#include "host/hostframes.h"

THostFrames::~THostFrames() = default;
