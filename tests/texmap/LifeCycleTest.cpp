/*
 * Tests the life cycle of a Quiltra map: creating it with and without loading, refusing host
 * allocations at each point of creating, filling, updating and cloning, freeing sub-maps through
 * DeleteThis and Reset, the render bracket, cloning through a RemapDir, and the viewport texture's
 * reuse and release. Each test makes maps with newMap, fills their table with appendSubMap and
 * brings them up to date with updateAt before reading their cached shading fields. CountingHandle
 * and CountingHandleMaker count the viewport textures made and released, so a test can tell a
 * reused texture from a remade one.
 */
#include "host/bitmaps/BitmapTexture.h"
#include "host/maps/Animate.h"
#include "host/references/HostHeap.h"
#include "imtl.h"
#include "iparamm2.h"
#include "tests/texmap/TexmapFixtures.h"
#include "texmap/ParamBlock.h"

#include <cstdlib>
#include <vector>

namespace {

// A parameter and the value a new or reset map holds for it.
struct ResetValue {
    ParamID id;
    float value; // integers too: every reset value is exact in a float
};
// The values of a new map: the random spans start at zero.
const ResetValue kResetValues[] = {
    {all_gamma, 1.0f}, {all_hue, 0.0f},    {all_sat, 100.0f}, {rnd_gamma, 0.0f}, {rnd_hue, 0.0f},
    {rnd_sat, 0.0f},   {occ_gamma, 50.0f}, {occ_hue, 50.0f},  {occ_sat, 50.0f},  {rnd_by, 0.0f},
    {seed, 12345.0f},  {blur, 1.0f},       {filtering, 0.0f},
};

// Reads each parameter at time 0 as the type its definition declares, so an int parameter is
// compared with the value cut to an int (12345.0f gives 12345). The -1 starting values make a read
// that sets nothing fail, since no reset value is -1.
void expectResetValues(IParamBlock2& block) {
    for (const ResetValue& r : kResetValues) {
        Interval valid = FOREVER;
        const int type = block.GetDesc()->GetParamDef(r.id).type;
        if (type == TYPE_INT) {
            int v = -1;
            block.GetValue(r.id, 0, v, valid);
            EXPECT_EQ(v, static_cast<int>(r.value)) << "parameter " << r.id;
        } else {
            float v = -1.0f;
            block.GetValue(r.id, 0, v, valid);
            EXPECT_EQ(v, r.value) << "parameter " << r.id;
        }
    }
    EXPECT_EQ(block.Count(submaps), 0);
}

// Both runs must give the same block, references and values.
TEST(MapLifeCycle, CreateGivesTheSameNewMapWhetherLoadingOrNot) {
    for (BOOL loading : {FALSE, TRUE}) {
        Quiltra* map = newMap(loading);
        ASSERT_NE(map, nullptr);
        IParamBlock2* block = map->GetParamBlock(0);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->ID(), kParamsBlockId);
        expectResetValues(*block);

        // Before any update the block is the one reference and sub-anim, and no sub-map is shaded.
        EXPECT_EQ(map->NumRefs(), 1);
        EXPECT_EQ(map->NumSubs(), 1);
        EXPECT_EQ(map->NumSubTexmaps(), 0);
        EXPECT_EQ(map->GetReference(0), block);
        EXPECT_EQ(map->SubAnim(0), block);
        EXPECT_STREQ(map->SubAnimName(0).data(), "Parameters");
        // A new map starts outside a render with an empty validity, so its first update must read
        // the block.
        EXPECT_NE(map->shading.outsideRender, 0);
        EXPECT_TRUE(map->ivalid.Empty());
        EXPECT_EQ(map->shading.subMaps, nullptr);

        EXPECT_EQ(map->GetTextureTiling(), 3);
        Matrix3 uv;
        // A translation row is set first, so the identity check proves GetUVTransform overwrote
        // the whole matrix.
        uv.SetRow(3, Point3(1.0f, 2.0f, 3.0f));
        map->GetUVTransform(uv);
        EXPECT_TRUE(uv.IsIdentity());
        // Indices below, at and above zero all give a null name, as the map has no sub-map slots
        // yet.
        for (int i : {-1, 0, 1, 100}) {
            EXPECT_TRUE(map->GetSubTexmapSlotName(i).isNull()) << i;
        }
        MSTR name;
        map->GetClassName(name);
        EXPECT_STREQ(name.data(), "Varitile");
        map->DeleteMe();
    }
}

