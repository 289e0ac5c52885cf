/*
 * Test doubles for the reference system. Probe is a reference target with three slots that logs
 * every notification it receives as a sender and message pair, then replies with a result the test
 * can set. ProbeMap is a texture map whose evaluation returns default-constructed values. Both set
 * a caller's flag to true in their destructor, so a test can see exactly when an owner's release
 * ends their life.
 */
#pragma once

#include "ref.h"

#include <vector>

// A target with a few reference slots of its own, which records what it is
// told and flags its destruction.
class Probe : public ReferenceTarget {
  public:
    explicit Probe(bool* destroyed = nullptr) : destroyedFlag(destroyed) {}
    ~Probe() override {
        if (destroyedFlag) {
            *destroyedFlag = true;
        }
    }
    SClass_ID SuperClassID() override { return 0x7E57; }
    Class_ID ClassID() override { return Class_ID(0x7E57, 0x7E57); }

    int NumRefs() override { return 3; }
    // Indices outside 0 to 2 give null instead of reading beyond slots.
    RefTargetHandle GetReference(int i) override { return i >= 0 && i < 3 ? slots[i] : nullptr; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle hTarget, PartID&,
                               RefMessage message) override {
        // Logged in arrival order before replying, so messages.back() is always the latest
        // notification.
        messages.push_back({hTarget, message});
        return answer;
    }

    struct Message {
        RefTargetHandle from;
        RefMessage message;
    };
    std::vector<Message> messages;
    // Returned from every notification, so a test can make the probe reply with something other
    // than success.
    RefResult answer = REF_SUCCEED;
    RefTargetHandle slots[3] = {};

  protected:
    // Out-of-range indices are silently ignored, matching GetReference's bounds.
    void SetReference(int i, RefTargetHandle target) override {
        if (i >= 0 && i < 3) {
            slots[i] = target;
        }
    }

  private:
    // Null means destruction goes unreported.
    bool* destroyedFlag;
};

#include "imtl.h"

// A texture map that flags its destruction.
class ProbeMap : public Texmap {
  public:
    explicit ProbeMap(bool* destroyed = nullptr) : destroyedFlag(destroyed) {}
    ~ProbeMap() override {
        if (destroyedFlag) {
            *destroyedFlag = true;
        }
    }
    Class_ID ClassID() override { return Class_ID(0x7E57, 0x3A9); }
    // Evaluation gives default-constructed colours and normals, and validity is FOREVER, so the
    // map only matters for its lifetime.
    AColor EvalColor(ShadeContext&) override { return AColor(); }
    Point3 EvalNormalPerturb(ShadeContext&) override { return Point3(); }
    void Update(TimeValue, Interval&) override {}
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }
    ParamDlg* CreateParamDlg(HWND, IMtlParams*) override { return nullptr; }

  private:
    bool* destroyedFlag;
};
