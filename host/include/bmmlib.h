#pragma once

#include "maxheap.h"
#include "strbasic.h"
#include "utilexp.h"

#include <vector>

// The filter of a file dialog as the system reads it: strings laid end to
// end, each with its terminator, in pairs of a description and a pattern,
// ended by an empty string.
class UtilExport FilterList : public MaxHeapOperators {
  public:
    // Adds s and its terminator.
    void Append(const MCHAR* s);
    // The strings appended so far; an empty list when there are none.
    operator const MCHAR*();

  private:
    std::vector<MCHAR> buffer;
};
