#pragma once

#include "utilexp.h"

#include <new>

#include <stddef.h>

// Objects handed between the host and plug-ins are allocated on the host's
// heap, so that whichever side deletes them frees them with the right heap.
// The plain new-expression throws std::bad_alloc when the heap has no
// memory; new (std::nothrow) yields null instead.
class UtilExport MaxHeapOperators {
  public:
    static void* operator new(size_t size);
    static void* operator new[](size_t size);
    static void* operator new(size_t size, const std::nothrow_t&) throw();
    static void* operator new[](size_t size, const std::nothrow_t&) throw();
    static void* operator new(size_t, void* place) throw() { return place; }
    static void operator delete(void* p) throw();
    static void operator delete[](void* p) throw();
    static void operator delete(void* p, const std::nothrow_t&) throw();
    static void operator delete[](void* p, const std::nothrow_t&) throw();
    static void operator delete(void*, void*) throw() {}
};
