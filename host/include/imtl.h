#pragma once

#include "acolor.h"
#include "coreexp.h"
#include "interval.h"
#include "matrix3.h"
#include "maxheap.h"
#include "plugapi.h"
#include "point3.h"
#include "ref.h"
#include "strclass.h"

#include <windows.h>

class INode;
class MtlBase;
class ShadeContext;
class Texmap;
class UVGen;

// The host's category text for compositor texture maps.
extern CoreExport const MCHAR* const TEXMAP_CAT_COMP;

// The interface ID under which a material or map offers its ISubMap facet.
#define I_SUBMAP 0x00001050

// The kind of slot a sub-map stands in.
#define MAPSLOT_TEXTURE 0

// Tiling flags of a texture map's coordinates.
#define U_WRAP (1 << 0)
#define V_WRAP (1 << 1)

// The material editor's interface for a map's parameter dialogs.
class CoreExport IMtlParams : public MaxHeapOperators {
  public:
    virtual ~IMtlParams() {}
};

// A map's dialog in the material editor.
class CoreExport ParamDlg : public MaxHeapOperators {
  public:
    virtual ~ParamDlg() {}
    virtual Class_ID ClassID() = 0;
    virtual void SetThing(ReferenceTarget* m) = 0;
    virtual ReferenceTarget* GetThing() = 0;
    virtual void SetTime(TimeValue) {}
    virtual void ReloadDialog() {}
    virtual void DeleteThis() = 0;
    virtual void ActivateDlg(BOOL) {}
};

// The sub-maps of a material or texture map, as the material editor walks them.
class CoreExport ISubMap {
  public:
    virtual ~ISubMap() {}

    virtual int NumSubTexmaps() { return 0; }
    virtual Texmap* GetSubTexmap(int) { return NULL; }
    virtual int MapSlotType(int) = 0;
    virtual void SetSubTexmap(int, Texmap*) {}
    virtual int SubTexmapOn(int) { return 1; }
    virtual MSTR GetSubTexmapSlotName(int) { return MSTR(); }
    virtual BOOL SetDlgThing(ParamDlg*) { return FALSE; }
    virtual ReferenceTarget* GetRefTarget() = 0;

    // The track-view name of sub-map i: its slot name, or else the
    // sub-map's own name, or "None" for an empty slot.
    MSTR GetSubTexmapTVName(int i);
};

// The base of materials and texture maps.
class CoreExport MtlBase : public ReferenceTarget, public ISubMap {
  public:
    MtlBase() : gbufID(0) {}

    // Copies what the host keeps for every map: its name and G-buffer ID.
    MtlBase& operator=(const MtlBase& m);

    MSTR& GetName() { return name; }
    void SetName(MSTR s) { name = s; }

    // The G-buffer ID the user gave the map; 0 when none.
    ULONG GetGBufID() { return gbufID; }
    void SetGBufID(ULONG id) { gbufID = id; }

    // Brings the map up to date at t; valid is narrowed to the span over
    // which the map's state holds.
    virtual void Update(TimeValue t, Interval& valid) = 0;
    virtual void Reset() = 0;
    virtual Interval Validity(TimeValue t) = 0;
    virtual ParamDlg* CreateParamDlg(HWND hwMtlEdit, IMtlParams* imp) = 0;

    void* GetInterface(ULONG id);
    int MapSlotType(int) { return MAPSLOT_TEXTURE; }
    ReferenceTarget* GetRefTarget() { return this; }

    IOResult Save(ISave* isave);
    IOResult Load(ILoad* iload);

  private:
    MSTR name;
    ULONG gbufID;
};

// Generates a texture's coordinates for a shading sample.
class CoreExport UVGen : public MtlBase {
  public:
    SClass_ID SuperClassID() { return UVGEN_CLASS_ID; }
    virtual BOOL IsStdUVGen() { return FALSE; }
};

// A texture the viewport draws with.
class CoreExport TexHandle : public MaxHeapOperators {
  public:
    virtual ~TexHandle() {}
    virtual DWORD_PTR GetHandle() = 0;
    virtual void DeleteThis() = 0;
};

