/*
 * Host string held in a std::string; building or assigning from a null pointer gives the empty
 * string, so data() never answers null.
 */
#pragma once

#include "maxheap.h"
#include "strbasic.h"

#include <string>

// The host's string.
class CStr : public MaxHeapOperators {
  public:
    CStr() {}
    CStr(const MCHAR* s) : text(s ? s : "") {}

    const MCHAR* data() const { return text.c_str(); }
    operator const MCHAR*() const { return text.c_str(); }
    int Length() const { return static_cast<int>(text.size()); }
    // True for the empty string, including one made from null; Length counts bytes, not
    // characters.
    bool isNull() const { return text.empty(); }

    CStr& operator=(const MCHAR* s) {
        text = s ? s : "";
        return *this;
    }
    bool operator==(const CStr& other) const { return text == other.text; }
    bool operator!=(const CStr& other) const { return text != other.text; }

  private:
    std::string text;
};

typedef CStr MSTR;
typedef CStr TSTR;
