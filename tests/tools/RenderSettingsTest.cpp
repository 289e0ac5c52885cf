/*
 * Tests render settings files written by render --save and read by --load. It checks what the JSON
 * holds and how its image paths resolve after the project moves. It also checks that flags given
 * with --load override the file's, and how a damaged file is reported. The render, picks and
 * preview commands run through runTool, and their pictures are compared pixel for pixel or their
 * stdout is parsed as JSON.
 */
#include "tests/tools/ToolFixture.h"
#include "tests/tools/ToolRunner.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <OpenImageIO/imagebufalgo.h>

namespace {

using json = nlohmann::json;

// Adds nothing to ToolTest; each test writes its own images and settings files.
class RenderSettings : public ToolTest {};

// Saved beside its images, a render's settings move with them and render the
// same picture where they land.
TEST_F(RenderSettings, ASavedRenderLoadsWhereverItMovesAndRendersTheSame) {
    const fs::path project = dir / "project";
    // The images sit beside where look.json will be saved, so the file can name them relative to
    // its own folder.
    writeSolids(project / "images", 3);
    // Many settings are given so the saved file can be checked entry by entry. a.png is written
    // inside the project, so it moves along with it.
    const ToolRun saved = runTool({"render",
                                   "--dir",
                                   (project / "images").string(),
                                   "--scene",
                                   "bricks",
                                   "--rnd-hue",
                                   "30",
                                   "--rnd-gamma",
                                   "0.25",
                                   "--seed",
                                   "42",
                                   "--view",
                                   "flat",
                                   "--image-size",
                                   "0.25",
                                   "--size",
                                   "200x150",
                                   "-o",
                                   (project / "a.png").string(),
                                   "--save",
                                   (project / "look.json").string(),
                                   "--quiet"});
    ASSERT_EQ(saved.status, 0) << (saved.errLines.empty() ? "" : saved.errLines[0]);

    std::ifstream file(project / "look.json");
    // With exceptions off, bad JSON yields a discarded value, so is_object fails the test instead
    // of throwing.
    const json look = json::parse(file, nullptr, false);
    ASSERT_TRUE(look.is_object());
    EXPECT_EQ(look["scene"], "bricks");
    EXPECT_EQ(look["view"], "flat");
    EXPECT_EQ(look["image-size"], 0.25);
    // size stays a "WxH" string, while image-size is stored as a number.
    EXPECT_EQ(look["size"], "200x150");
    // Paths are relative to the folder holding look.json, which is what lets them resolve after
    // the rename below.
    EXPECT_EQ(look["images"],
              json({"images/1-red.png", "images/2-green.png", "images/3-blue.png"}));
    // Scene, view and sizes sit at the top level, while the random flags and the seed go under
    // parameters.
    EXPECT_EQ(look["parameters"], json({{"rnd-gamma", 0.25}, {"rnd-hue", 30}, {"seed", 42}}))
        << "the parameters given, written as typed";

    const fs::path moved = dir / "elsewhere" / "moved";
    fs::create_directories(moved.parent_path());
    // Moves the whole project, images included, so only the relative paths can find the images
    // again.
    fs::rename(project, moved);
    // No other flags are given: scene, size, seed and images all come from the file.
    const ToolRun loaded = runTool(
        {"render", "--load", (moved / "look.json").string(), "-o", (moved / "b.png").string()});
    ASSERT_EQ(loaded.status, 0) << (loaded.errLines.empty() ? "" : loaded.errLines[0]);
    // The key was never given, so bricks uses its own key, face.
    EXPECT_NE(loaded.out.find("bricks keyed by face: "), std::string::npos) << loaded.out;
    const auto compared = OIIO::ImageBufAlgo::compare(readImage(moved / "a.png"),
                                                      readImage(moved / "b.png"), 0.0f, 0.0f);
    // Zero thresholds, so one differing pixel fails.
    EXPECT_EQ(compared.nfail, 0u) << "the same picture from the loaded settings";

    // Flags given with --load win over the file's.
    const ToolRun changed =
        runTool({"render", "--load", (moved / "look.json").string(), "--scene", "grid", "--rnd-by",
                 "material", "-o", (moved / "c.png").string()});
    ASSERT_EQ(changed.status, 0);
    // The size still comes from the file, while scene and key come from the flags.
    EXPECT_NE(changed.out.find(": 200x150, grid keyed by material: "), std::string::npos)
        << changed.out;
    const ToolRun perspective =
        runTool({"render", "--load", (moved / "look.json").string(), "--view", "perspective", "-o",
                 (moved / "d.png").string(), "--quiet"});
    ASSERT_EQ(perspective.status, 0);
    // The 0.1 thresholds let small differences pass. More than 1000 pixels beyond them shows the
    // perspective view replaced the saved flat one.
    EXPECT_GT(OIIO::ImageBufAlgo::compare(readImage(moved / "a.png"), readImage(moved / "d.png"),
                                          0.1f, 0.1f)
                  .nfail,
              1000u)
        << "the view given wins over the file's";
}

// A value the user never set is not written as if set: loaded into another
// scene, the file takes that scene's own key and images' size. The sample
// textures are not written either.
TEST_F(RenderSettings, AValueNotSetIsNotSaved) {
    const fs::path look = dir / "look.json";
    // Only size and rnd-hue are given; everything else is left to defaults.
    const ToolRun saved = runTool({"render", "--size", "32x24", "--rnd-hue", "20", "-o",
                                   (dir / "a.png").string(), "--save", look.string(), "--quiet"});
    ASSERT_EQ(saved.status, 0);
    std::ifstream file(look);
    const json settings = json::parse(file, nullptr, false);
    // The whole file is compared: the kind marker, version 1, the size and one parameter. There is
    // no images list, scene, view or image-size.
    EXPECT_EQ(settings, json::parse(R"({"quiltra": "render settings", "version": 1,
                                        "size": "32x24", "parameters": {"rnd-hue": 20}})"));

    // The file holds no key or image size, so grid's own key and image size apply. The 320x240
    // flag overrides the saved 32x24.
    const ToolRun grid =
        runTool({"render", "--load", look.string(), "--scene", "grid", "-o",
                 (dir / "grid.png").string(), "--view", "flat", "--size", "320x240"});
    ASSERT_EQ(grid.status, 0) << (grid.errLines.empty() ? "" : grid.errLines[0]);
    // Six images of six are the sample textures, and 48 tiles are the grid's squares at this size.
    EXPECT_NE(grid.out.find(": 320x240, grid keyed by material: 6 distinct images of 6 on 48 "),
              std::string::npos)
        << grid.out;
}

// A settings file a user edited wrongly: one line naming the file, the
// entry and the value, status 2, nothing written.
TEST_F(RenderSettings, ADamagedFileIsNamedWithItsValue) {
    // The marker every settings file needs. Prefixing it lets a case get past the kind check and
    // reach the entry it tests.
    const std::string kind = R"("quiltra": "render settings", )";
    // Each case pairs a file's text with fragments that its single error line must contain.
    const struct {
        std::string text;
        std::vector<std::string> mentions;
    } cases[] = {
        {"{\"scene\": \"planks\",", {"not valid JSON at line 1"}},
        {"[1, 2]", {"not a settings file", "\"quiltra\": \"render settings\""}},
        {"{}", {"not a settings file", "render --save"}},
        {"{\"scene\": \"grid\"}", {"not a settings file"}},
        {"{" + kind + "\"version\": 2}", {"version", "2"}},
        {"{" + kind + "\"scene\": \"castle\"}", {"scene", "\"castle\""}},
        {"{" + kind + "\"scene\": \"grid\", \"scene\": \"bricks\"}", {"\"scene\" is given twice"}},
        {"{" + kind + "\"parameters\": {\"seed\": 1, \"seed\": 2}}",
         {"parameters: \"seed\" is given twice"}},
        {"{" + kind + "\"size\": \"640\"}", {"size", "\"640\""}},
        {"{" + kind + "\"frame\": 1.5}", {"frame", "an integer", "1.5"}},
        {"{" + kind + "\"view\": \"side\"}", {"view", "\"perspective\"", "\"side\""}},
        {"{" + kind + "\"image-size\": 0}", {"image-size", "from 0.001", "0"}},
        {"{" + kind + "\"image-size\": \"1\"}", {"image-size", "\"1\""}},
        {"{" + kind + "\"bump\": -0.5}", {"bump", "from 0 to 1", "-0.5"}},
        {"{" + kind + "\"images\": \"a.png\"}", {"images", "\"a.png\""}},
        {"{" + kind + "\"images\": [\"a.png\", 3]}", {"images[1]", "3"}},
        {"{" + kind + "\"parameters\": {\"rnd-hue\": 400}}", {"rnd-hue", "from 0 to 360", "400"}},
        {"{" + kind + "\"parameters\": {\"rnd-hue\": \"15\"}}", {"rnd-hue", "\"15\""}},
        {"{" + kind + "\"parameters\": {\"seed\": 2.5}}", {"seed", "an integer", "2.5"}},
        {"{" + kind + "\"parameters\": {\"rnd-by\": \"row\"}}",
         {"rnd-by", "\"object\"", "\"row\""}},
        {"{" + kind + "\"parameters\": {\"hue\": 3}}", {"\"hue\"", "rnd-hue"}},
        {"{" + kind + "\"colour\": 1}", {"unknown setting \"colour\""}},
    };
    const fs::path settings = dir / "look.json";
    const fs::path out = dir / "out" / "p.png";
    fs::create_directories(out.parent_path());
    for (const auto& c : cases) {
        // Each case truncates and rewrites the same look.json before the run.
        std::ofstream(settings) << c.text;
        const ToolRun run =
            runTool({"render", "--load", settings.string(), "-o", out.string(), "--quiet"});
        EXPECT_EQ(run.status, 2) << c.text;
        ASSERT_EQ(run.errLines.size(), 1u) << c.text;
        // Every error line names the settings file, followed by ": ".
        EXPECT_NE(run.errLines[0].find(settings.string() + ": "), std::string::npos)
            << run.errLines[0];
        for (const std::string& m : c.mentions) {
            EXPECT_NE(run.errLines[0].find(m), std::string::npos) << run.errLines[0];
        }
        // The out folder stays empty for every case.
        EXPECT_TRUE(filesIn(out.parent_path()).empty()) << c.text;
    }
}

// Every other command takes the same file.
TEST_F(RenderSettings, PicksAndPreviewLoadItToo) {
    writeSolids(dir / "images", 3);
    // The file has no version entry; the marker, a scene, one image and one parameter are enough
    // to load.
    std::ofstream(dir / "look.json") << R"({"quiltra": "render settings", "scene": "grid",
                                           "images": ["images/3-blue.png"],
                                           "parameters": {"all-hue": 120}})";
    // --json prints one row per tile, each naming its file and tint.
    const ToolRun picks = runTool({"picks", "--load", (dir / "look.json").string(), "--json"});
    ASSERT_EQ(picks.status, 0);
    const json rows = json::parse(picks.out);
    // One row for each of the grid's 48 squares.
    EXPECT_EQ(rows.size(), 48u) << "the grid's squares";
    // The relative path is resolved against the settings file's folder.
    EXPECT_EQ(rows[0]["file"], (dir / "images" / "3-blue.png").string());
    // all-hue 120 from the file shows in the first row's hue.
    EXPECT_EQ(rows[0]["hue"], 120);
    const fs::path out = dir / "viewport.png";
    const ToolRun preview = runTool({"preview", "--load", (dir / "look.json").string(), "--size",
                                     "8", "-o", out.string(), "--quiet"});
    ASSERT_EQ(preview.status, 0);
    float p[3];
    // The centre pixel of the 8x8 texture, whose only image is the blue one.
    readImage(out).getpixel(4, 4, p, 3);
    EXPECT_EQ((Rgb{p[0], p[1], p[2]}), (Rgb{1.0f, 0.0f, 0.0f})) << "blue turned a third";
}

} // namespace
