/*
 * Keeps one parameter block's values in the descriptor's parameter order and serves the typed
 * GetValue and SetValue calls through find, which maps a parameter ID to its value and checks the
 * type. Float and integer values hold either one static value or a list of keys sorted by time,
 * which animated interpolates linearly. The map entries of map and table parameters are the
 * block's references, numbered in parameter order by firstRef and refSlot; SetReference is where
 * an entry actually changes, and holders counts the entries holding each target so
 * NotifyRefChanged can name the parameter. SetValue and the table calls tell dependents through
 * changed, and Save and Load write and read values and keys while the map entries come back as
 * references.
 */
#include "host/paramblocks/ParamBlock2.h"

#include "host/maps/Animate.h"
#include "host/paramblocks/ParamTypes.h"
#include "host/scenes/SceneTypeCodes.h"
#include "imtl.h"
#include "ioapi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>

namespace {

// More entries than any scene holds: a count beyond it comes from a damaged file.
constexpr int kMaxTableSize = 1 << 24;

// Clamps only when the definition has a range; a NaN fails the first comparison and so becomes the
// low end. With range 0 to 1, 1.5 gives 1 and -0.2 gives 0.
float clampFloat(const ParamDef& def, float v) {
    if (!def.hasRange) {
        return v;
    }
    if (!(v >= def.rangeLowFloat)) { // also brings NaN to the low end
        return def.rangeLowFloat;
    }
    return v > def.rangeHighFloat ? def.rangeHighFloat : v;
}

// Same as clampFloat for integers: with range 0 to 2, 7 gives 2 and -1 gives 0.
int clampInt(const ParamDef& def, int v) {
    if (!def.hasRange) {
        return v;
    }
    return std::min(std::max(v, def.rangeLowInt), def.rangeHighInt);
}

std::string numberText(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}

// What the user is told of a value read from a scene that lay outside its
// parameter's range: the parameter, the value, the range and the value kept.
std::string outOfRange(const ParamDef& def, const std::string& where, double read, double kept) {
    // Float parameters show the float range and every other type the integer range.
    const bool isFloat = def.type == TYPE_FLOAT;
    return "parameter " + def.int_name + where + ": " + numberText(read) +
           " is outside its range " + numberText(isFloat ? def.rangeLowFloat : def.rangeLowInt) +
           " to " + numberText(isFloat ? def.rangeHighFloat : def.rangeHighInt) + "; brought to " +
           numberText(kept);
}

// A map request accepts any map type, tables included; a string request accepts any type
// isStringType accepts; every other request must match the type exactly.
bool typeReads(int defType, int asType) {
    if (asType == TYPE_TEXMAP) {
        return isTexmapType(defType);
    }
    if (asType == TYPE_STRING) {
        return isStringType(defType);
    }
    return defType == asType;
}

} // namespace

// Every field starts at its definition's default whatever the type, so only the field matching the
// type matters. A map parameter gets one empty entry and a table tab_size empty entries, and
// holders gets one empty count map per parameter.
ParamBlock2::ParamBlock2(ParamBlockDesc2* d) : desc(d) {
    values.resize(static_cast<std::size_t>(desc->Count()));
    holders.resize(values.size());
    for (int i = 0; i < desc->Count(); ++i) {
        const ParamDef& def = desc->ParamAt(i);
        Value& value = values[i];
        value.f = def.defaultFloat;
        value.i = def.defaultInt;
        value.s = def.defaultString.c_str();
        if (def.type == TYPE_TEXMAP) {
            value.maps.assign(1, nullptr);
        } else if (isTableType(def.type)) {
            value.maps.assign(static_cast<std::size_t>(def.tab_size), nullptr);
        }
    }
}

ParamBlock2::~ParamBlock2() = default;

IParamBlock2* CreateParameterBlock2(ParamBlockDesc2* pdesc, ReferenceMaker*) {
    // Null for a null descriptor, or when allocation fails, since nothrow new gives null instead
    // of throwing. The reference maker is not used.
    return pdesc ? new (std::nothrow) ParamBlock2(pdesc) : nullptr;
}

