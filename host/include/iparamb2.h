#pragma once

#include "PB2Export.h"
#include "iparamb2Typedefs.h"
#include "iparamm.h"
#include "maxheap.h"
#include "paramtype.h"
#include "plugapi.h"
#include "ref.h"
#include "tab.h"

#include <string>
#include <vector>

class ClassDesc2;
class IAutoMParamDlg;
class IMtlParams;
class IParamMap2;
class ParamBlockDesc2;
class ParamMap2UserDlgProc;
class Texmap;

// Block flags of a descriptor.
#define P_CLASS_PARAMS 0x0001
// The block is made with every object and installed as its reference whose
// number follows the flags.
#define P_AUTO_CONSTRUCT 0x0002
// The block has an automatic rollout, whose template, title, masks and
// procedure follow.
#define P_AUTO_UI 0x0004

// Parameter flags.
#define P_ANIMATABLE 0x00000001
#define P_VARIABLE_SIZE 0x00001000

// Tags inside a parameter's specification; every specification and the
// whole list end with end. They lie outside the range of parameter IDs.
enum ParamTags { p_ui = -(1 << 30), p_validator, p_range, p_default, p_ms_default, end };

// Controls of the automatic rollout.
enum ControlType2 { TYPE_SPINNER = 1, TYPE_RADIO };

// A block of parameter values made from a descriptor. Values are read and
// written by parameter ID, at a time and a table index; the maps in the
// block's tables are its references.
class PB2Export IParamBlock2 : public ReferenceTarget {
  public:
    virtual BlockID ID() = 0;
    virtual ParamBlockDesc2* GetDesc() = 0;
    // While the block tells its dependents of a change: the parameter that
    // changed, or -1 for a change of no one parameter.
    virtual ParamID LastNotifyParamID() = 0;

    // Each read narrows ivalid to the span over which the value holds and
    // answers FALSE for an unknown ID, a wrong type or an index outside the table.
    virtual BOOL GetValue(ParamID id, TimeValue t, float& v, Interval& ivalid,
                          int tabIndex = 0) = 0;
    virtual BOOL GetValue(ParamID id, TimeValue t, int& v, Interval& ivalid, int tabIndex = 0) = 0;
    virtual BOOL GetValue(ParamID id, TimeValue t, Texmap*& v, Interval& ivalid,
                          int tabIndex = 0) = 0;
    virtual BOOL GetValue(ParamID id, TimeValue t, const MCHAR*& v, Interval& ivalid,
                          int tabIndex = 0) = 0;

    // Numbers are brought into the parameter's range. A map that reaches the
    // block through its references (its owner, say) is refused: FALSE, and
    // the entry stays.
    virtual BOOL SetValue(ParamID id, TimeValue t, float v, int tabIndex = 0) = 0;
    virtual BOOL SetValue(ParamID id, TimeValue t, int v, int tabIndex = 0) = 0;
    virtual BOOL SetValue(ParamID id, TimeValue t, Texmap* v, int tabIndex = 0) = 0;
    virtual BOOL SetValue(ParamID id, TimeValue t, const MCHAR* v, int tabIndex = 0) = 0;

    // Tables. Append leaves out a map that the block refuses (see SetValue)
    // and answers the table's new size.
    virtual int Count(ParamID id) = 0;
    virtual void ZeroCount(ParamID id) = 0;
    virtual void SetCount(ParamID id, int n) = 0;
    virtual int Append(ParamID id, int num, Texmap** el, int allocExtra = 0) = 0;
    virtual int Delete(ParamID id, int start, int num) = 0;
};

// One parameter of a block, as its descriptor defines it.
struct PB2Export ParamDef {
    ParamDef();

    ParamID ID;
    std::string int_name;
    int type;
    int flags;
    StringResID local_name;
    int tab_size; // initial size of a table

    bool hasDefault;
    float defaultFloat;
    int defaultInt;
    std::string defaultString;

    bool hasRange;
    float rangeLowFloat, rangeHighFloat;
    int rangeLowInt, rangeHighInt;

    // The rollout control the parameter is tied to.
    int uiType; // 0, TYPE_SPINNER or TYPE_RADIO
    int editType;
    std::vector<int> ctrlIDs; // edit and spinner, or one per radio button
    float scale;
};

