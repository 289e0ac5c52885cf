/*
 * Tests how the map indexes its references, sub-anims and sub-maps, where the first reference and
 * sub-anim index comes before the sub-maps. Out-of-range and negative indices give nothing and
 * store nothing. The tests also follow how the parameter table and the map's copy of it decide a
 * sub-map's lifetime across changes, deletions and updates. They then check which notifications
 * empty the validity, refresh the open rollout or release the texture handle.
 */
#include "host/paramblocks/ParamMap2.h"
#include "tests/texmap/TexmapFixtures.h"
#include "texmap/ParamBlock.h"

#include <climits>
#include <cstdlib>

namespace {

class ThreeSubMaps : public ::testing::Test {
  protected:
    // Three RecordingMaps, red 0, 0.1 and 0.2, with the middle one unnamed. They are appended to
    // the table, and an update at time 0 copies them into the map. Each destroyed flag records
    // whether that sub-map has been deleted.
    ThreeSubMaps() : map(newMap()) {
        for (int i = 0; i < 3; ++i) {
            subMaps[i] = new RecordingMap(AColor(0.1f * i, 0, 0, 1), &destroyed[i]);
            subMaps[i]->SetName(i == 1 ? "" : "tile");
            appendSubMap(*map, subMaps[i]);
        }
        updateAt(*map, 0);
    }
    ~ThreeSubMaps() override { map->DeleteMe(); }

    Quiltra* map;
    RecordingMap* subMaps[3];
    bool destroyed[3] = {};
};

// Three sub-maps give four references and sub-anims: sub-anim and reference 3 is sub-map 2, so
// those indices run one ahead of the sub-map indices.
TEST_F(ThreeSubMaps, ReferencesTracksAndSubMapsNameTheSameEntries) {
    EXPECT_EQ(map->NumRefs(), 4);
    EXPECT_EQ(map->NumSubs(), 4);
    EXPECT_EQ(map->NumSubTexmaps(), 3);
    EXPECT_EQ(map->SubAnim(3), subMaps[2]);
    EXPECT_EQ(map->GetReference(3), subMaps[2]);
    EXPECT_EQ(map->GetSubTexmap(2), subMaps[2]);
    EXPECT_EQ(map->SubNumToRefNum(3), 3);
    EXPECT_STREQ(map->SubAnimName(3).data(), map->GetSubTexmapTVName(2).data());
    EXPECT_STREQ(map->SubAnimName(3).data(), "tile");
    // Sub-map indices run 0 to 2, so 3 is already outside even though reference 3 exists.
    for (int outside : {-1, 3, 4, 1000}) {
        EXPECT_EQ(map->GetSubTexmap(outside), nullptr) << outside;
    }
    EXPECT_EQ(map->GetReference(4), nullptr);
    EXPECT_EQ(map->SubAnim(4), nullptr);
}

// Every operation that takes an index, on the map and on its sub-map facet,
// gives none for one outside its space, negative ones included, whether the
// map holds sub-maps or none at all (and no array).
void expectNoneOutside(Quiltra& map) {
    // With n sub-maps, references and sub-anims run 0 to n, and sub-maps run 0 to n - 1. For n =
    // 3, reference 3 is valid but sub-map 3 is not.
    const int n = map.NumSubTexmaps();
    const int outsideReferences[] = {-1, -2, -1000, INT_MIN, n + 1, n + 2, INT_MAX};
    for (int i : outsideReferences) {
        EXPECT_EQ(map.SubAnim(i), nullptr) << i;
        EXPECT_EQ(map.GetReference(i), nullptr) << i;
        EXPECT_TRUE(map.SubAnimName(i).isNull()) << i;
    }
    const int outsideSubMaps[] = {-1, -2, INT_MIN, n, n + 1, INT_MAX};
    ISubMap* facet = static_cast<ISubMap*>(map.GetInterface(I_SUBMAP));
    ASSERT_NE(facet, nullptr);
    RecordingMap* stray = new RecordingMap();
    for (int i : outsideSubMaps) {
        EXPECT_EQ(facet->GetSubTexmap(i), nullptr) << i;
        EXPECT_TRUE(facet->GetSubTexmapSlotName(i).isNull()) << i;
        // A slot that took stray would make the map its dependent, so a dependent count of zero
        // shows that every SetSubTexmap call was ignored.
        facet->SetSubTexmap(i, stray);
    }
    EXPECT_EQ(stray->NumDependents(), 0) << "no slot took it";
    stray->DeleteMe();
    EXPECT_EQ(map.NumSubTexmaps(), n);
}

TEST(IndexSpaces, IndicesOutsideGiveNoneOnAMapWithoutSubMaps) {
    Quiltra* map = newMap();
    // A fresh map has no sub-map array at all; the checks run both before and after the first
    // update.
    ASSERT_EQ(map->shading.subMaps, nullptr);
    expectNoneOutside(*map);
    updateAt(*map, 0);
    expectNoneOutside(*map);
    map->DeleteMe();
}

TEST_F(ThreeSubMaps, IndicesOutsideGiveNone) {
    expectNoneOutside(*map);
}

TEST_F(ThreeSubMaps, AnUnnamedSubMapIsGivenOutButNotReferenced) {
    EXPECT_EQ(map->SubAnim(2), subMaps[1]);
    EXPECT_EQ(map->GetSubTexmap(1), subMaps[1]);
    // The unnamed sub-map can be reached as a sub-anim and as a sub-map, but not as a reference.
    EXPECT_EQ(map->GetReference(2), nullptr);
}

TEST_F(ThreeSubMaps, OutOfRangeSlotsStoreNothing) {
    RecordingMap* stray = new RecordingMap();
    // Reference 4 is past the four references, so the count stays at 4.
    map->ReplaceReference(4, stray);
    EXPECT_EQ(map->NumRefs(), 4);
    EXPECT_EQ(map->GetReference(4), nullptr);
    map->SetSubTexmap(3, stray);
    map->SetSubTexmap(-1, stray);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(map->GetSubTexmap(i), subMaps[i]);
    }
    map->DeleteReference(4);
}