// Null when the ID is unknown, the types don't fit, or, for map types, tabIndex lies outside the
// entries; numbers and strings ignore tabIndex. def, if given, is filled only on success.
ParamBlock2::Value* ParamBlock2::find(ParamID id, int type, int tabIndex, const ParamDef** def) {
    const int index = desc->IDtoIndex(id);
    if (index < 0 || !typeReads(desc->ParamAt(index).type, type)) {
        return nullptr;
    }
    Value& value = values[index];
    if (isTexmapType(type) && (tabIndex < 0 || tabIndex >= static_cast<int>(value.maps.size()))) {
        return nullptr;
    }
    if (def) {
        *def = &desc->ParamAt(index);
    }
    return &value;
}

// Needs at least one key. Outside the keys the nearest end key holds and ivalid is cut to the side
// that key covers; between keys the value is linear and ivalid shrinks to t alone. Example: keys
// (0, 0) and (100, 10) at t = 25 give s = 0.25 and the value 2.5.
float ParamBlock2::animated(const Value& value, TimeValue t, Interval& ivalid) const {
    const std::vector<Key>& keys = value.keys;
    if (t <= keys.front().t) {
        ivalid &= Interval(TIME_NegInfinity, keys.front().t);
        return keys.front().value;
    }
    if (t >= keys.back().t) {
        ivalid &= Interval(keys.back().t, TIME_PosInfinity);
        return keys.back().value;
    }
    // Between two keys the value changes at every tick.
    const auto after = std::upper_bound(keys.begin(), keys.end(), t,
                                        [](TimeValue time, const Key& k) { return time < k.t; });
    // upper_bound gives the first key later than t; since t lies strictly between the end keys,
    // that key is neither the first nor past the last, so a is the key at or before t.
    const Key& b = *after;
    const Key& a = *(after - 1);
    ivalid &= Interval(t, t);
    // Done in double to keep precision over long time spans before rounding back to float.
    const double s = static_cast<double>(t - a.t) / static_cast<double>(b.t - a.t);
    return static_cast<float>(a.value + (static_cast<double>(b.value) - a.value) * s);
}

BOOL ParamBlock2::GetValue(ParamID id, TimeValue t, float& v, Interval& ivalid, int tabIndex) {
    Value* value = find(id, TYPE_FLOAT, tabIndex);
    if (!value) {
        return FALSE;
    }
    // A value without keys returns its static value and leaves ivalid untouched.
    v = value->keys.empty() ? value->f : animated(*value, t, ivalid);
    return TRUE;
}

BOOL ParamBlock2::GetValue(ParamID id, TimeValue t, int& v, Interval& ivalid, int tabIndex) {
    Value* value = find(id, TYPE_INT, tabIndex);
    if (!value) {
        return FALSE;
    }
    // Keyed integers are interpolated as floats and rounded to nearest: keys (0, 0) and (100, 1)
    // at t = 50 give 0.5, which becomes 1.
    v = value->keys.empty() ? value->i : static_cast<int>(std::lround(animated(*value, t, ivalid)));
    return TRUE;
}

BOOL ParamBlock2::GetValue(ParamID id, TimeValue, Texmap*& v, Interval&, int tabIndex) {
    Value* value = find(id, TYPE_TEXMAP, tabIndex);
    if (!value) {
        return FALSE;
    }
    // find has already checked tabIndex against the entries.
    v = value->maps[tabIndex];
    return TRUE;
}

BOOL ParamBlock2::GetValue(ParamID id, TimeValue, const MCHAR*& v, Interval&, int tabIndex) {
    Value* value = find(id, TYPE_STRING, tabIndex);
    if (!value) {
        return FALSE;
    }
    v = value->s.data();
    return TRUE;
}

