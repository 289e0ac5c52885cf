#pragma once

#include "maxheap.h"

#include <stdlib.h>
#include <string.h>

// A growable table of plain values (pointers, numbers, structures without
// constructors), moved about as bytes.
template <class T>
class Tab : public MaxHeapOperators {
  public:
    Tab() : th(NULL), count(0), capacity(0) {}
    Tab(const Tab& other) : th(NULL), count(0), capacity(0) { Append(other.count, other.th); }
    ~Tab() { free(th); }
    Tab& operator=(const Tab& other) {
        if (this != &other) {
            count = 0;
            Append(other.count, other.th);
        }
        return *this;
    }

    int Count() const { return count; }
    // Empties the table and keeps its storage.
    void ZeroCount() { count = 0; }
    // Grows or shrinks the table to n entries; new entries are left as they are.
    void SetCount(int n) {
        if (n >= 0 && Resize(n)) {
            count = n;
        }
    }
    T& operator[](int i) const { return th[i]; }
    T* Addr(int i) const { return th + i; }

    // Appends num entries copied from el, with room for allocExtra more;
    // answers the index of the first, or -1 when there is no memory.
    int Append(int num, const T* el, int allocExtra = 0) {
        if (num <= 0) {
            return count;
        }
        if (count + num > capacity && !Resize(count + num + allocExtra)) {
            return -1;
        }
        memcpy(th + count, el, sizeof(T) * num);
        count += num;
        return count - num;
    }
    // Removes num entries from start on; answers the count left.
    int Delete(int start, int num) {
        if (start < 0 || num <= 0 || start >= count) {
            return count;
        }
        if (start + num > count) {
            num = count - start;
        }
        memmove(th + start, th + start + num, sizeof(T) * (count - start - num));
        count -= num;
        return count;
    }
    // Makes room for n entries; false when there is no memory.
    bool Resize(int n) {
        if (n <= capacity) {
            return true;
        }
        void* more = realloc(th, sizeof(T) * n);
        if (!more) {
            return false;
        }
        th = static_cast<T*>(more);
        capacity = n;
        return true;
    }

  private:
    T* th;
    int count;
    int capacity;
};