// The editor puts a map into a sub-map slot: it takes the table's entry as
// well, so that it stays after the next update and is saved with the map;
// the map it replaced goes when nothing holds it any more.
TEST_F(ThreeSubMaps, SetSubTexmapPutsTheMapIntoTheTable) {
    bool replacementDestroyed = false;
    auto* replacement = new RecordingMap(AColor(), &replacementDestroyed);
    map->SetSubTexmap(1, replacement);
    EXPECT_EQ(map->GetSubTexmap(1), replacement);
    Texmap* entry = nullptr;
    Interval any = FOREVER;
    // Reads entry 1 of the table at time 0, to see that the editor's path also wrote the table.
    map->GetParamBlock(0)->GetValue(submaps, 0, entry, any, 1);
    EXPECT_EQ(entry, replacement);
    // Once both the table and the map's copy have let go of the old sub-map, it is deleted at
    // once.
    EXPECT_TRUE(destroyed[1]) << "nothing holds the replaced sub-map";

    // Setting a parameter empties the validity, as the notification tests show, so the update that
    // follows rebuilds the copy from the table.
    map->GetParamBlock(0)->SetValue(all_hue, 0, 10.0f);
    updateAt(*map, 0);
    EXPECT_EQ(map->GetSubTexmap(1), replacement) << "the next update keeps it";
    EXPECT_EQ(map->GetSubTexmap(0), subMaps[0]);
    EXPECT_EQ(map->GetSubTexmap(2), subMaps[2]);
    EXPECT_FALSE(replacementDestroyed);
}

// Between a change of the table and the next update, the map's copy may
// hold a sub-map that has left the table; deleting it must clear the copy,
// never leave it pointing at freed memory.
TEST_F(ThreeSubMaps, ASubMapThatLeftTheTableIsNeverGivenOutAfterItsDeletion) {
    IParamBlock2* block = map->GetParamBlock(0);
    // Clears entry 1 in the table only; the map's copy still holds the sub-map until the next
    // update.
    block->SetValue(submaps, 0, static_cast<Texmap*>(nullptr), 1);
    EXPECT_FALSE(destroyed[1]) << "the map's copy keeps it until the next update";
    subMaps[1]->DeleteMe();
    ASSERT_TRUE(destroyed[1]);

    // The deleted sub-map is gone from every path: reference 2 and sub-anim 2, sub-map 1, and a
    // clone made after the deletion.
    EXPECT_EQ(map->SubAnim(2), nullptr);
    EXPECT_EQ(map->GetReference(2), nullptr);
    EXPECT_EQ(map->GetSubTexmap(1), nullptr);
    RemapDir remap;
    auto* clone = static_cast<Quiltra*>(remap.CloneRef(map));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetSubTexmap(1), nullptr);
    clone->DeleteMe();

    // After the update, the cleared entry stays as an empty slot, so there are still three
    // sub-maps.
    updateAt(*map, 0);
    EXPECT_EQ(map->NumSubTexmaps(), 3);
    EXPECT_EQ(map->GetSubTexmap(1), nullptr);
    EXPECT_EQ(map->GetSubTexmap(2), subMaps[2]);
}