// A value is keyed while animation is on and the parameter is animatable, or once it has any key.
// Otherwise only the static value changes, integers by truncation, so 2.9 gives 2.
void ParamBlock2::setNumber(const ParamDef& def, Value& value, TimeValue t, float v) {
    const bool keyed = (Animating() && (def.flags & P_ANIMATABLE)) || !value.keys.empty();
    if (!keyed) {
        if (def.type == TYPE_FLOAT) {
            value.f = v;
        } else {
            value.i = static_cast<int>(v);
        }
        return;
    }
    // The first key also sets both static fields to v.
    if (value.keys.empty()) {
        value.f = v;
        value.i = static_cast<int>(v);
    }
    // A key already at t is overwritten; otherwise the new key goes in at its place in time order,
    // which the binary search in animated relies on.
    auto at = std::lower_bound(value.keys.begin(), value.keys.end(), t,
                               [](const Key& k, TimeValue time) { return k.t < time; });
    if (at != value.keys.end() && at->t == t) {
        at->value = v;
    } else {
        value.keys.insert(at, Key{t, v});
    }
}

BOOL ParamBlock2::SetValue(ParamID id, TimeValue t, float v, int tabIndex) {
    const ParamDef* def = nullptr;
    Value* value = find(id, TYPE_FLOAT, tabIndex, &def);
    if (!value) {
        return FALSE;
    }
    // Clamping comes before keying, so no stored key lies outside the range.
    setNumber(*def, *value, t, clampFloat(*def, v));
    changed(id);
    return TRUE;
}

BOOL ParamBlock2::SetValue(ParamID id, TimeValue t, int v, int tabIndex) {
    const ParamDef* def = nullptr;
    Value* value = find(id, TYPE_INT, tabIndex, &def);
    if (!value) {
        return FALSE;
    }
    const int clamped = clampInt(*def, v);
    // Same keyed test as in setNumber.
    if (value->keys.empty() && !(Animating() && (def->flags & P_ANIMATABLE))) {
        value->i = clamped; // exact for every int, not only those a float holds
    } else {
        setNumber(*def, *value, t, static_cast<float>(clamped));
    }
    changed(id);
    return TRUE;
}

BOOL ParamBlock2::SetValue(ParamID id, TimeValue, Texmap* v, int tabIndex) {
    // The index is only used after find succeeds, so it is never -1 where it is used.
    const int index = desc->IDtoIndex(id);
    if (!find(id, TYPE_TEXMAP, tabIndex)) {
        return FALSE;
    }
    // The entry's reference number is the parameter's first reference plus tabIndex; the map lands
    // in the entry through SetReference.
    if (ReplaceReference(firstRef(index) + tabIndex, v) != REF_SUCCEED) {
        return FALSE; // the map reaches this block: it would hold itself
    }
    changed(id);
    return TRUE;
}

BOOL ParamBlock2::SetValue(ParamID id, TimeValue, const MCHAR* v, int tabIndex) {
    Value* value = find(id, TYPE_STRING, tabIndex);
    if (!value) {
        return FALSE;
    }
    value->s = v;
    changed(id);
    return TRUE;
}

// Only tables have a count; a single map parameter, like any other type, gives 0.
int ParamBlock2::Count(ParamID id) {
    const int index = desc->IDtoIndex(id);
    if (index < 0 || !isTableType(desc->ParamAt(index).type)) {
        return 0;
    }
    return static_cast<int>(values[index].maps.size());
}

void ParamBlock2::ZeroCount(ParamID id) {
    SetCount(id, 0);
}

// Ignored for an unknown ID, a non-table or a negative n. Growing adds empty entries that hold no
// target.
void ParamBlock2::SetCount(ParamID id, int n) {
    const int index = desc->IDtoIndex(id);
    if (index < 0 || !isTableType(desc->ParamAt(index).type) || n < 0) {
        return;
    }
    std::vector<Texmap*>& maps = values[index].maps;
    // Release the references of the entries that go, last first.
    for (int j = static_cast<int>(maps.size()) - 1; j >= n; --j) {
        // DeleteReference clears the entry through SetReference, which also updates holders,
        // before resize cuts it away.
        DeleteReference(firstRef(index) + j);
    }
    // The table is the block's last map parameter, so changing its size moves no other parameter's
    // reference numbers.
    maps.resize(static_cast<std::size_t>(n), nullptr);
    changed(id);
}

