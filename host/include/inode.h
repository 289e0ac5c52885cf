#pragma once

#include "coreexp.h"
#include "maxheap.h"

#include <windows.h>

// A node of the scene: one object instance.
class CoreExport INode : public MaxHeapOperators {
  public:
    virtual ~INode() {}

    // The node's number, unique in its scene and stable for the node's life.
    virtual ULONG GetHandle() = 0;
};
