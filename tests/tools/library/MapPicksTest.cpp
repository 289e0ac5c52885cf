// The picks the tool reports, from a map the plug-in module makes: the map's
// own fields, so that the seed, the key and the table are the map's.
#include "tests/tools/FirstDraw.h"
#include "tests/tools/library/ScratchFolder.h"
#include "tools/quiltra/plugin/KeyChoice.h"
#include "tools/quiltra/plugin/PictureMap.h"
#include "tools/quiltra/plugin/PluginSession.h"
#include "tools/quiltra/scene/SampleKeys.h"
#include "tools/quiltra/scene/TileScene.h"
#include "tools/quiltra/settings/MapParameters.h"
#include "tools/quiltra/settings/PictureSettings.h"

namespace {

class MapPicks : public ScratchFolder {
  protected:
    MapPicks() {
        std::string error;
        plugin = PluginSession::Open(error);
        EXPECT_TRUE(plugin) << error;
        for (const char* name : {"a.png", "b.png", "c.png"}) {
            writeImage(dir / name, 0.5f, 0.5f, 0.5f);
            images.push_back((dir / name).string());
        }
    }

    std::unique_ptr<PictureMap> make(const PictureSettings& settings, SceneKind scene) {
        parameters = std::make_unique<MapParameters>(plugin->MapClass());
        const RandomizeBy key = sceneEntry(scene).key;
        return PictureMap::Make(*plugin, *parameters, settings, images, &key);
    }

    std::unique_ptr<PluginSession> plugin;
    std::unique_ptr<MapParameters> parameters;
    std::vector<std::string> images;
};

TEST_F(MapPicks, EveryKeyPicksAsTheGeneratorDrawsWithTheMapsSeed) {
    ASSERT_TRUE(plugin);
    PictureSettings settings;
    const std::unique_ptr<PictureMap> picture = make(settings, SceneKind::grid);
    ASSERT_TRUE(picture->Picks().Known());
    EXPECT_EQ(picture->Picks().EntryCount(), 3);
    EXPECT_EQ(picture->Table(), images);
    for (const std::uint32_t seed : {12345u, 777u}) {
        picture->Set("seed", std::to_string(seed));
        for (std::uint32_t key = 0; key <= 300; ++key) {
            const KeyChoice choice = choiceOfKey(*picture, key);
            const int pick = firstDraw(key, seed) % 3;
            EXPECT_EQ(choice.pick.pick, pick) << "key " << key << ", seed " << seed;
            EXPECT_EQ(choice.file, images[static_cast<std::size_t>(pick)]);
        }
    }
}

// A scene's tiles are keyed as the map keys them: by the scene's own key
// unless the settings name one.
TEST_F(MapPicks, TilesAreKeyedByTheScenesKeyOrTheOneSet) {
    ASSERT_TRUE(plugin);
    const TileScene bricks(SceneKind::bricks);
    PictureSettings settings;
    std::unique_ptr<PictureMap> picture = make(settings, SceneKind::bricks);
    EXPECT_EQ(picture->Key(), kRandomizeByFace);
    for (const SceneTile& tile : bricks.Tiles()) {
        EXPECT_EQ(choiceOfTile(*picture, tile).key, static_cast<std::uint32_t>(tile.face));
    }
    settings.Set("rnd-by", "material");
    picture = make(settings, SceneKind::bricks);
    EXPECT_EQ(picture->Key(), kRandomizeByMaterial);
    for (const SceneTile& tile : bricks.Tiles()) {
        EXPECT_EQ(choiceOfTile(*picture, tile).key, static_cast<std::uint32_t>(tile.row));
    }
}

// The tint reported is the map's: its parameters as set, distributions and
// all; a span of 0 gives every key the overall value.
TEST_F(MapPicks, TheTintIsTheMapsParameters) {
    ASSERT_TRUE(plugin);
    PictureSettings settings;
    settings.Set("all-hue", "120");
    settings.Set("all-gamma", "2.5");
    settings.Set("all-sat", "40");
    const std::unique_ptr<PictureMap> picture = make(settings, SceneKind::grid);
    for (std::uint32_t key = 1; key <= 20; ++key) {
        const KeyPick pick = picture->Picks().For(key);
        EXPECT_EQ(pick.hueDegrees, 120.0f);
        EXPECT_EQ(pick.exponent, 2.5f);
        EXPECT_EQ(pick.saturation, 40.0f);
    }
    picture->Set("rnd-hue", "30");
    picture->Set("occ-hue", "100");
    EXPECT_EQ(picture->Picks().For(5).hueDegrees, 150.0f) << "100 % leans the hue to its top";
}

// Here paths of any length are ordinary: a long one reaches the table.
TEST_F(MapPicks, ALongPathReachesTheTable) {
    ASSERT_TRUE(plugin);
    fs::path deep = dir;
    while (deep.string().size() < 270) {
        deep /= std::string(30, 'd');
    }
    fs::create_directories(deep);
    writeImage(deep / "long.png", 1, 0, 0);
    images = {(deep / "long.png").string()};
    const std::unique_ptr<PictureMap> picture = make(PictureSettings(), SceneKind::grid);
    EXPECT_EQ(picture->Table(), images);
    EXPECT_EQ(choiceOfKey(*picture, 1).file, images[0]);
}

} // namespace
