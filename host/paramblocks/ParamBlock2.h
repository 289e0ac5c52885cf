#pragma once

#include "iparamb2.h"

#include <unordered_map>
#include <vector>

// The host's parameter block. Animatable values get keys while animation
// is on and are interpolated between them. The maps in the block's tables
// are its references, in parameter order.
class PB2Export ParamBlock2 : public IParamBlock2 {
  public:
    explicit ParamBlock2(ParamBlockDesc2* desc);
    ~ParamBlock2() override;

    SClass_ID SuperClassID() override { return PARAMETER_BLOCK2_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(PARAMETER_BLOCK2_CLASS_ID, 0); }

    BlockID ID() override { return desc->ID; }
    ParamBlockDesc2* GetDesc() override { return desc; }
    ParamID LastNotifyParamID() override { return lastNotifyParamID; }

    BOOL GetValue(ParamID id, TimeValue t, float& v, Interval& ivalid, int tabIndex = 0) override;
    BOOL GetValue(ParamID id, TimeValue t, int& v, Interval& ivalid, int tabIndex = 0) override;
    BOOL GetValue(ParamID id, TimeValue t, Texmap*& v, Interval& ivalid, int tabIndex = 0) override;
    BOOL GetValue(ParamID id, TimeValue t, const MCHAR*& v, Interval& ivalid,
                  int tabIndex = 0) override;

    // With animation on, an animatable value gets a key at t; a value that
    // has keys already gets one at t in any case.
    BOOL SetValue(ParamID id, TimeValue t, float v, int tabIndex = 0) override;
    BOOL SetValue(ParamID id, TimeValue t, int v, int tabIndex = 0) override;
    BOOL SetValue(ParamID id, TimeValue t, Texmap* v, int tabIndex = 0) override;
    BOOL SetValue(ParamID id, TimeValue t, const MCHAR* v, int tabIndex = 0) override;

    int Count(ParamID id) override;
    void ZeroCount(ParamID id) override;
    void SetCount(ParamID id, int n) override;
    int Append(ParamID id, int num, Texmap** el, int allocExtra = 0) override;
    int Delete(ParamID id, int start, int num) override;

    // Keys of an animated value: their times, in order.
    int NumKeys(ParamID id);
    TimeValue KeyTime(ParamID id, int key);

    int NumRefs() override;
    RefTargetHandle GetReference(int i) override;
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle hTarget, PartID& partID,
                               RefMessage message) override;
    RefTargetHandle Clone(RemapDir& remap) override;

    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;

  protected:
    void SetReference(int i, RefTargetHandle rtarg) override;

  private:
    struct Key {
        TimeValue t;
        float value;
    };
    struct Value {
        float f = 0.0f;
        int i = 0;
        MSTR s;
        std::vector<Key> keys;
        std::vector<Texmap*> maps; // one entry for a map, the entries of a table
    };

    Value* find(ParamID id, int type, int tabIndex, const ParamDef** def = nullptr);
    float animated(const Value& value, TimeValue t, Interval& ivalid) const;
    void setNumber(const ParamDef& def, Value& value, TimeValue t, float v);
    int firstRef(int paramIndex) const;
    bool refSlot(int ref, int& paramIndex, int& entry) const;
    void changed(ParamID id);

    ParamBlockDesc2* desc;
    std::vector<Value> values; // in the descriptor's parameter order
    // For each parameter, how many of its entries hold each target: a
    // target's notification finds its parameter at once, however long the
    // table.
    std::vector<std::unordered_map<RefTargetHandle, int>> holders;
    ParamID lastNotifyParamID = -1;
};
