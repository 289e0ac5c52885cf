#pragma once

#include "coreexp.h"
#include "iparamb2Typedefs.h"
#include "maxheap.h"
#include "maxtypes.h"
#include "plugapi.h"
#include "strclass.h"

class IParamBlock2;

// Something the host can animate, show in its track view and delete. The
// virtual operations stand in the host's table order, which plug-ins built
// for a release rely on.
class CoreExport Animatable : public MaxHeapOperators {
  public:
    Animatable() {}
    virtual ~Animatable();

#if MAX_RELEASE >= MAX_RELEASE_R12
    // Destroys the object and frees its memory. The host calls it; plug-ins
    // override it to free on their own heap. This release moved it up from
    // after the class identity.
    virtual void DeleteThis();
#endif

    virtual void GetClassName(MSTR& s);
    virtual SClass_ID SuperClassID() = 0;
    virtual Class_ID ClassID() = 0;

#if MAX_RELEASE < MAX_RELEASE_R12
    virtual void DeleteThis();
#endif

    // The object's tracks in the track view.
    virtual int NumSubs() {
        return 0;
    }
    virtual Animatable* SubAnim(int) {
        return NULL;
    }
    virtual MSTR SubAnimName(int) {
        return MSTR();
    }
    virtual int SubNumToRefNum(int) {
        return -1;
    }

    // The renderer brackets every render with these two.
    virtual int RenderBegin(TimeValue, ULONG = 0) {
        return 0;
    }
    virtual int RenderEnd(TimeValue) {
        return 0;
    }

    virtual int NumParamBlocks() {
        return 0;
    }
    virtual IParamBlock2* GetParamBlock(int) {
        return NULL;
    }
    virtual IParamBlock2* GetParamBlockByID(BlockID) {
        return NULL;
    }

    // The interface the object offers under id, or null.
    virtual void* GetInterface(ULONG) {
        return NULL;
    }

  private:
    Animatable(const Animatable&);
    Animatable& operator=(const Animatable&);
};
