// Settings files: what is set, written and read back; what a file may not
// hold.
#include "tools/quiltra/settings/SettingsFile.h"

#include "tests/tools/library/ScratchFolder.h"
#include "tools/quiltra/settings/SceneSettings.h"

#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::json;

// The scene's settings and two of the map's, as the plug-in's block would
// give them.
std::vector<Setting> settingsTable() {
    std::vector<Setting> table = sceneSettings();
    table.push_back({"rnd-hue", "", ValueRule::Number(0.0f, 360.0f), "0", "", true});
    table.push_back({"seed", "", ValueRule::Integer(1, 99999), "12345", "", true});
    return table;
}

class SettingsFile : public ScratchFolder {
  protected:
    SettingsReadResult read(const std::string& text, PictureSettings& settings) {
        writeText(dir / "look.json", text);
        warnings.clear();
        error.clear();
        return readSettingsFile((dir / "look.json").string(), settingsTable(), settings, warnings,
                                error);
    }

    std::vector<std::string> warnings;
    std::string error;
};

// Only what was set is written, each value as its setting types it, and it
// reads back the same; the images relative to the file's folder.
TEST_F(SettingsFile, WhatIsSetIsWrittenAndReadBackAndNothingElse) {
    PictureSettings settings;
    settings.Set("rnd-hue", "0.2");
    settings.Set(kSceneSetting, "bricks");
    settings.Set(kSizeSetting, "320x240");
    settings.images = std::vector<std::string>{(dir / "textures" / "oak.png").string()};
    std::string failure;
    ASSERT_TRUE(writeSettingsFile((dir / "look.json").string(), settingsTable(), settings, failure))
        << failure;
    EXPECT_EQ(json::parse(readText(dir / "look.json")),
              json::parse(R"({"quiltra": "render settings", "version": 1, "scene": "bricks",
                              "size": "320x240", "images": ["textures/oak.png"],
                              "parameters": {"rnd-hue": 0.2}})"));
    EXPECT_NE(readText(dir / "look.json").find("0.2\n"), std::string::npos)
        << "0.2, not 0.200000003";

    PictureSettings back;
    ASSERT_EQ(read(readText(dir / "look.json"), back), SettingsReadResult::read) << error;
    EXPECT_EQ(back.Values(),
              (std::vector<std::pair<std::string, std::string>>{
                  {kSceneSetting, "bricks"}, {kSizeSetting, "320x240"}, {"rnd-hue", "0.2"}}));
    EXPECT_EQ(back.images, settings.images);
    EXPECT_FALSE(back.IsSet(kViewSetting));
    EXPECT_FALSE(back.IsSet("seed"));
}

// A file with no kind is none of the tool's: {} and a scene file among them.
TEST_F(SettingsFile, AFileMustSayItIsOne) {
    PictureSettings settings;
    for (const char* text : {"{}", "[]", R"({"scene": "grid"})",
                             R"({"format": "quiltra-scene", "version": 1, "objects": []})"}) {
        EXPECT_EQ(read(text, settings), SettingsReadResult::notSettings) << text;
        EXPECT_NE(error.find("\"quiltra\": \"render settings\""), std::string::npos) << error;
        EXPECT_FALSE(isSettingsFile((dir / "look.json").string())) << text;
    }
    EXPECT_EQ(read(R"({"quiltra": "render settings"})", settings), SettingsReadResult::read);
    EXPECT_TRUE(settings.Values().empty());
    EXPECT_TRUE(isSettingsFile((dir / "look.json").string()));
}

// An entry given twice would leave one of them unread.
TEST_F(SettingsFile, AnEntryGivenTwiceIsRefused) {
    PictureSettings settings;
    const struct {
        const char* text;
        const char* told;
    } cases[] = {
        {R"({"quiltra": "render settings", "scene": "grid", "scene": "bricks"})",
         "\"scene\" is given twice"},
        {R"({"quiltra": "render settings", "parameters": {"seed": 1, "rnd-hue": 3, "seed": 2}})",
         "parameters: \"seed\" is given twice"},
        {R"({"quiltra": "render settings", "quiltra": "render settings"})",
         "\"quiltra\" is given twice"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(read(c.text, settings), SettingsReadResult::failed) << c.text;
        EXPECT_NE(error.find(c.told), std::string::npos) << error;
    }
}

// "frame" of earlier versions changed nothing: 0, which they always wrote
// unless told, is read silently; another frame with a line saying so.
TEST_F(SettingsFile, AFrameOfEarlierVersionsIsLeftOut) {
    PictureSettings settings;
    EXPECT_EQ(read(R"({"quiltra": "render settings", "version": 1, "frame": 0})", settings),
              SettingsReadResult::read);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(read(R"({"quiltra": "render settings", "frame": 12})", settings),
              SettingsReadResult::read);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("frame: 12 left out"), std::string::npos) << warnings[0];
    EXPECT_EQ(read(R"({"quiltra": "render settings", "frame": "12"})", settings),
              SettingsReadResult::failed);
}

// Values are read by their settings' rules: numbers as numbers, within
// their ranges, written the tool's way.
TEST_F(SettingsFile, ValuesAreReadByTheirSettingsRules) {
    PictureSettings settings;
    ASSERT_EQ(read(R"({"quiltra": "render settings", "bump": 0.0100,
                       "parameters": {"rnd-hue": 1e2, "seed": 7}})",
                   settings),
              SettingsReadResult::read)
        << error;
    EXPECT_EQ(settings.Value(kBumpSetting), "0.01");
    EXPECT_EQ(settings.Value("rnd-hue"), "100");
    EXPECT_EQ(settings.Value("seed"), "7");
    EXPECT_EQ(read(R"({"quiltra": "render settings", "parameters": {"seed": 7.5}})", settings),
              SettingsReadResult::failed);
    EXPECT_NE(error.find("parameters: seed: expects an integer from 1 to 99999, got 7.5"),
              std::string::npos)
        << error;
}

} // namespace
