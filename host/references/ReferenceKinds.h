#pragma once

#include "maxtypes.h"

// What a host class's own references hold, for the scene loader: a file
// that names an object of another kind for one of them is refused instead
// of handing the class an object it would take for what it is not. A class
// answers it through GetInterface(I_REFERENCE_KINDS); the loader knows
// parameter blocks and their map parameters without it.
constexpr ULONG I_REFERENCE_KINDS = 0x7F000001;

class ReferenceKinds {
  public:
    struct Kind {
        SClass_ID superClass; // 0: the class has no reference of that number
        const char* name;     // what belongs there, for the error
    };
    virtual Kind KindOfReference(int i) = 0;

  protected:
    ~ReferenceKinds() = default;
};