// Refusing the very first host allocation makes Create give null, and the counter shows exactly
// one refusal.
TEST(MapLifeCycle, CreateGivesNoneWhenTheHostHeapRefuses) {
    const int refusedBefore = RefusedHostAllocations();
    FailHostAllocations(1);
    EXPECT_EQ(quiltraDesc.Create(FALSE), nullptr);
    EXPECT_EQ(RefusedHostAllocations(), refusedBefore + 1);
    // Turns refusal off again, so later tests allocate normally.
    FailHostAllocations(0);
}

TEST(MapLifeCycle, EveryLaterRefusedAllocationLeavesAUsableMapOrNone) {
    // Refuse the k-th host allocation of creating, filling, updating and
    // cloning a map, for every k up to the first run that refuses nothing.
    for (int skip = 0;; ++skip) {
        const int refusedBefore = RefusedHostAllocations();
        // Lets skip allocations through and refuses the next one; once skip passes the number of
        // allocations the run makes, nothing is refused and the loop ends.
        FailHostAllocations(1, skip);
        Quiltra* map = newMap();
        if (map) {
            // A map whose block could not be made shades as an empty list.
            if (map->GetParamBlock(0)) {
                // The nothrow form gives null instead of throwing when memory runs out.
                appendSubMap(*map, new (std::nothrow) RecordingMap());
                appendSubMap(*map, nullptr);
            }
            updateAt(*map, 0);
            MaterialSample sc(7);
            const AColor c = map->EvalColor(sc);
            // Alpha 1 is owed only while the map shades some sub-map; a map left with none may
            // give any colour.
            EXPECT_TRUE(c.a == 1.0f || map->NumSubTexmaps() == 0) << "skip " << skip;
            RemapDir remap;
            // CloneRef may give null when an allocation was refused, so only a clone that exists
            // is updated and deleted.
            if (auto* clone = static_cast<Quiltra*>(remap.CloneRef(map))) {
                updateAt(*clone, 0);
                clone->DeleteMe();
            }
            map->DeleteMe();
        }
        // Read before FailHostAllocations(0) clears the refusal.
        const bool refusedOne = RefusedHostAllocations() > refusedBefore;
        FailHostAllocations(0);
        if (!refusedOne) {
            EXPECT_GT(skip, 1) << "creating a map allocates more than once";
            break;
        }
    }
}

// The host deletes maps through DeleteThis: after an update the map, its
// block and the copy of the table all hold the sub-maps, and every one goes
// once, but for the one another map still holds.
TEST(MapLifeCycle, DeleteThisAfterAnUpdateFreesTheBlockAndTheSubMaps) {
    // Each RecordingMap sets its flag when it is destroyed.
    bool destroyed[3] = {};
    Quiltra* map = newMap();
    Quiltra* other = newMap();
    for (bool& flag : destroyed) {
        appendSubMap(*map, new RecordingMap(AColor(1, 0, 0, 1), &flag));
    }
    appendSubMap(*map, nullptr);
    Texmap* shared = nullptr;
    updateAt(*map, 0);
    // The empty entry is copied too: three sub-maps and one empty entry make four.
    ASSERT_EQ(map->NumSubTexmaps(), 4);
    Interval valid = FOREVER;
    // Entry 2, the third sub-map, goes into the other map's table as well, so two maps hold it.
    map->GetParamBlock(0)->GetValue(submaps, 0, shared, valid, 2);
    appendSubMap(*other, shared);

    map->DeleteThis();
    EXPECT_TRUE(destroyed[0]);
    EXPECT_TRUE(destroyed[1]);
    EXPECT_FALSE(destroyed[2]) << "the other map's table still holds it";
    // The other map's update takes the shared sub-map into its own copy at slot 0.
    updateAt(*other, 0);
    EXPECT_EQ(other->GetSubTexmap(0), shared);
    other->DeleteThis();
    EXPECT_TRUE(destroyed[2]);
}