// Each entry is pushed before its reference is set, so refSlot can already find it; a null el
// appends empty entries. Returns the size afterward. Example: a table of 2 whose first reference
// is 3 puts its first new map at reference 5. Dependents hear of it only if the size changed.
int ParamBlock2::Append(ParamID id, int num, Texmap** el, int) {
    const int index = desc->IDtoIndex(id);
    if (index < 0 || !isTableType(desc->ParamAt(index).type) || num < 0) {
        return 0;
    }
    std::vector<Texmap*>& maps = values[index].maps;
    const std::size_t before = maps.size();
    for (int k = 0; k < num; ++k) {
        maps.push_back(nullptr);
        const int ref = firstRef(index) + static_cast<int>(maps.size()) - 1;
        if (ReplaceReference(ref, el ? el[k] : nullptr) != REF_SUCCEED) {
            maps.pop_back(); // a map that reaches this block is not taken
        }
    }
    if (maps.size() != before) {
        changed(id);
    }
    return static_cast<int>(maps.size());
}

// Returns the size afterward, or unchanged when start or num is out of range; num is cut to the
// entries from start on. Example: size 5, start 1, num 2 copies entries 3 and 4 into 1 and 2,
// releases references 3 and 4, and returns 3.
int ParamBlock2::Delete(ParamID id, int start, int num) {
    const int index = desc->IDtoIndex(id);
    if (index < 0 || !isTableType(desc->ParamAt(index).type)) {
        return 0;
    }
    std::vector<Texmap*>& maps = values[index].maps;
    const int size = static_cast<int>(maps.size());
    if (start < 0 || num <= 0 || start >= size) {
        return size;
    }
    num = std::min(num, size - start);
    const int first = firstRef(index);
    // Move the later entries down one reference at a time, so that an entry
    // that stays keeps a reference throughout, then release the tail.
    for (int j = start; j + num < size; ++j) {
        ReplaceReference(first + j, maps[j + num]);
    }
    for (int j = size - 1; j >= size - num; --j) {
        DeleteReference(first + j);
    }
    maps.resize(static_cast<std::size_t>(size - num));
    changed(id);
    return size - num;
}

// Both key queries give 0 for an unknown ID, and KeyTime also for a key index out of range.
int ParamBlock2::NumKeys(ParamID id) {
    const int index = desc->IDtoIndex(id);
    return index < 0 ? 0 : static_cast<int>(values[index].keys.size());
}

TimeValue ParamBlock2::KeyTime(ParamID id, int key) {
    const int index = desc->IDtoIndex(id);
    if (index < 0 || key < 0 || key >= static_cast<int>(values[index].keys.size())) {
        return 0;
    }
    return values[index].keys[key].t;
}

// The sum of the entry counts before the parameter; non-map parameters have no entries and add
// nothing. Example: a map (one entry) then a table of three puts the table at reference 1 and
// makes NumRefs 4.
int ParamBlock2::firstRef(int paramIndex) const {
    int ref = 0;
    for (int i = 0; i < paramIndex; ++i) {
        ref += static_cast<int>(values[i].maps.size());
    }
    return ref;
}

// Inverse of firstRef: subtracts each parameter's entry count until ref falls inside one. With the
// sizes above, reference 2 is entry 1 of the table. False for a negative or too large number.
bool ParamBlock2::refSlot(int ref, int& paramIndex, int& entry) const {
    if (ref < 0) {
        return false;
    }
    for (int i = 0; i < static_cast<int>(values.size()); ++i) {
        const int size = static_cast<int>(values[i].maps.size());
        if (ref < size) {
            paramIndex = i;
            entry = ref;
            return true;
        }
        ref -= size;
    }
    return false;
}

int ParamBlock2::NumRefs() {
    return firstRef(static_cast<int>(values.size()));
}

RefTargetHandle ParamBlock2::GetReference(int i) {
    int param = 0, entry = 0;
    return refSlot(i, param, entry) ? values[param].maps[entry] : nullptr;
}

