#pragma once

#include "imtl.h"
#include "iparamb2.h"
#include "shading/ShadingFields.h"
#include "shading/VariationTables.h"

// The Varitile texture map. It holds its settings and its list of sub-maps
// in one parameter block, and keeps a plain copy of them, made by every
// update, for the shading threads to read.
//
// The sub-maps live in the block's table, which holds the references that
// are saved with the scene. The map's own copy, subMaps, is its references
// 1 to n, its tracks 1 to n and its sub-maps 0 to n - 1; the map references
// every entry of the copy itself, so that a sub-map that leaves the table
// lives on until the next update replaces the copy, and is never given out
// after it has been deleted.
class Quiltra : public Texmap {
  public:
    Quiltra();
    ~Quiltra();

    void GetClassName(MSTR& s);
    SClass_ID SuperClassID() { return TEXMAP_CLASS_ID; }
    Class_ID ClassID();
    void DeleteThis() { delete this; }

    int NumSubs() { return shading.subMapCount + 1; }
    Animatable* SubAnim(int i);
    MSTR SubAnimName(int i);
    int SubNumToRefNum(int subNum) { return subNum; }

    int RenderBegin(TimeValue t, ULONG flags = 0);
    int RenderEnd(TimeValue t);

    int NumParamBlocks() { return 1; }
    IParamBlock2* GetParamBlock(int) { return pblock; }
    IParamBlock2* GetParamBlockByID(BlockID id);
    // I_SHADING_FIELDS gives the fields shading reads.
    void* GetInterface(ULONG id);

    int NumRefs() { return shading.subMapCount + 1; }
    RefTargetHandle GetReference(int i);
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle hTarget, PartID& partID,
                               RefMessage message);
    RefTargetHandle Clone(RemapDir& remap);

    void Update(TimeValue t, Interval& valid);
    void Reset();
    Interval Validity(TimeValue t);
    // The rollout, with its procedure for the commands below.
    ParamDlg* CreateParamDlg(HWND hwMtlEdit, IMtlParams* imp);

    // The rollout's commands. OpenFiles replaces the table with one new
    // bitmap texture per file picked in the file dialog, which owner owns;
    // ReloadFiles has the table's bitmap textures read their files again.
    // Both end with an update at the current time.
    void OpenFiles(HWND owner);
    void ReloadFiles();

    BOOL SupportTexDisplay() { return TRUE; }
    DWORD_PTR GetActiveTexHandle(TimeValue t, TexHandleMaker& thmaker);
    void ActivateTexDisplay(BOOL onoff);

    AColor EvalColor(ShadeContext& sc);
    float EvalMono(ShadeContext& sc);
    Point3 EvalNormalPerturb(ShadeContext& sc);
    void GetUVTransform(Matrix3& uvtrans) { uvtrans.IdentityMatrix(); }
    int GetTextureTiling() { return U_WRAP | V_WRAP; }

    int NumSubTexmaps() { return shading.subMapCount; }
    Texmap* GetSubTexmap(int i);
    void SetSubTexmap(int i, Texmap* m);
    int SubTexmapOn(int) { return 1; }
    MSTR GetSubTexmapSlotName(int) { return MSTR(); }

    // The map's state. The update is the only writer of the shading fields
    // and of the copy of the table; shading reads them on many threads.
    IParamBlock2* pblock;         // reference 0
    Interval ivalid;              // over which the state below holds
    ShadingFields shading;        // subMaps, the key, the seed, the variation
    VariationTables factorTables; // the variation's factors per draw, for shading
    int lastFiltering;            // pushed to the bitmap sub-maps
    float lastBlur;               // pushed to the bitmap sub-maps' generators
    TexHandle* texHandle;         // the viewport's texture, owned
    Interval texHandleValid;      // over which texHandle holds
    // The highest reference beyond 1 to n that the host holds for the map,
    // 0 for none; released by the next update or reset.
    int unreportedRefs;
    // While the update pushes filtering and blur to the bitmaps: the changes
    // they report are the update's own, and it reads them afterwards.
    bool pushing;

  protected:
    void SetReference(int i, RefTargetHandle rtarg);

  private:
    // lastFiltering before the first push, and whenever the next update
    // must push whatever the values.
    enum { kNothingPushed = -1 };

    // Whether reference (and track) i is one of the sub-maps, 1 to n.
    bool isSubMapRef(int i) const;
    void releaseTexHandle();
    // Replaces the copy of the table with the table's entries at t; false
    // when the copy could not be allocated and the map shades none for now.
    bool refreshSubMaps(TimeValue t);
    void pushFilteringAndBlur(TimeValue t);
};
