// The command line as a user types it: commands by name, flags that do
// nothing where they are given, folders, and every message under the tool's
// own prefix with the tool's own wording.
#include "tests/tools/ToolFixture.h"
#include "tests/tools/ToolRunner.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

// A run refused before any work, with one line that starts with told.
void expectRefusedWith(const std::vector<std::string>& args, const std::string& told) {
    const ToolRun run = runTool(args);
    EXPECT_EQ(run.status, 2) << told;
    ASSERT_EQ(run.errLines.size(), 1u) << told;
    EXPECT_EQ(run.errLines[0].rfind(told, 0), 0u) << run.errLines[0];
    EXPECT_EQ(run.errLines[0].find("0.000000"), std::string::npos) << run.errLines[0];
    EXPECT_TRUE(run.out.empty()) << told;
}

class CommandLine : public ToolTest {
  protected:
    CommandLine() : images(writeSolids(dir / "images", 2)) {}

    std::vector<std::string> images; // red, green
};

// A mistyped command gets the commands and the closest one, not a word
// about sub-commands.
TEST_F(CommandLine, AnUnknownCommandGetsTheClosestOne) {
    const struct {
        std::vector<std::string> args;
        std::string told;
    } cases[] = {
        {{"rendr"},
         "quiltra: unknown command \"rendr\" (did you mean render?); the commands are "
         "sample, picks, render, preview"},
        {{"pics", "--keys", "1"}, "quiltra: unknown command \"pics\" (did you mean picks?)"},
        {{"paint"}, "quiltra: unknown command \"paint\"; the commands are"},
        {{}, "quiltra: give a command: one of sample, picks, render, preview"},
    };
    for (const auto& c : cases) {
        expectRefusedWith(c.args, c.told);
    }
}

// Every complaint about a value says which command, which flag and what it
// takes, in the tool's words.
TEST_F(CommandLine, AValueNotTakenIsToldUnderTheCommandsName) {
    const struct {
        std::vector<std::string> args;
        std::string told;
    } cases[] = {
        {{"render", "--bump", "5"},
         "quiltra render: --bump: expects a number from 0 to 1, got \"5\""},
        {{"render", "--threads", "999"},
         "quiltra render: --threads: expects an integer from 0 to 256, got \"999\""},
        {{"render", "--image-size", "0"},
         "quiltra render: --image-size: expects a number from 0.001 to 1000, got \"0\""},
        {{"preview", "--size", "0"},
         "quiltra preview: --size: expects an integer from 1 to 4096, got \"0\""},
        {{"picks", "--scene", "castle"},
         "quiltra picks: --scene: expects one of \"planks\", \"bricks\" or \"grid\""},
        {{"sample", "--rnd-hue", "400"},
         "quiltra sample: --rnd-hue: expects a number from 0 to 360, got \"400\""},
        // The frame changed nothing: the maps the tool makes are not animated.
        {{"render", "--frame", "3"}, "quiltra render: "},
    };
    for (const auto& c : cases) {
        expectRefusedWith(c.args, c.told);
    }
}

// A flag that would do nothing where it is given is refused, so that the
// user is not left to wonder why it changed nothing. A settings file may hold
// such values: they are settings for other pictures.
TEST_F(CommandLine, FlagsThatWouldDoNothingAreRefused) {
    const std::string out = (dir / "out.png").string();
    const struct {
        std::vector<std::string> args;
        std::string told;
    } cases[] = {
        {{"render", "--plain-bitmap", "--rnd-hue", "20", "-o", out},
         "--rnd-hue does nothing with --plain-bitmap"},
        {{"render", "--plain-bitmap", "--seed", "3", "-o", out},
         "--seed does nothing with --plain-bitmap"},
        {{"render", "--view", "flat", "--bump", "0.01", "-o", out},
         "--bump does nothing in the flat view"},
        {{"render", "--seeds", "", "-o", out}, "--seeds expects up to 100 seeds"},
        {{"render", "--seeds", "1-3", "--seed", "4", "-o", out}, "give either --seed or --seeds"},
        {{"preview", "--rnd-by", "object", "-o", out}, "--rnd-by does nothing in the viewport"},
        {{"picks", "--keys", "1-3", "--rnd-by", "face"}, "--rnd-by does nothing with --keys"},
        {{"picks", "--keys", "1-3", "--scene", "grid"}, "--scene does nothing with --keys"},
        {{"render", "--recursive", "-o", out}, "--recursive reads the sub-folders of --dir"},
    };
    for (const auto& c : cases) {
        const ToolRun run = runTool(c.args);
        EXPECT_EQ(run.status, 2) << c.told;
        ASSERT_EQ(run.errLines.size(), 1u) << c.told;
        EXPECT_NE(run.errLines[0].find(c.told), std::string::npos) << run.errLines[0];
        EXPECT_FALSE(fs::exists(out)) << c.told;
    }
    // The same values from a file, with a plain bitmap or a flat view.
    std::ofstream(dir / "look.json")
        << R"({"quiltra": "render settings", "bump": 0.01, "parameters": {"rnd-hue": 20}})";
    for (const char* flag : {"--plain-bitmap", "--view"}) {
        std::vector<std::string> args = {"render", "--load",  (dir / "look.json").string(),
                                         "--size", "32x24",   "-o",
                                         out,      "--quiet", flag};
        if (std::string(flag) == "--view") {
            args.push_back("flat");
        }
        const ToolRun run = runTool(args);
        EXPECT_EQ(run.status, 0) << flag << ": " << (run.errLines.empty() ? "" : run.errLines[0]);
        EXPECT_TRUE(run.errLines.empty()) << flag;
    }
}

