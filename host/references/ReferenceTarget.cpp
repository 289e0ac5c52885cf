/*
 * Manages the dependent side of references: which makers refer to a target, telling them of
 * changes, and cutting them loose when the target goes. DeleteMe and the destructor both mark the
 * target as deleting and detach every dependent. DeleteMe also notifies the dependents first,
 * drops the target's own references and frees the target. RemapDir and CloneRefHierarchy clone a
 * hierarchy so that a target shared within it is cloned once.
 */
#include "host/paramblocks/OpenRollouts.h"
#include "ref.h"

#include <algorithm>

ReferenceTarget::~ReferenceTarget() {
    DetachOpenRollouts(this);
    // Deleted without DeleteMe: the dependents still lose their references.
    deleting = true;
    // With notify false, dependents get no REFMSG_TARGET_DELETED from here; unlinkTarget only
    // clears their slots and calls their SetReference with null.
    detachDependents(false);
}

RefTargetHandle ReferenceTarget::Clone(RemapDir&) {
    return nullptr;
}

void ReferenceTarget::BaseClone(ReferenceTarget*, ReferenceTarget*, RemapDir&) {}

RefResult ReferenceTarget::NotifyDependents(Interval changeInt, PartID partID, RefMessage message) {
    // A maker that references this target twice is told once.
    std::vector<ReferenceMaker*> notified;
    for (ReferenceMaker* maker : dependents) {
        if (std::find(notified.begin(), notified.end(), maker) == notified.end()) {
            notified.push_back(maker);
        }
    }
    for (ReferenceMaker* maker : notified) {
        // An earlier dependent's answer may have dropped this one.
        if (std::find(dependents.begin(), dependents.end(), maker) == dependents.end()) {
            continue;
        }
        PartID part = partID;
        const RefResult result = maker->NotifyRefChanged(changeInt, this, part, message);
        // Only a change answered with REF_SUCCEED travels on, to the maker's own dependents, with
        // whatever part the maker set. When C changes, its maker B is told; if B succeeds, B's
        // makers are told in turn. ReplaceReference refuses loops, so this recursion ends.
        if (message == REFMSG_CHANGE && result == REF_SUCCEED) {
            if (auto* target = dynamic_cast<ReferenceTarget*>(maker)) {
                target->NotifyDependents(changeInt, part, message);
            }
        }
    }
    return REF_SUCCEED;
}

void ReferenceTarget::detachDependents(bool notify) {
    if (notify) {
        NotifyDependents(FOREVER, PART_ALL, REFMSG_TARGET_DELETED);
    }
    // Each unlinkTarget clears every slot of that maker holding this target and removes the maker
    // from dependents once per slot, so the list shrinks on every pass.
    while (!dependents.empty()) {
        dependents.back()->unlinkTarget(this);
    }
}

RefResult ReferenceTarget::DeleteMe() {
    if (deleting) {
        return REF_SUCCEED;
    }
    // Set before anything else, so a second DeleteMe reached during notification returns at once
    // and MaybeAutoDelete leaves this target alone.
    deleting = true;
    detachDependents(true);
    // Dropping its own references may delete targets that nothing else references.
    DeleteAllRefsFromMe();
    DeleteThis();
    return REF_SUCCEED;
}

void ReferenceTarget::MaybeAutoDelete() {
    if (dependents.empty() && !deleting) {
        DeleteMe();
    }
}

void ReferenceTarget::removeDependent(ReferenceMaker* maker) {
    const auto found = std::find(dependents.begin(), dependents.end(), maker);
    if (found != dependents.end()) {
        dependents.erase(found);
    }
}

RefTargetHandle RemapDir::CloneRef(RefTargetHandle target) {
    if (!target) {
        return nullptr;
    }
    // A target reached twice within one hierarchy is cloned once, and the copy is shared.
    if (RefTargetHandle done = FindMapping(target)) {
        return done;
    }
    RefTargetHandle clone = target->Clone(*this);
    AddEntry(target, clone);
    return clone;
}

RefTargetHandle RemapDir::FindMapping(RefTargetHandle from) {
    const auto found = clones.find(from);
    return found == clones.end() ? nullptr : found->second;
}

void RemapDir::AddEntry(RefTargetHandle from, RefTargetHandle to) {
    clones[from] = to;
}

RefTargetHandle CloneRefHierarchy(RefTargetHandle target) {
    // Each call uses a fresh map, so sharing is kept only within one call.
    RemapDir remap;
    return remap.CloneRef(target);
}