// Makes viewport textures from bitmaps of maps.
class CoreExport TexHandleMaker : public MaxHeapOperators {
  public:
    virtual ~TexHandleMaker() {}
    // Takes the bitmap, which the maker frees, and returns its texture.
    virtual TexHandle* MakeHandle(BITMAPINFO* bminf) = 0;
    // The edge length in pixels of the square bitmaps the viewport wants.
    virtual int Size() = 0;
};

// A texture map: evaluated by the renderer at every shading sample.
class CoreExport Texmap : public MtlBase {
  public:
    SClass_ID SuperClassID() { return TEXMAP_CLASS_ID; }

    // The viewport's view of the map.
    virtual BOOL SupportTexDisplay() { return FALSE; }
    virtual DWORD_PTR GetActiveTexHandle(TimeValue, TexHandleMaker&) { return 0; }
    virtual void ActivateTexDisplay(BOOL) {}

    virtual AColor EvalColor(ShadeContext& sc) = 0;
    // The intensity of the colour, unless the map knows better.
    virtual float EvalMono(ShadeContext& sc);
    virtual Point3 EvalNormalPerturb(ShadeContext& sc) = 0;

    virtual void GetUVTransform(Matrix3& uvtrans) { uvtrans.IdentityMatrix(); }
    virtual int GetTextureTiling() { return U_WRAP | V_WRAP; }
    virtual UVGen* GetTheUVGen() { return NULL; }

    // A bitmap of the map over one tile of texture space at t, as the
    // viewport shows it, forceW by forceH pixels or else the maker's size.
    // valid receives the span over which the bitmap holds. The caller
    // hands the bitmap to the maker, which frees it.
    BITMAPINFO* GetVPDisplayDIB(TimeValue t, TexHandleMaker& thmaker, Interval& valid,
                                BOOL mono = FALSE, int forceW = 0, int forceH = 0);
};

// What the renderer knows about one shading sample, handed to every map that
// the sample evaluates. Each context also keeps a small cache of map results,
// so that a map evaluated several times for one sample is computed once.
class CoreExport ShadeContext : public MaxHeapOperators {
  public:
    ShadeContext() : mtlNum(0), gBufferId(0) {}
    virtual ~ShadeContext() {}

    // The material number of the face being shaded.
    int mtlNum;

    virtual INode* Node() = 0;
    virtual int FaceNumber() = 0;
    // Texture coordinates of the sample and their change across one pixel:
    // DUVW gives the extent along each axis, DUVWdXY the change from this
    // pixel to the next one along the image's x and along its y, which also
    // tells a filter the footprint's shape. Unless the renderer knows
    // better, the footprint is the box that DUVW spans.
    virtual Point3 UVW(int channel = 0);
    virtual Point3 DUVW(int channel = 0);
    virtual void DUVWdXY(Point3& dx, Point3& dy, int channel = 0);
    // The bump basis: how far the shaded point moves, in the renderer's
    // space, for one unit of u, of v and of w. A map's normal perturbation
    // is made of these vectors. Unless the renderer knows better, texture
    // space is the renderer's space.
    virtual void DPdUVW(Point3 dP[3], int channel = 0);
    virtual void SetGBufferID(int gbid) { gBufferId = gbid; }
    int GBufferID() const { return gBufferId; }

    // True fills the value with what map stored for this sample.
    virtual BOOL GetCache(Texmap* map, AColor& c);
    virtual BOOL GetCache(Texmap* map, float& f);
    virtual BOOL GetCache(Texmap* map, Point3& p);
    virtual void PutCache(Texmap* map, const AColor& c);
    virtual void PutCache(Texmap* map, const float f);
    virtual void PutCache(Texmap* map, const Point3& p);

    // Forgets every cached value: the renderer calls it between samples.
    void ResetCache();

  private:
    template <typename Value>
    struct Cache {
        enum { size = 8 };
        Texmap* maps[size];
        Value values[size];
        int used;
        int next; // slot overwritten when the cache is full

        Cache() : used(0), next(0) {}
        bool get(Texmap* map, Value& value) const;
        void put(Texmap* map, const Value& value);
        void reset() { used = next = 0; }
    };

    Cache<AColor> colorCache;
    Cache<float> monoCache;
    Cache<Point3> vectorCache;
    int gBufferId;
};
