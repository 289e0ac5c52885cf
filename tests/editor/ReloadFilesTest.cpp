/*
 * Tests of Quiltra::ReloadFiles. Each bitmap texture in the table reads its file again exactly
 * once. Duplicates, empty entries, other classes and textures that have left the table are passed
 * over, and the map then updates at the current time. open() fills the table through a scripted
 * file dialog, and loads() reads the textures' load counts before and after.
 */
#include "tests/editor/EditorFixtures.h"
#include "tests/host/HostFixtures.h"

#include <vector>

namespace {

class ReloadFiles : public EditorTest {
  protected:
    // Fills the table with bitmap textures for the names, as "Open files" does.
    void open(const std::vector<std::string>& names) {
        PickInNextFileDialog("/pics", names);
        // A null owner is enough here, since only the table's contents matter.
        map->OpenFiles(nullptr);
    }
    static std::vector<int> loads(const std::vector<Texmap*>& bitmaps) {
        std::vector<int> counts;
        for (Texmap* bitmap : bitmaps) {
            counts.push_back(loadsOf(bitmap));
        }
        return counts;
    }
};

TEST_F(ReloadFiles, EveryBitmapTextureReadsItsFileOnceThenTheMapUpdates) {
    open({"a.jpg", "b.jpg", "c.jpg"});
    const std::vector<Texmap*> bitmaps = table();
    const std::vector<int> before = loads(bitmaps);
    // Moving the time to 480 shows the closing update uses the interface's current time, not 0.
    GetCOREInterface()->SetTime(480);

    map->ReloadFiles();

    const std::vector<int> after = loads(bitmaps);
    for (std::size_t i = 0; i < bitmaps.size(); ++i) {
        EXPECT_EQ(after[i], before[i] + 1) << "entry " << i;
    }
    EXPECT_EQ(table(), bitmaps);
    EXPECT_TRUE(map->ivalid.InInterval(480)) << "updated at the current time";
}

// One bitmap in two entries (a user may set one map into two slots): its
// file is read once, as are those of the bitmaps around it.
TEST_F(ReloadFiles, ABitmapInTwoEntriesReadsItsFileOnce) {
    open({"a.jpg", "b.jpg"});
    std::vector<Texmap*> bitmaps = table();
    // Append adds entries 2 and 3 pointing at the same two textures, so reloading each entry in
    // turn would read each file twice.
    map->pblock->Append(submaps, 2, bitmaps.data());
    ASSERT_EQ(table(), (std::vector<Texmap*>{bitmaps[0], bitmaps[1], bitmaps[0], bitmaps[1]}));
    const std::vector<int> before = loads(bitmaps);

    map->ReloadFiles();

    EXPECT_EQ(loads(bitmaps), (std::vector<int>{before[0] + 1, before[1] + 1}));
}

TEST_F(ReloadFiles, WithAnEmptyTableOnlyUpdates) {
    // Changing seed leaves the map invalid, so a valid map afterwards shows the update ran.
    map->pblock->SetValue(seed, 0, 4242);
    ASSERT_FALSE(map->ivalid.InInterval(0));

    map->ReloadFiles();

    EXPECT_TRUE(table().empty());
    EXPECT_TRUE(map->ivalid.InInterval(0));
    // rndSeed in the shading copy matching the block confirms the update took in the change with
    // nothing to reload.
    EXPECT_EQ(map->shading.rndSeed, 4242);
}

TEST_F(ReloadFiles, PassesOverSubMapsOfOtherClassesAndEmptyEntries) {
    open({"a.jpg", "b.jpg"});
    std::vector<Texmap*> bitmaps = table();
    bool otherDestroyed = false;
    // ProbeMap sets otherDestroyed if it is destroyed, so the test can see it survived the reload.
    Texmap* other = new ProbeMap(&otherDestroyed);
    other->SetName("other");
    map->pblock->SetCount(submaps, 4);
    map->pblock->SetValue(submaps, 0, other, 3); // entry 2 stays empty
    // Updating first puts all four entries into the copy, so the closing comparison is over a full
    // table.
    update();
    const std::vector<int> before = loads(bitmaps);

    map->ReloadFiles();

    EXPECT_EQ(loads(bitmaps), (std::vector<int>{before[0] + 1, before[1] + 1}));
    EXPECT_EQ(table(), (std::vector<Texmap*>{bitmaps[0], bitmaps[1], nullptr, other}));
    EXPECT_FALSE(otherDestroyed);
    EXPECT_EQ(copy(), table());
}

TEST_F(ReloadFiles, LeavesAloneASubMapThatHasLeftTheTable) {
    open({"gone.jpg", "kept.jpg"});
    const std::vector<Texmap*> bitmaps = table();
    // Watch the one that leaves: the holder keeps it alive afterwards.
    auto* holder = new Probe();
    holder->ReplaceReference(0, bitmaps[0]);
    // Deleting from the block without an update leaves gone.jpg in the copy, so ReloadFiles must
    // go by the block.
    map->pblock->Delete(submaps, 0, 1);
    ASSERT_EQ(copy(), bitmaps) << "no update since: the copy still has it";
    const std::vector<int> before = loads(bitmaps);

    map->ReloadFiles();

    EXPECT_EQ(loadsOf(bitmaps[0]), before[0]) << "not in the table: not reloaded";
    EXPECT_EQ(loadsOf(bitmaps[1]), before[1] + 1);
    // The closing update rebuilds the copy from the block, so the departed texture is no longer in
    // it.
    EXPECT_EQ(copy(), (std::vector<Texmap*>{bitmaps[1]}));
    holder->DeleteMe();
}

} // namespace
