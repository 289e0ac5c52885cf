#include "ref.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

ReferenceMaker::~ReferenceMaker() {
    // The object is mostly destroyed here, so SetReference is not called:
    // only the host's records go, and targets that nothing else references.
    // One reference at a time, and from the record itself: a target deleted
    // on the way may take others with it, but none that this object still
    // holds, since its own record keeps them referenced until their turn;
    // and a target deleted outright meanwhile clears its slot here.
    for (std::size_t slot = 0; slot < links.size(); ++slot) {
        if (ReferenceTarget* target = unlink(static_cast<int>(slot))) {
            target->MaybeAutoDelete();
        }
    }
}

ReferenceTarget* ReferenceMaker::unlink(int which) {
    if (which < 0 || which >= static_cast<int>(links.size()) || !links[which]) {
        return nullptr;
    }
    ReferenceTarget* target = links[which];
    links[which] = nullptr;
    while (!links.empty() && !links.back()) {
        links.pop_back();
    }
    target->removeDependent(this);
    return target;
}

void ReferenceMaker::unlinkTarget(ReferenceTarget* target) {
    for (int slot = static_cast<int>(links.size()) - 1; slot >= 0; --slot) {
        if (slot < static_cast<int>(links.size()) && links[slot] == target) {
            unlink(slot);
            SetReference(slot, nullptr);
        }
    }
}

bool ReferenceMaker::isReachedFrom(ReferenceTarget* start) const {
    if (start == this) {
        return true;
    }
    if (start->links.empty()) {
        return false; // the common case, a leaf: no search
    }
    std::vector<const ReferenceMaker*> pending{start};
    std::unordered_set<const ReferenceMaker*> seen{start};
    while (!pending.empty()) {
        const ReferenceMaker* maker = pending.back();
        pending.pop_back();
        for (ReferenceTarget* target : maker->links) {
            if (target == this) {
                return true;
            }
            if (target && seen.insert(target).second) {
                pending.push_back(target);
            }
        }
    }
    return false;
}

RefResult ReferenceMaker::ReplaceReference(int which, RefTargetHandle newtarg, BOOL delOld) {
    if (which < 0) {
        return REF_FAIL;
    }
    if (newtarg && newtarg->deleting) {
        return REF_FAIL;
    }
    // A target that reaches this object would close a loop, along which
    // every change and every walk of the references would go round forever.
    if (newtarg && isReachedFrom(newtarg)) {
        return REF_FAIL;
    }
    // Link the new target first, so that a target that stays in the slot is
    // never left without a reference in between.
    if (newtarg) {
        newtarg->dependents.push_back(this);
    }
    ReferenceTarget* old = unlink(which);
    if (newtarg) {
        if (which >= static_cast<int>(links.size())) {
            links.resize(static_cast<std::size_t>(which) + 1, nullptr);
        }
        links[which] = newtarg;
    }
    SetReference(which, newtarg);
    if (old && old != newtarg && delOld) {
        old->MaybeAutoDelete();
    }
    return REF_SUCCEED;
}

RefResult ReferenceMaker::DeleteReference(int which) {
    if (which < 0) {
        return REF_FAIL;
    }
    ReferenceTarget* old = unlink(which);
    SetReference(which, nullptr);
    if (old) {
        old->MaybeAutoDelete();
    }
    return REF_SUCCEED;
}

RefResult ReferenceMaker::DeleteAllRefsFromMe() {
    while (!links.empty()) {
        DeleteReference(static_cast<int>(links.size()) - 1);
    }
    return REF_SUCCEED;
}
