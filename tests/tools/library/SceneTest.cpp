// The scenes as the README describes them: what each tile is, and each
// scene's own key, the one that varies from tile to tile.
#include "tools/quiltra/scene/SampleKeys.h"
#include "tools/quiltra/scene/TileScene.h"
#include "tools/quiltra/scene/Views.h"

#include <set>

#include <gtest/gtest.h>

namespace {

std::set<std::uint32_t> keysOf(const TileScene& scene, RandomizeBy key) {
    std::set<std::uint32_t> keys;
    for (const SceneTile& tile : scene.Tiles()) {
        keys.insert(tile.KeyBy(key));
    }
    return keys;
}

TEST(Scenes, EachSceneIsKeyedByWhatVariesOverItsTiles) {
    const struct {
        SceneKind kind;
        const char* name;
        RandomizeBy key;
        std::size_t tiles, objects, faces, materials;
    } cases[] = {
        // Twelve rows of boards, each its own object, one material.
        {SceneKind::planks, "planks", kRandomizeByObject, 48, 48, 1, 1},
        // One wall, each brick a face, a material a row.
        {SceneKind::bricks, "bricks", kRandomizeByFace, 72, 1, 72, 12},
        // 8 by 6 squares, each its own face and material.
        {SceneKind::grid, "grid", kRandomizeByMaterial, 48, 1, 48, 48},
    };
    ASSERT_EQ(scenes().size(), std::size(cases));
    EXPECT_EQ(scenes().front().kind, SceneKind::planks) << "the default";
    for (const auto& c : cases) {
        const TileScene scene(c.kind);
        EXPECT_EQ(sceneEntry(c.kind).name, std::string(c.name));
        EXPECT_EQ(sceneNamed(c.name), c.kind);
        EXPECT_EQ(sceneEntry(c.kind).key, c.key) << c.name;
        EXPECT_EQ(scene.Tiles().size(), c.tiles) << c.name;
        EXPECT_EQ(keysOf(scene, kRandomizeByObject).size(), c.objects) << c.name;
        EXPECT_EQ(keysOf(scene, kRandomizeByFace).size(), c.faces) << c.name;
        EXPECT_EQ(keysOf(scene, kRandomizeByMaterial).size(), c.materials) << c.name;
        EXPECT_EQ(keysOf(scene, c.key).size(), c.tiles) << c.name << ": its own key varies";
        EXPECT_FLOAT_EQ(scene.Width(), 3.2f);
        EXPECT_FLOAT_EQ(scene.Height(), 2.4f);
    }
    EXPECT_FALSE(sceneNamed("castle"));
}

TEST(Scenes, TheWallsMaterialIsItsRow) {
    const TileScene wall(SceneKind::bricks);
    for (const SceneTile& tile : wall.Tiles()) {
        EXPECT_EQ(tile.materialId, tile.row);
    }
}

// Every tile is found at its own centre, and nothing on the joints between
// tiles or beyond the scene.
TEST(Scenes, EachTileIsFoundAtItsCentreAndNoneOnAJoint) {
    for (const SceneEntry& entry : scenes()) {
        const TileScene scene(entry.kind);
        for (const SceneTile& tile : scene.Tiles()) {
            const float x = 0.5f * (tile.left + tile.right);
            const float y = 0.5f * (tile.bottom + tile.top);
            EXPECT_EQ(scene.TileAt(x, y), &tile) << entry.name << " row " << tile.row;
            EXPECT_EQ(scene.TileAt(x, tile.top + 0.001f), nullptr)
                << entry.name << ": the joint above row " << tile.row;
        }
        EXPECT_EQ(scene.TileAt(-0.1f, 1.0f), nullptr);
        EXPECT_EQ(scene.TileAt(1.0f, 2.5f), nullptr);
    }
}

TEST(Scenes, KeysAndViewsByName) {
    EXPECT_EQ(keyNames(), (std::vector<std::string>{"material", "object", "face"}))
        << "in the order of the map's choices 0, 1, 2";
    for (const std::string& name : keyNames()) {
        EXPECT_EQ(keyName(*keyNamed(name)), name);
    }
    EXPECT_STREQ(keyName(static_cast<RandomizeBy>(7)), "face") << "any other value keys by face";
    EXPECT_FALSE(keyNamed("node"));
    EXPECT_EQ(views().front().view, View::perspective) << "the default";
    EXPECT_EQ(viewNamed("flat"), View::flat);
    EXPECT_FALSE(viewNamed("side"));
}

} // namespace