// Describes a parameter block: written by a plug-in as one declarative
// argument list (block settings, then one specification per parameter,
// each closed by end, and end to close the list) and registered with its
// owner. The list is checked as it is read: a malformed one stops the
// program with a message that names the block and the parameter, when the
// library that holds it is loaded.
class PB2Export ParamBlockDesc2 : public MaxHeapOperators {
  public:
    // The flags are taken as an int: the last argument before a variable
    // list must keep its type when passed.
    ParamBlockDesc2(BlockID ID, const MCHAR* int_name, StringResID local_name, ClassDesc2* cd,
                    int flags, ...);
    ~ParamBlockDesc2();

    BlockID ID;
    std::string int_name;
    StringResID local_name;
    ClassDesc2* cd;
    USHORT flags;
    int ref_no; // the owner's reference that holds the block; -1 for none
    int dlg_template;
    StringResID title;
    int test_flags;
    int rollup_flags;

    int Count() const { return static_cast<int>(paramdefs.size()); }
    ParamID IndextoID(int index) const;
    int IDtoIndex(ParamID id) const; // -1 for an unknown ID
    const ParamDef& GetParamDef(ParamID id) const;
    const ParamDef& ParamAt(int index) const { return paramdefs[index]; }

    // The procedure of the automatic rollout's map: the open rollout made
    // last takes it at once, and rollouts opened later start with it.
    void SetUserDlgProc(MapID map_id, ParamMap2UserDlgProc* proc = NULL);
    ParamMap2UserDlgProc* GetUserDlgProc(MapID map_id = 0) const;
    // A discarded procedure is not handed to later rollouts.
    void ForgetUserDlgProc(const ParamMap2UserDlgProc* proc);

  private:
    ParamBlockDesc2(const ParamBlockDesc2&);
    ParamBlockDesc2& operator=(const ParamBlockDesc2&);

    std::vector<ParamDef> paramdefs;
    ParamMap2UserDlgProc* dlgProc;
};

// A class descriptor that owns parameter block descriptors: it makes every
// new object's automatic blocks and builds their rollouts.
class PB2Export ClassDesc2 : public ClassDesc {
  public:
    ClassDesc2() {}
    ~ClassDesc2();

    int NumParamBlockDescs() { return pbDescs.Count(); }
    ParamBlockDesc2* GetParamBlockDesc(int i);
    ParamBlockDesc2* GetParamBlockDescByID(BlockID id);
    void AddParamBlockDesc(ParamBlockDesc2* pbd);
    void InvalidateUI(ParamBlockDesc2* pbd);
    // For each descriptor built automatically, a new block installed as the
    // owner's reference the descriptor names.
    void MakeAutoParamBlocks(ReferenceMaker* owner);
    int NumParamMaps() { return paramMaps.Count(); }
    IParamMap2* GetParamMap(ParamBlockDesc2* pbd, MapID map_id = 0);
    IParamMap2* GetParamMap(int i);
    void SetUserDlgProc(ParamBlockDesc2* pbd, ParamMap2UserDlgProc* proc = NULL);
    ParamMap2UserDlgProc* GetUserDlgProc(ParamBlockDesc2* pbd, MapID map_id = 0);

    // Refreshes parameter id (all table entries for -1) in the open rollouts.
    void InvalidateUI(ParamBlockDesc2* pbd, ParamID id, int tabIndex = -1);
    void SetUserDlgProc(ParamBlockDesc2* pbd, MapID map_id, ParamMap2UserDlgProc* proc = NULL);
    // The material editor's rollouts for obj, one per automatic-rollout block.
    IAutoMParamDlg* CreateParamDlgs(HWND hwMtlEdit, IMtlParams* imp, ReferenceTarget* obj);

    // The substitute host's own bookkeeping of descriptors and rollouts.
    void RemoveParamBlockDesc(ParamBlockDesc2* pbd);
    void AddParamMap(IParamMap2* map);
    void RemoveParamMap(IParamMap2* map);
    // The open rollout of pbd's blocks made last; null when none is open.
    IParamMap2* NewestParamMap(const ParamBlockDesc2* pbd);
    // Whether an open rollout holds proc.
    bool HoldsUserDlgProc(const ParamMap2UserDlgProc* proc);

  private:
    Tab<ParamBlockDesc2*> pbDescs;
    Tab<IParamMap2*> paramMaps;
};

// Makes a block from its descriptor, with every value at its default.
PB2Export IParamBlock2* CreateParameterBlock2(ParamBlockDesc2* pdesc, ReferenceMaker* iowner);
