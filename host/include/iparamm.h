#pragma once

#include "custcont.h"
#include "paramtype.h"

// A spinner step that follows the value's size.
#define SPIN_AUTOSCALE -1.0f
