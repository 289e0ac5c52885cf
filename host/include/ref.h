#pragma once

#include "animtbl.h"
#include "coreexp.h"
#include "interval.h"
#include "ioapi.h"

#include <map>
#include <vector>

class ReferenceMaker;
class ReferenceTarget;
class RemapDir;

typedef ReferenceTarget* RefTargetHandle;
typedef ReferenceMaker* RefMakerHandle;

// What a change notification answers.
enum RefResult { REF_FAIL = 0, REF_SUCCEED = 1, REF_DONTCARE = 2, REF_STOP = 3 };

// What a change notification says.
typedef unsigned int RefMessage;
// Asks whether a reference would close a loop.
#define REFMSG_LOOPTEST 0x00000010
// The target is being deleted; its references are cleared right after.
#define REFMSG_TARGET_DELETED 0x00000020
// The target's state changed; handed on to the dependents of every
// dependent that succeeds.
#define REFMSG_CHANGE 0x00000050

// Which part of the target changed.
typedef ULONG_PTR PartID;
#define PART_ALL (~PartID(0))

// An object that holds references to targets. The host records every
// reference it makes through ReplaceReference: that record, not what the
// object later reports through GetReference, decides which targets the
// object keeps alive, so a target is deleted exactly when its last
// reference goes.
class CoreExport ReferenceMaker : public Animatable {
  public:
    ReferenceMaker() {}
    virtual ~ReferenceMaker();

    virtual int NumRefs() { return 0; }
    virtual RefTargetHandle GetReference(int) { return NULL; }

  protected:
    // The host hands the object its reference which.
    virtual void SetReference(int, RefTargetHandle) {}

  public:
    // A target of this object changed or is being deleted.
    virtual RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle hTarget, PartID& partID,
                                       RefMessage message) = 0;

    // Makes newtarg this object's reference which. The previous target loses
    // the reference and, when delOld is set and nothing else references it,
    // is deleted. REF_FAIL, and nothing changes, when newtarg reaches this
    // object through its references (or is this object): the reference would
    // close a loop.
    RefResult ReplaceReference(int which, RefTargetHandle newtarg, BOOL delOld = TRUE);
    // Clears reference which; the target is deleted when nothing else references it.
    RefResult DeleteReference(int which);
    RefResult DeleteAllRefsFromMe();

    // The object's own data in a scene file; references are saved by the host.
    virtual IOResult Save(ISave*) { return IO_OK; }
    virtual IOResult Load(ILoad*) { return IO_OK; }

  private:
    friend class ReferenceTarget;

    // Whether this object is start or is reached from it through references.
    bool isReachedFrom(ReferenceTarget* start) const;
    // Drops the host's record of reference which, if any; returns the target.
    ReferenceTarget* unlink(int which);
    void unlinkTarget(ReferenceTarget* target);

    // The host's record, by reference number.
    std::vector<ReferenceTarget*> links;
};

// An object that others can reference. It tells its dependents of its
// changes and of its deletion.
class CoreExport ReferenceTarget : public ReferenceMaker {
  public:
    ReferenceTarget() : deleting(false) {}
    virtual ~ReferenceTarget();

    virtual RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) {
        return REF_SUCCEED;
    }

    // A copy of the object; its own targets are cloned through remap, so
    // that a target reached twice is cloned once.
    virtual RefTargetHandle Clone(RemapDir& remap);
    // Copies what the host keeps for every target; called at the end of Clone.
    virtual void BaseClone(ReferenceTarget* from, ReferenceTarget* to, RemapDir& remap);

    // Tells every dependent. A change is handed on from every dependent that
    // answers REF_SUCCEED to its own dependents.
    RefResult NotifyDependents(Interval changeInt, PartID partID, RefMessage message);

    // The makers that reference this object, one entry per reference.
    int NumDependents() const { return static_cast<int>(dependents.size()); }
    ReferenceMaker* GetDependent(int i) const { return dependents[i]; }

    // Deletes the object: its dependents are told and lose their references
    // to it, its own references go, and then it is destroyed.
    RefResult DeleteMe();
    // Deletes the object when nothing references it any more.
    void MaybeAutoDelete();

  private:
    friend class ReferenceMaker;

    void removeDependent(ReferenceMaker* maker);
    void detachDependents(bool notify);

    std::vector<ReferenceMaker*> dependents;
    bool deleting;
};

// Keeps track of what one clone operation has cloned, so that every target
// is cloned once however many references reach it.
class CoreExport RemapDir : public MaxHeapOperators {
  public:
    virtual ~RemapDir() {}
    // The clone of target, made on first request; null for null.
    virtual RefTargetHandle CloneRef(RefTargetHandle oldTarg);
    virtual RefTargetHandle FindMapping(RefTargetHandle from);
    virtual void AddEntry(RefTargetHandle hfrom, RefTargetHandle hto);

  private:
    std::map<RefTargetHandle, RefTargetHandle> clones;
};

// Clones target with everything it references.
CoreExport RefTargetHandle CloneRefHierarchy(RefTargetHandle oldTarg);
