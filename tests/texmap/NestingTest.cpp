// Maps of this class inside one another: legal nesting works as any
// sub-map does, and every way of putting a map inside itself is refused.
#include "imtl.h"
#include "tests/texmap/TexmapFixtures.h"

namespace {

Texmap* entryOf(Quiltra& map, int i) {
    Texmap* entry = nullptr;
    Interval any = FOREVER;
    map.GetParamBlock(0)->GetValue(submaps, 0, entry, any, i);
    return entry;
}

// What a map shows and holds, to compare before and after a refused change.
struct Held {
    int count;
    std::vector<Texmap*> entries;
    std::vector<Texmap*> subMaps;
};

Held heldBy(Quiltra& map) {
    Held held{map.GetParamBlock(0)->Count(submaps), {}, {}};
    for (int i = 0; i < held.count; ++i) {
        held.entries.push_back(entryOf(map, i));
    }
    for (int i = 0; i < map.NumSubTexmaps(); ++i) {
        held.subMaps.push_back(map.GetSubTexmap(i));
    }
    return held;
}

void expectUnchanged(Quiltra& map, const Held& before, const char* what) {
    const Held now = heldBy(map);
    EXPECT_EQ(now.count, before.count) << what;
    EXPECT_EQ(now.entries, before.entries) << what;
    EXPECT_EQ(now.subMaps, before.subMaps) << what;
}

// Every operation that walks the sub-maps ends: a change, an update, a
// sample, a clone.
void expectEverythingEnds(Quiltra& map) {
    map.GetParamBlock(0)->SetValue(all_hue, 0, 5.0f);
    updateAt(map, 0);
    MaterialSample sc(3);
    const AColor c = map.EvalColor(sc);
    EXPECT_EQ(c.a, 1.0f);
    RemapDir remap;
    auto* clone = static_cast<Quiltra*>(remap.CloneRef(&map));
    ASSERT_NE(clone, nullptr);
    updateAt(*clone, 0);
    EXPECT_EQ(clone->NumSubTexmaps(), map.NumSubTexmaps());
    clone->DeleteMe();
}

TEST(NestedMaps, AMapCannotHoldItself) {
    Quiltra* map = newMap();
    appendSubMap(*map, new RecordingMap());
    updateAt(*map, 0);
    const Held before = heldBy(*map);

    appendSubMap(*map, map);
    expectUnchanged(*map, before, "appended to its own table");
    EXPECT_FALSE(map->GetParamBlock(0)->SetValue(submaps, 0, static_cast<Texmap*>(map), 0));
    expectUnchanged(*map, before, "set as its own table's entry");
    map->SetSubTexmap(0, map);
    expectUnchanged(*map, before, "set as its own sub-map");
    updateAt(*map, 0);
    expectUnchanged(*map, before, "after an update");
    expectEverythingEnds(*map);
    map->DeleteMe();
}

TEST(NestedMaps, TwoMapsCannotHoldEachOther) {
    Quiltra* outer = newMap();
    Quiltra* inner = newMap();
    appendSubMap(*inner, new RecordingMap());
    appendSubMap(*outer, inner);
    updateAt(*outer, 0);
    const Held before = heldBy(*inner);

    appendSubMap(*inner, outer);
    expectUnchanged(*inner, before, "the outer map appended to the inner one's table");
    inner->SetSubTexmap(0, outer);
    expectUnchanged(*inner, before, "the outer map set as the inner one's sub-map");

    // Nor through a third map between them; a fourth keeps the outer map
    // when the third goes.
    Quiltra* holder = newMap();
    appendSubMap(*holder, outer);
    Quiltra* middle = newMap();
    appendSubMap(*middle, outer);
    appendSubMap(*inner, middle);
    expectUnchanged(*inner, before, "a map holding the outer one, appended to the inner one");
    middle->DeleteMe();

    expectEverythingEnds(*outer);
    holder->DeleteMe();
}

// A map of this class is a sub-map like any other: picked, updated, varied
// in its own right and cloned with its holder.
TEST(NestedMaps, AMapOfThisClassServesAsASubMap) {
    Quiltra* outer = newMap();
    Quiltra* inner = newMap();
    appendSubMap(*inner, new RecordingMap(AColor(0.2f, 0.4f, 0.6f, 1.0f)));
    appendSubMap(*outer, inner);
    updateAt(*outer, 0);
    ASSERT_EQ(outer->GetSubTexmap(0), inner);
    EXPECT_EQ(inner->NumSubTexmaps(), 1) << "updated by its holder";
    MaterialSample sc(1);
    const AColor c = outer->EvalColor(sc);
    EXPECT_EQ(c, AColor(0.2f, 0.4f, 0.6f, 1.0f)) << "no variation at the reset values";

    Quiltra* other = newMap();
    outer->SetSubTexmap(0, other);
    EXPECT_EQ(outer->GetSubTexmap(0), other);
    expectEverythingEnds(*outer);
    outer->DeleteMe();
}

} // namespace
