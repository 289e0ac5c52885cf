#pragma once

#include "coreexp.h"

#include <string>

// The most texels the host reads of one image, width times height, checked
// from the file's header before anything is decoded: a small file can
// declare a picture far larger than the machine can hold. The same on every
// build: 8192 by 8192 unless an application raises it.
constexpr long long kDefaultBitmapTexelLimit = 8192LL * 8192LL;

CoreExport void SetBitmapTexelLimit(long long texels);
CoreExport long long BitmapTexelLimit();

// Why an image of this size is refused; empty when it is not.
CoreExport std::string ImageSizeRefusal(long long width, long long height);