// An unknown reference number is ignored. holders stays in step with the entries: the old target's
// count drops and is erased at zero, so every listed target is held by some entry, and the new
// target's count rises.
void ParamBlock2::SetReference(int i, RefTargetHandle rtarg) {
    int param = 0, entry = 0;
    if (!refSlot(i, param, entry)) {
        return;
    }
    Texmap*& slot = values[param].maps[entry];
    std::unordered_map<RefTargetHandle, int>& held = holders[param];
    if (slot) {
        const auto found = held.find(slot);
        if (found != held.end() && --found->second == 0) {
            held.erase(found);
        }
    }
    // The entries of map parameters are maps; any other target is not taken.
    slot =
        rtarg && rtarg->SuperClassID() == TEXMAP_CLASS_ID ? static_cast<Texmap*>(rtarg) : nullptr;
    if (slot) {
        ++held[slot];
    }
}

RefResult ParamBlock2::NotifyRefChanged(Interval, RefTargetHandle hTarget, PartID&,
                                        RefMessage message) {
    // Records the ID of the first parameter holding the target; a deleted target also makes
    // dependents hear of a change. Always answers REF_SUCCEED.
    for (int i = 0; i < static_cast<int>(values.size()); ++i) {
        if (holders[i].count(hTarget) != 0) {
            lastNotifyParamID = desc->ParamAt(i).ID;
            if (message == REFMSG_TARGET_DELETED) {
                // The entry is about to be cleared: the table changes.
                NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
            }
            break;
        }
    }
    return REF_SUCCEED;
}

// Dependents that ask LastNotifyParamID during the notification learn which parameter changed.
void ParamBlock2::changed(ParamID id) {
    lastNotifyParamID = id;
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    // Outside the notification no parameter is the one that changed.
    lastNotifyParamID = -1;
}

// The clone starts at the descriptor's defaults, copies each value and its keys, and gets entries
// sized like this block's but empty, so its references exist for ReplaceReference to fill with
// remapped clones of this block's targets. Null when allocation fails.
RefTargetHandle ParamBlock2::Clone(RemapDir& remap) {
    auto* clone = new (std::nothrow) ParamBlock2(desc);
    if (!clone) {
        return nullptr;
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        clone->values[i].f = values[i].f;
        clone->values[i].i = values[i].i;
        clone->values[i].s = values[i].s;
        clone->values[i].keys = values[i].keys;
        clone->values[i].maps.assign(values[i].maps.size(), nullptr);
    }
    const int refs = NumRefs();
    for (int r = 0; r < refs; ++r) {
        clone->ReplaceReference(r, remap.CloneRef(GetReference(r)));
    }
    BaseClone(this, clone, remap);
    return clone;
}

// Writes the block ID, then one item per parameter in descriptor order: its ID, its scene type
// code and its value, or for map parameters only the entry count, since the maps are the block's
// references. Keys follow only when there are any. Always IO_OK.
IOResult ParamBlock2::Save(ISave* isave) {
    isave->WriteInt("block", desc->ID);
    isave->BeginList("params");
    for (int i = 0; i < desc->Count(); ++i) {
        const ParamDef& def = desc->ParamAt(i);
        const Value& value = values[i];
        isave->BeginItem();
        isave->WriteInt("id", def.ID);
        isave->WriteInt("type", SceneTypeCodeOf(def.type));
        if (def.type == TYPE_FLOAT) {
            isave->WriteFloat("value", value.f);
        } else if (def.type == TYPE_INT) {
            isave->WriteInt("value", value.i);
        } else if (isStringType(def.type)) {
            isave->WriteString("value", value.s);
        } else {
            isave->WriteInt("count", static_cast<int>(value.maps.size()));
        }
        if (!value.keys.empty()) {
            isave->BeginList("keys");
            for (const Key& key : value.keys) {
                isave->BeginItem();
                isave->WriteInt("t", key.t);
                isave->WriteFloat("value", key.value);
                isave->EndItem();
            }
            isave->EndList();
        }
        isave->EndItem();
    }
    isave->EndList();
    return IO_OK;
}