TEST_F(ThreeSubMaps, ASubMapThatLeftTheTableGoesWithTheNextUpdate) {
    // Removing entry 0 shifts the rest down. Its sub-map survives until the update drops it from
    // the copy; afterwards the former sub-map 1 sits at index 0.
    map->GetParamBlock(0)->Delete(submaps, 0, 1);
    EXPECT_FALSE(destroyed[0]);
    EXPECT_EQ(map->GetSubTexmap(0), subMaps[0]) << "the copy holds until the update";
    updateAt(*map, 0);
    EXPECT_TRUE(destroyed[0]);
    EXPECT_EQ(map->NumSubTexmaps(), 2);
    EXPECT_EQ(map->GetSubTexmap(0), subMaps[1]);
}

// A new map with its rollout open, so that its refreshes can be seen.
class Notifications : public ::testing::Test {
  protected:
    Notifications() : map(newMap()) {
        // Opening the parameter dialog creates the rollout. Its parameter map is cast to
        // RolloutMap, which records each invalidation it is sent.
        dialog = quiltraDesc.CreateParamDlgs(nullptr, &params, map);
        rollout = static_cast<RolloutMap*>(quiltraDesc.GetParamMap(0));
    }
    ~Notifications() override {
        dialog->DeleteThis();
        map->DeleteMe();
    }

    Quiltra* map;
    IMtlParams params;
    IAutoMParamDlg* dialog;
    RolloutMap* rollout;
};

TEST_F(Notifications, OnlyChangesEmptyTheValidity) {
    ASSERT_NE(rollout, nullptr);
    auto* subMap = new RecordingMap();
    appendSubMap(*map, subMap);
    updateAt(*map, 0);
    const std::size_t shownBefore = rollout->Invalidations().size();
    // The target-deleted message and two other codes are each accepted, and each leaves the
    // validity as it was.
    for (RefMessage message :
         {RefMessage(REFMSG_TARGET_DELETED), RefMessage(0x51), RefMessage(0)}) {
        PartID part = PART_ALL;
        EXPECT_EQ(map->NotifyRefChanged(FOREVER, subMap, part, message), REF_SUCCEED);
        EXPECT_FALSE(map->ivalid.Empty()) << message;
    }
    PartID part = PART_ALL;
    // Only REFMSG_CHANGE from a sub-map empties the validity, and it adds nothing to the rollout's
    // invalidations.
    EXPECT_EQ(map->NotifyRefChanged(FOREVER, subMap, part, REFMSG_CHANGE), REF_SUCCEED);
    EXPECT_TRUE(map->ivalid.Empty());
    EXPECT_EQ(rollout->Invalidations().size(), shownBefore)
        << "a sub-map's change shows nothing afresh";
}

// Builds a handle that raises the maker's deleted flag when it is deleted. The maker frees the
// bitmap it is given. The flag is reset on each MakeHandle call, so it always tracks the latest
// handle.
class ConstantHandleMaker : public TexHandleMaker {
  public:
    class Handle : public TexHandle {
      public:
        explicit Handle(bool& deleted) : deletedFlag(deleted) {}
        DWORD_PTR GetHandle() override { return 1; }
        void DeleteThis() override {
            deletedFlag = true;
            delete this;
        }

      private:
        bool& deletedFlag;
    };
    TexHandle* MakeHandle(BITMAPINFO* bitmap) override {
        std::free(bitmap);
        deleted = false;
        return new Handle(deleted);
    }
    int Size() override { return 4; }
    bool deleted = false;
};

TEST_F(Notifications, BlockChangesRefreshTheirParameterAndReleaseTheTexture) {
    ASSERT_NE(rollout, nullptr);
    ConstantHandleMaker maker;
    // Creates the texture handle, so the test can see whether later changes release it.
    map->GetActiveTexHandle(0, maker);
    ASSERT_NE(map->texHandle, nullptr);

    // A change the block reports without naming a parameter keeps the texture.
    PartID part = PART_ALL;
    // A change the block reports without naming a parameter empties the validity and invalidates
    // the whole rollout (id -1), but keeps the texture.
    map->NotifyRefChanged(FOREVER, map->GetParamBlock(0), part, REFMSG_CHANGE);
    EXPECT_TRUE(map->ivalid.Empty());
    EXPECT_FALSE(maker.deleted);
    ASSERT_EQ(rollout->Invalidations().size(), 1u);
    EXPECT_EQ(rollout->Invalidations()[0].id, -1);

    updateAt(*map, 0);
    // Setting a named parameter also releases the texture and clears texHandle. It then
    // invalidates only that parameter's control, with tabIndex -1.
    map->GetParamBlock(0)->SetValue(rnd_hue, 0, 20.0f);
    EXPECT_TRUE(map->ivalid.Empty());
    EXPECT_TRUE(maker.deleted);
    EXPECT_EQ(map->texHandle, nullptr);
    ASSERT_EQ(rollout->Invalidations().size(), 2u);
    EXPECT_EQ(rollout->Invalidations()[1].id, rnd_hue);
    EXPECT_EQ(rollout->Invalidations()[1].tabIndex, -1);
}

} // namespace