// After the update the block and the five copied sub-maps make six references.
TEST(MapLifeCycle, ResetDeletesFiveSubMapsAndRestoresTheNewMapsValues) {
    Quiltra* map = newMap();
    bool destroyed[5] = {};
    for (bool& flag : destroyed) {
        appendSubMap(*map, new RecordingMap(AColor(1, 0, 0, 1), &flag));
    }
    IParamBlock2* block = map->GetParamBlock(0);
    // Values away from the reset ones, so the reset has something to restore.
    block->SetValue(rnd_hue, 0, 90.0f);
    block->SetValue(seed, 0, 4711);
    updateAt(*map, 0);
    ASSERT_EQ(map->NumRefs(), 6);

    // Reset must release all five sub-maps and the copy, keep the same block object and return its
    // values to those of a new map.
    map->Reset();
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(destroyed[i]) << "sub-map " << i;
    }
    EXPECT_EQ(map->shading.subMapCount, 0);
    EXPECT_EQ(map->shading.subMaps, nullptr);
    EXPECT_EQ(map->NumRefs(), 1);
    EXPECT_TRUE(map->ivalid.Empty());
    EXPECT_EQ(map->GetParamBlock(0), block);
    expectResetValues(*block);
    map->DeleteMe();
}

TEST(MapLifeCycle, RenderBracketSwitchesTheRenderKeys) {
    Quiltra* map = newMap();
    map->RenderBegin(10, 1);
    // Only RenderBegin with flags 0 clears outsideRender; RenderEnd sets it again.
    EXPECT_NE(map->shading.outsideRender, 0) << "a bracket with flags is not a render";
    map->RenderBegin(10, 0);
    EXPECT_EQ(map->shading.outsideRender, 0);
    map->RenderEnd(10);
    EXPECT_NE(map->shading.outsideRender, 0);
    map->DeleteMe();
}

TEST(MapLifeCycle, CloneOfTwoSubMapsClonesEachOnceAndTheBlock) {
    Quiltra* map = newMap();
    auto* first = new RecordingMap(AColor(1, 0, 0, 1));
    auto* second = new RecordingMap(AColor(0, 1, 0, 1));
    appendSubMap(*map, first);
    appendSubMap(*map, second);
    map->GetParamBlock(0)->SetValue(rnd_gamma, 0, 0.4f);
    map->SetName("Floor boards");
    updateAt(*map, 0);

    RemapDir remap;
    auto* clone = static_cast<Quiltra*>(remap.CloneRef(map));
    ASSERT_NE(clone, nullptr);
    // Though the block and the copy both hold each sub-map, each is cloned only once.
    EXPECT_EQ(first->clonesMade, 1);
    EXPECT_EQ(second->clonesMade, 1);
    EXPECT_EQ(clone->shading.subMapCount, 2);
    EXPECT_EQ(clone->GetSubTexmap(0), remap.FindMapping(first));
    EXPECT_EQ(clone->GetSubTexmap(1), remap.FindMapping(second));
    EXPECT_NE(clone->GetSubTexmap(0), first);
    EXPECT_EQ(clone->GetParamBlock(0), remap.FindMapping(map->GetParamBlock(0)));
    EXPECT_NE(clone->GetParamBlock(0), map->GetParamBlock(0));
    // The clone starts with an empty validity, so it needs its own update, while the source keeps
    // its own.
    EXPECT_TRUE(clone->ivalid.Empty());
    EXPECT_STREQ(clone->GetName().data(), "Floor boards");

    // The clone's block holds the clones, so its update finds them again.
    updateAt(*clone, 0);
    EXPECT_EQ(clone->GetSubTexmap(0), remap.FindMapping(first));
    float rndGamma = 0.0f;
    Interval valid = FOREVER;
    clone->GetParamBlock(0)->GetValue(rnd_gamma, 0, rndGamma, valid);
    EXPECT_EQ(rndGamma, 0.4f);

    // The source is unchanged and independent of its clone.
    EXPECT_EQ(map->GetSubTexmap(0), first);
    EXPECT_EQ(map->GetSubTexmap(1), second);
    EXPECT_FALSE(map->ivalid.Empty());
    clone->DeleteMe();
    // Deleting the clone leaves the source's entries and clone counts untouched.
    EXPECT_EQ(map->GetSubTexmap(1), second);
    EXPECT_EQ(second->clonesMade, 1);
    map->DeleteMe();
}

