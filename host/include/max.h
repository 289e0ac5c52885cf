#pragma once

// The host's core interfaces, in one include.
#include "acolor.h"
#include "animtbl.h"
#include "box2.h"
#include "color.h"
#include "coreexp.h"
#include "imtl.h"
#include "inode.h"
#include "interval.h"
#include "ioapi.h"
#include "matrix3.h"
#include "maxapi.h"
#include "maxheap.h"
#include "maxtypes.h"
#include "plugapi.h"
#include "point3.h"
#include "ref.h"
#include "strbasic.h"
#include "strclass.h"
#include "tab.h"

#include <windows.h>
