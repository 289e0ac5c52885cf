/*
 * Gives plug-ins one host interface, made on the first call, that keeps the current time and makes
 * objects of registered classes.
 */
#include "host/plugins/ClassDirectory.h"
#include "maxapi.h"

namespace {

class CoreInterface : public Interface {
  public:
    TimeValue GetTime() override { return time; }
    void SetTime(TimeValue t, BOOL) override { time = t; }
    void* CreateInstance(SClass_ID superID, Class_ID classID) override {
        ClassDesc* cd = FindClassDesc(superID, classID);
        // Null for a class the directory does not know.
        return cd ? cd->Create(FALSE) : nullptr;
    }

  private:
    TimeValue time = 0;
};

} // namespace

Interface* GetCOREInterface() {
    static CoreInterface core;
    return &core;
}