// Reads what Save writes; the first failure ends the loop and is returned, though the open item
// and list are still closed. Values outside their range are clamped with a warning.
IOResult ParamBlock2::Load(ILoad* iload) {
    const int count = iload->OpenList("params");
    if (count < 0) {
        return IO_ERROR;
    }
    IOResult result = IO_OK;
    for (int item = 0; item < count && result == IO_OK; ++item) {
        int id = -1, type = -1;
        if (!iload->OpenItem(item) || !iload->ReadInt("id", id) || !iload->ReadInt("type", type)) {
            result = IO_ERROR;
            break;
        }
        const int index = desc->IDtoIndex(static_cast<ParamID>(id));
        // An id that the cast to ParamID would change fails the IndextoID comparison, so a file
        // value cannot alias another parameter; the stored type must also match the definition.
        if (index < 0 || id != desc->IndextoID(index) ||
            desc->ParamAt(index).type != ParamTypeOfSceneCode(type)) {
            result = IO_ERROR; // a parameter this block does not have
        } else {
            const ParamDef& def = desc->ParamAt(index);
            Value& value = values[index];
            float f = 0.0f;
            int n = 0;
            MSTR s;
            if (def.type == TYPE_FLOAT) {
                // A value that does not read or is not finite fails the load.
                result = iload->ReadFloat("value", f) && std::isfinite(f) ? IO_OK : IO_ERROR;
                value.f = clampFloat(def, f);
                if (result == IO_OK && value.f != f) {
                    iload->Warn(outOfRange(def, "", f, value.f));
                }
            } else if (def.type == TYPE_INT) {
                result = iload->ReadInt("value", n) ? IO_OK : IO_ERROR;
                value.i = clampInt(def, n);
                if (result == IO_OK && value.i != n) {
                    iload->Warn(outOfRange(def, "", n, value.i));
                }
            } else if (isStringType(def.type)) {
                result = iload->ReadString("value", s) ? IO_OK : IO_ERROR;
                value.s = s;
            } else if (iload->ReadInt("count", n) && n >= 0 && n <= kMaxTableSize &&
                       (isTableType(def.type) || n == 1)) {
                // The entries come back as the block's references.
                value.maps.assign(static_cast<std::size_t>(n), nullptr);
                // The counts of the discarded entries go with them.
                holders[index].clear();
            } else {
                result = IO_ERROR;
            }
            // Keys from before the load are always dropped.
            value.keys.clear();
            const int keys = result == IO_OK ? iload->OpenList("keys") : -1;
            for (int k = 0; k < keys && result == IO_OK; ++k) {
                int t = 0;
                // Each key must read, have a value that fits an int so the cast below is defined,
                // come strictly after the previous key, and belong to an animatable parameter.
                if (!iload->OpenItem(k) || !iload->ReadInt("t", t) ||
                    !iload->ReadFloat("value", f) || !(f >= -2147483648.0f && f < 2147483648.0f) ||
                    (!value.keys.empty() && t <= value.keys.back().t) ||
                    !(def.flags & P_ANIMATABLE)) {
                    result = IO_ERROR;
                } else {
                    // Integers compare the truncated value with the clamped one, so only a real
                    // change warns. Example: range 0 to 10 and key 12.7 store 12 but keep 10 with
                    // a warning; 7.5 keeps 7 silently.
                    const float stored = def.type == TYPE_FLOAT ? f : std::trunc(f);
                    const float clamped =
                        def.type == TYPE_FLOAT
                            ? clampFloat(def, f)
                            : static_cast<float>(clampInt(def, static_cast<int>(f)));
                    if (clamped != stored) {
                        iload->Warn(
                            outOfRange(def, ", key at " + std::to_string(t), stored, clamped));
                    }
                    value.keys.push_back(Key{t, clamped});
                }
                iload->CloseItem();
            }
            // The keys list is closed only when it was opened.
            if (keys >= 0) {
                iload->CloseList();
            }
        }
        iload->CloseItem();
    }
    iload->CloseList();
    return result;
}