// Folders: as many as given, their sub-folders on request, and a folder
// given as a file is pointed to --dir.
TEST_F(CommandLine, FoldersAreTakenAsOftenAsGivenAndOnlyWithDir) {
    writeSolids(dir / "more" / "deeper", 3);
    const ToolRun two = runTool({"picks", "--dir", (dir / "images").string(), "--dir",
                                 (dir / "more" / "deeper").string(), "--keys", "1", "--json"});
    EXPECT_EQ(two.status, 0) << (two.errLines.empty() ? "" : two.errLines[0]);
    const ToolRun render = runTool({"render", "--dir", (dir / "images").string(), "--dir",
                                    (dir / "more" / "deeper").string(), "--size", "32x24", "-o",
                                    (dir / "two.png").string()});
    EXPECT_NE(render.out.find(" of 5 on "), std::string::npos) << render.out;

    const ToolRun flat = runTool({"render", "--dir", (dir / "more").string(), "--size", "32x24",
                                  "-o", (dir / "flat.png").string()});
    EXPECT_EQ(flat.status, 2);
    ASSERT_EQ(flat.errLines.size(), 1u);
    EXPECT_NE(flat.errLines[0].find("its sub-folders hold some: add --recursive"),
              std::string::npos)
        << flat.errLines[0];
    const ToolRun deep = runTool({"render", "--dir", (dir / "more").string(), "--recursive",
                                  "--size", "32x24", "-o", (dir / "deep.png").string()});
    EXPECT_EQ(deep.status, 0);
    EXPECT_NE(deep.out.find(" of 3 on "), std::string::npos) << deep.out;

    const ToolRun folder =
        runTool({"render", (dir / "images").string(), "-o", (dir / "folder.png").string()});
    EXPECT_EQ(folder.status, 2);
    ASSERT_EQ(folder.errLines.size(), 1u);
    EXPECT_EQ(folder.errLines[0], "quiltra render: " + (dir / "images").string() +
                                      " is a folder: give it with --dir " +
                                      (dir / "images").string());
}

// Each --load names the other kind of file, and which command takes it.
TEST_F(CommandLine, EachLoadNamesTheOtherKindOfFile) {
    const std::string scene = (dir / "scene.json").string();
    const std::string look = (dir / "look.json").string();
    ASSERT_EQ(runTool({"sample", "--color", "1,0,0", "--keys", "1", "--save", scene}).status, 0);
    ASSERT_EQ(runTool({"render", images[0], "--size", "8x6", "-o", (dir / "a.png").string(),
                       "--save", look, "--quiet"})
                  .status,
              0);
    const struct {
        std::vector<std::string> args;
        std::string told;
    } cases[] = {
        {{"render", "--load", scene, "-o", (dir / "b.png").string()},
         "quiltra render: --load: " + scene +
             " is a scene file, as sample --save writes, which only sample --load takes"},
        {{"picks", "--load", scene}, "quiltra picks: --load: " + scene + " is a scene file"},
        {{"sample", "--load", look},
         "quiltra sample: --load: " + look +
             " is a render settings file, as render --save writes, which render, picks and "
             "preview --load take; sample --load takes a scene file"},
    };
    for (const auto& c : cases) {
        expectRefusedWith(c.args, c.told);
    }
}

// A settings file of an earlier version held the frame, which changed
// nothing: 0 is read silently, another frame with a line.
TEST_F(CommandLine, AFrameOfAnEarlierSettingsFileIsLeftOutWithAWord) {
    std::ofstream(dir / "old.json") << R"({"quiltra": "render settings", "version": 1,
        "frame": 0, "images": ["images/1-red.png"]})";
    std::ofstream(dir / "framed.json") << R"({"quiltra": "render settings", "frame": 12})";
    const ToolRun old = runTool({"picks", "--load", (dir / "old.json").string(), "--keys", "1"});
    EXPECT_EQ(old.status, 0);
    EXPECT_TRUE(old.errLines.empty());
    const ToolRun framed =
        runTool({"picks", "--load", (dir / "framed.json").string(), "--keys", "1"});
    EXPECT_EQ(framed.status, 0);
    ASSERT_EQ(framed.errLines.size(), 1u);
    EXPECT_EQ(framed.errLines[0], "quiltra picks: warning: " + (dir / "framed.json").string() +
                                      ": frame: 12 left out: the tool's maps are not animated, "
                                      "so every frame shows the same");
}

} // namespace