// Counts its own deletion in a counter that outlives it, so the maker can tell how many textures
// the map released.
class CountingHandle : public TexHandle {
  public:
    CountingHandle(DWORD_PTR h, int& deleted) : handle(h), deletions(deleted) {}
    DWORD_PTR GetHandle() override { return handle; }
    void DeleteThis() override {
        ++deletions;
        delete this;
    }

  private:
    DWORD_PTR handle;
    int& deletions;
};

class CountingHandleMaker : public TexHandleMaker {
  public:
    // Takes the bitmap and frees it, then numbers handles 1, 2, 3 in the order made, so two
    // textures always compare unequal.
    TexHandle* MakeHandle(BITMAPINFO* bitmap) override {
        std::free(bitmap);
        return new CountingHandle(++made, deleted);
    }
    int Size() override { return 8; }
    int made = 0;
    int deleted = 0;
};

TEST(MapLifeCycle, ViewportTextureIsReusedWithinItsValidityAndReleased) {
    Quiltra* map = newMap();
    appendSubMap(*map, new RecordingMap());
    IParamBlock2* block = map->GetParamBlock(0);
    // Keys at 0 and 100: after frame 100 the hue holds still, so textures for 200 and 250 share a
    // validity, while one for 50 is valid for that instant alone.
    AnimateOn();
    block->SetValue(all_hue, 0, 0.0f);
    block->SetValue(all_hue, 100, 90.0f);
    AnimateOff();

    CountingHandleMaker maker;
    const DWORD_PTR before = map->GetActiveTexHandle(200, maker);
    EXPECT_EQ(map->GetActiveTexHandle(250, maker), before) << "after the last key nothing changes";
    EXPECT_EQ(maker.made, 1);
    EXPECT_EQ(maker.deleted, 0);

    // Between the keys the texture holds for its instant alone.
    const DWORD_PTR between = map->GetActiveTexHandle(50, maker);
    EXPECT_NE(between, before);
    EXPECT_EQ(maker.made, 2);
    EXPECT_EQ(maker.deleted, 1) << "the old texture goes before the new one is made";

    // A change of a parameter releases it.
    block->SetValue(rnd_sat, 0, 5.0f);
    EXPECT_EQ(maker.deleted, 2);
    map->ActivateTexDisplay(TRUE);
    map->GetActiveTexHandle(50, maker);
    EXPECT_EQ(maker.made, 3);
    map->ActivateTexDisplay(FALSE);
    // Turning the display off releases the texture made at 50.
    EXPECT_EQ(maker.deleted, 3);
    map->DeleteMe();
    EXPECT_EQ(maker.deleted, 3) << "nothing is left to release";
}

TEST(MapLifeCycle, ViewportTextureOverBitmapsIsMadeOncePerChange) {
    Quiltra* map = newMap();
    // Two bitmap textures receive the map's filtering on update; that push must not count as a
    // change that remakes the texture.
    appendSubMap(*map, new BitmapTexture());
    appendSubMap(*map, new BitmapTexture());
    CountingHandleMaker maker;
    const DWORD_PTR first = map->GetActiveTexHandle(0, maker);
    EXPECT_EQ(map->GetActiveTexHandle(0, maker), first);
    EXPECT_EQ(maker.made, 1) << "the map's push to its bitmaps is no change to the map";

    // A new filtering is pushed again; the texture is still made once.
    map->GetParamBlock(0)->SetValue(filtering, 0, 2);
    const DWORD_PTR second = map->GetActiveTexHandle(0, maker);
    EXPECT_EQ(map->GetActiveTexHandle(0, maker), second);
    EXPECT_EQ(maker.made, 2);
    map->DeleteMe();
}

TEST(MapLifeCycle, DeletingAMapReleasesItsViewportTexture) {
    Quiltra* map = newMap();
    CountingHandleMaker maker;
    map->GetActiveTexHandle(0, maker);
    ASSERT_EQ(maker.made, 1);
    // Deleting the map must release the texture it still held.
    map->DeleteMe();
    EXPECT_EQ(maker.deleted, 1);
}

} // namespace
