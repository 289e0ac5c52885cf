#include "tests/tools/FirstDraw.h"
#include "tests/tools/ToolFixture.h"
#include "tests/tools/ToolRunner.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <OpenImageIO/imagebufalgo.h>

namespace {

// The numbers of the summary line: "OUT: WxH, SCENE keyed by KEY: N
// distinct images of M on T tiles".
struct Summary {
    std::string scene, key;
    int shown = -1, images = -1, tiles = -1;
    std::string rest;
};

Summary summaryOf(const ToolRun& run) {
    static const std::regex line(
        R"(^.*: \d+x\d+, (\w+) keyed by (\w+): (\d+) distinct images? of (\d+) on (\d+) tiles(.*)\n$)");
    std::smatch m;
    Summary s;
    if (std::regex_match(run.out, m, line)) {
        s = {m[1], m[2], std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5]), m[6]};
    } else {
        ADD_FAILURE() << "no summary line in \"" << run.out << "\"";
    }
    return s;
}

std::string firstLine(const ToolRun& run) {
    return run.errLines.empty() ? std::string() : run.errLines[0];
}

class RenderCommand : public ToolTest {
  protected:
    RenderCommand() : images(writeSolids(dir / "images", 2)) {}

    std::vector<std::string> images; // red, green
};

TEST_F(RenderCommand, WithoutImagesRendersTheSampleTexturesAndSaysWhat) {
    const fs::path out = dir / "preview.png";
    const ToolRun run = runTool({"render", "-o", out.string(), "--size", "96x64"});
    ASSERT_EQ(run.status, 0) << firstLine(run);
    EXPECT_TRUE(run.errLines.empty());
    const OIIO::ImageBuf image = readImage(out);
    ASSERT_FALSE(image.has_error()) << image.geterror();
    EXPECT_EQ(image.spec().width, 96);
    EXPECT_EQ(image.spec().height, 64);
    const auto stats = OIIO::ImageBufAlgo::computePixelStats(image);
    float spread = 0.0f;
    for (int c = 0; c < 3; ++c) {
        spread += stats.max[c] - stats.min[c];
    }
    EXPECT_GT(spread, 0.5f) << "tiles of several images";

    const Summary summary = summaryOf(run);
    EXPECT_EQ(run.out.rfind(out.string() + ": 96x64, planks keyed by object: ", 0), 0u) << run.out;
    EXPECT_EQ(summary.images, 6) << "the six sample textures";
    EXPECT_GT(summary.shown, 1) << run.out;
}

// Each scene's own key is the one that varies over its tiles, so that a
// render with no key given shows many images; the summary's count is the
// picture's.
TEST_F(RenderCommand, EachScenesOwnKeyShowsManyImages) {
    writeSolids(dir / "six", 6);
    const struct {
        const char* scene;
        const char* key;
    } cases[] = {{"planks", "object"}, {"bricks", "face"}, {"grid", "material"}};
    for (const auto& c : cases) {
        const fs::path out = dir / (std::string(c.scene) + ".png");
        const ToolRun run = runTool({"render", "--dir", (dir / "six").string(), "--scene", c.scene,
                                     "--view", "flat", "--size", "640x480", "-o", out.string()});
        ASSERT_EQ(run.status, 0) << firstLine(run);
        const Summary summary = summaryOf(run);
        EXPECT_EQ(summary.scene, c.scene);
        EXPECT_EQ(summary.key, c.key);
        EXPECT_EQ(summary.images, 6);
        const std::vector<Rgb> tiles = tileColours(readImage(out));
        EXPECT_EQ(static_cast<int>(tiles.size()), summary.tiles) << c.scene;
        const std::set<Rgb> distinct(tiles.begin(), tiles.end());
        EXPECT_EQ(static_cast<int>(distinct.size()), summary.shown) << c.scene;
        EXPECT_GE(summary.shown, 5) << c.scene << ": " << summary.tiles << " tiles";
    }
}

// A key the scene does not vary gives every tile one image: the summary
// says so and names the key that varies.
TEST_F(RenderCommand, AKeyThatDoesNotVaryIsNamedInTheSummary) {
    writeSolids(dir / "six", 6);
    const struct {
        const char* scene;
        const char* key;
        const char* tiles;
        const char* varying;
    } cases[] = {{"bricks", "object", "bricks", "face"},
                 {"grid", "object", "squares", "material"},
                 {"planks", "material", "boards", "object"},
                 {"planks", "face", "boards", "object"}};
    for (const auto& c : cases) {
        const fs::path out = dir / "one.png";
        const ToolRun run =
            runTool({"render", "--dir", (dir / "six").string(), "--scene", c.scene, "--rnd-by",
                     c.key, "--view", "flat", "--size", "320x240", "-o", out.string()});
        ASSERT_EQ(run.status, 0) << firstLine(run);
        const Summary summary = summaryOf(run);
        EXPECT_EQ(summary.shown, 1) << run.out;
        EXPECT_EQ(summary.rest, std::string(" (every tile has the same ") + c.key + "; the " +
                                    c.tiles + " differ by " + c.varying + ")");
        const std::vector<Rgb> tiles = tileColours(readImage(out));
        EXPECT_EQ(std::set<Rgb>(tiles.begin(), tiles.end()).size(), 1u) << c.scene;
    }
}

// A wall has as many material IDs as rows (twelve): keyed by material its
// rows take the picks of keys 1 to 12, more images than the four material
// IDs a wall had before could show.
TEST_F(RenderCommand, AWallHasAMaterialPerRow) {
    writeSolids(dir / "six", 6);
    auto picksOfKeys = [](std::uint32_t last) {
        std::set<int> picks;
        for (std::uint32_t key = 1; key <= last; ++key) {
            picks.insert(firstDraw(key, 12345) % 6);
        }
        return picks;
    };
    const std::set<int> expected = picksOfKeys(12);
    const fs::path out = dir / "wall.png";
    const ToolRun run = runTool({"render", "--dir", (dir / "six").string(), "--scene", "bricks",
                                 "--rnd-by", "material", "--view", "flat", "-o", out.string()});
    ASSERT_EQ(run.status, 0) << firstLine(run);
    const std::vector<Rgb> tiles = tileColours(readImage(out));
    EXPECT_EQ(std::set<Rgb>(tiles.begin(), tiles.end()).size(), expected.size());
    EXPECT_EQ(summaryOf(run).shown, static_cast<int>(expected.size()));
    EXPECT_GT(expected.size(), picksOfKeys(4).size());
}

// Each thread shades with a context of its own and shares nothing else that
// changes: a picture is the same to the bit on any number of threads, in
// either view, with the sample textures' filtering, tints and bump.
TEST_F(RenderCommand, ThreadsAgreeToTheBitInEitherView) {
    for (const char* view : {"perspective", "flat"}) {
        std::vector<OIIO::ImageBuf> pictures;
        for (const char* threads : {"1", "3"}) {
            const fs::path out = dir / (std::string(view) + threads + ".tif");
            const ToolRun run = runTool({"render", "--view", view, "--scene", "bricks", "--rnd-hue",
                                         "30", "--rnd-gamma", "0.3", "--size", "160x120",
                                         "--threads", threads, "-o", out.string(), "--quiet"});
            ASSERT_EQ(run.status, 0) << firstLine(run);
            pictures.push_back(readImage(out));
        }
        const auto compared = OIIO::ImageBufAlgo::compare(pictures[0], pictures[1], 0.0f, 0.0f);
        EXPECT_EQ(compared.nfail, 0u) << view;
    }
}

// A new map has no random spans: in the flat view, which shows the map's
// colours unlit, every tile is pure red or pure green, and both appear.
TEST_F(RenderCommand, OneColourImagesShowThroughUntintedInTheFlatView) {
    const fs::path out = dir / "flat.tif";
    const ToolRun run =
        runTool({"render", "--dir", (dir / "images").string(), "--scene", "grid", "--view", "flat",
                 "--size", "320x240", "-o", out.string(), "--quiet"});
    ASSERT_EQ(run.status, 0) << firstLine(run);
    const std::vector<Rgb> tiles = tileColours(readImage(out));
    EXPECT_EQ(std::set<Rgb>(tiles.begin(), tiles.end()),
              (std::set<Rgb>{{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}}));
}

TEST_F(RenderCommand, AnUnreadableImageIsNamedOnceWithTheSystemsReasonAndTheRenderGoesOn) {
    const fs::path out = dir / "preview.png";
    const fs::path missing = dir / "images" / "missing.png";
    const ToolRun run = runTool(
        {"render", images[0], missing.string(), "-o", out.string(), "--size", "64x64", "--quiet"});
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.errLines.size(), 1u);
    EXPECT_NE(run.errLines[0].find(missing.string()), std::string::npos) << run.errLines[0];
    EXPECT_NE(run.errLines[0].find("(No such file or directory)"), std::string::npos)
        << run.errLines[0];
    EXPECT_TRUE(fs::exists(out));
}

TEST_F(RenderCommand, BadArgumentsGetOneLineAndWriteNothing) {
    fs::create_directories(dir / "empty");
    fs::create_directories(dir / "out");
    const std::string out = (dir / "out" / "p.png").string();
    std::ofstream(dir / "not-a-folder") << "x";
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    const Case cases[] = {
        {{"--size", "0x10", "-o", out}, "--size"},
        {{"--size", "640", "-o", out}, "--size"},
        {{"--size", "20000x10", "-o", out}, "--size"},
        {{"-o", (dir / "out" / "p.bmp").string()}, "-o"},
        {{"-o", (dir / "nowhere" / "p.png").string()}, "no such folder"},
        {{"-o", (dir / "not-a-folder" / "p.png").string()}, "no such folder"},
        {{"-o", (dir / "out").string() + "/"}, "-o"},
        {{"--dir", (dir / "nowhere").string(), "-o", out}, "--dir"},
        {{"--dir", (dir / "empty").string(), "-o", out}, "--dir"},
        {{"--scene", "castle", "-o", out}, "--scene"},
        {{"--threads", "-1", "-o", out}, "--threads"},
        {{"--rnd-hue", "400", "-o", out}, "--rnd-hue"},
        {{"--filtering", "bilinear", "-o", out}, "--filtering"},
        {{"--load", (dir / "nowhere.json").string(), "-o", out}, "No such file or directory"},
        {{images[0], "--save", images[0], "-o", out}, "--save"},
        {{"--save", out, "-o", out}, "--save"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"render", "--quiet"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ToolRun run = runTool(args);
        EXPECT_EQ(run.status, 2) << c.mentions;
        ASSERT_EQ(run.errLines.size(), 1u) << c.mentions;
        EXPECT_NE(run.errLines[0].find(c.mentions), std::string::npos) << run.errLines[0];
        EXPECT_TRUE(filesIn(dir / "out").empty()) << c.mentions;
    }
    EXPECT_EQ(fileBytes(images[0]).substr(1, 3), "PNG") << "the image named by --save is kept";
}

TEST_F(RenderCommand, TheOutputIsReplacedWholeWithNothingLeftBeside) {
    fs::create_directories(dir / "out");
    const fs::path out = dir / "out" / "preview.exr";
    for (const char* size : {"32x16", "48x24"}) {
        ASSERT_EQ(runTool({"render", "-o", out.string(), "--size", size, "--quiet"}).status, 0);
    }
    EXPECT_EQ(filesIn(dir / "out"), std::vector<std::string>{"preview.exr"});
    EXPECT_EQ(readImage(out).spec().width, 48);
}

// Images a render farm meets: empty, cut short, damaged inside, with a
// header promising an enormous picture. Each gets exactly one line with the
// reason, whatever the number of threads that meet it, and nothing the
// image library prints of its own reaches the user.
TEST_F(RenderCommand, DamagedImagesGetOneLineEachWithTheirReason) {
    const fs::path bad = dir / "bad";
    fs::create_directories(bad);
    std::ofstream(bad / "empty.png", std::ios::binary);
    fs::copy_file(images[0], bad / "good.png");
    {
        // Small pictures, read in one piece that every thread waits for,
        // and one big enough to be read in several.
        const std::string small = fileBytes(images[1]);
        std::ofstream(bad / "cut.png", std::ios::binary) << small.substr(0, small.size() - 30);
        // A picture big enough to be read in several pieces.
        OIIO::ImageBuf large(OIIO::ImageSpec(256, 256, 3, OIIO::TypeDesc::UINT8));
        OIIO::ImageBufAlgo::noise(large, "uniform", 0.0f, 1.0f);
        ASSERT_TRUE(large.write((dir / "large.png").string()));
        const std::string bytes = fileBytes(dir / "large.png");
        std::ofstream(bad / "truncated.png", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
        std::string garbled = bytes;
        for (std::size_t i = 100; i < garbled.size(); i += 7) {
            garbled[i] = static_cast<char>(garbled[i] ^ 0x5A);
        }
        std::ofstream(bad / "garbled.png", std::ios::binary) << garbled;
    }
    {
        // A TIFF header claiming 2^31 by 2^31 pixels, and nothing after it.
        const unsigned char header[] = {'I', 'I', 42, 0, 8, 0, 0, 0,    2,    0, 0, 1, 4,
                                        0,   1,   0,  0, 0, 0, 0, 0,    0x80, 1, 1, 4, 0,
                                        1,   0,   0,  0, 0, 0, 0, 0x80, 0,    0, 0, 0};
        std::ofstream(bad / "enormous.tif", std::ios::binary)
            .write(reinterpret_cast<const char*>(header), sizeof header);
    }
    const std::vector<std::string> damaged = {"empty.png", "cut.png", "truncated.png",
                                              "garbled.png", "enormous.tif"};
    // Threads that meet a damaged file at once race to tell of it.
    for (const char* threads : {"1", "2", "4", "4", "4", "4", "8", "8"}) {
        const fs::path out = dir / "preview.png";
        // Keyed by material, the grid picks every file for some square.
        const ToolRun run =
            runTool({"render", "--dir", bad.string(), "--scene", "grid", "-o", out.string(),
                     "--size", "96x72", "--threads", threads, "--quiet"});
        EXPECT_EQ(run.status, 0) << threads << ": " << firstLine(run);
        EXPECT_TRUE(fs::exists(out));
        EXPECT_EQ(run.errLines.size(), damaged.size()) << threads << ": " << firstLine(run);
        for (const std::string& name : damaged) {
            int mentions = 0;
            for (const std::string& line : run.errLines) {
                if (line.find(name) != std::string::npos) {
                    ++mentions;
                    EXPECT_EQ(line.rfind("quiltra render: warning: image \"", 0), 0u) << line;
                    EXPECT_EQ(line.find("unknown error"), std::string::npos) << line;
                    EXPECT_EQ(line.find("no reason given"), std::string::npos) << line;
                    EXPECT_EQ(line.find("()"), std::string::npos) << line;
                }
            }
            EXPECT_EQ(mentions, 1) << name << " on " << threads << " threads";
        }
    }
}

TEST_F(RenderCommand, NamesWithSpacesAndOtherScriptsAreRendered) {
    const fs::path folder = dir / "wood & stone, ünïcode 木";
    fs::create_directories(folder);
    fs::copy_file(images[0], folder / "red tile ñ 赤.png");
    const fs::path out = dir / "prévue à 木.png";
    const ToolRun run = runTool({"render", "--dir", folder.string(), "--scene", "grid", "--view",
                                 "flat", "-o", out.string(), "--size", "32x32", "--quiet"});
    ASSERT_EQ(run.status, 0) << firstLine(run);
    EXPECT_TRUE(run.errLines.empty());
    float p[3];
    readImage(out).getpixel(16, 16, p, 3);
    EXPECT_EQ(p[0], 1.0f) << "the red image was read";
}

TEST_F(RenderCommand, ThousandsOfFilesInOneFolder) {
    const fs::path many = dir / "many";
    fs::create_directories(many);
    for (int i = 0; i < 3000; ++i) {
        fs::copy_file(images[static_cast<std::size_t>(i % 2)],
                      many / ("tile-" + std::to_string(10000 + i) + ".png"));
    }
    const fs::path out = dir / "many.png";
    const ToolRun run = runTool({"render", "--dir", many.string(), "--scene", "grid", "-o",
                                 out.string(), "--size", "48x48"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.errLines.empty());
    EXPECT_TRUE(fs::exists(out));
    EXPECT_EQ(summaryOf(run).images, 3000);
}

// Paths of 260 characters or more are the system's limit on Windows, where
// the host's "Open files" leaves them out; here they are ordinary paths, kept
// the same way by every command, whether given one by one or by their folder.
TEST_F(RenderCommand, LongPathsAreKeptByEveryCommand) {
    fs::path deep = dir;
    while (deep.string().size() < 230) {
        deep /= std::string(20, 'd');
    }
    fs::create_directories(deep);
    const fs::path red = deep / "red.png";
    const fs::path green = deep / (std::string(40, 'g') + ".png");
    fs::copy_file(images[0], red);
    fs::copy_file(images[1], green);
    ASSERT_GE(green.string().size(), 260u);

    const fs::path out = dir / "deep.png";
    for (const std::vector<std::string>& given :
         {std::vector<std::string>{"--dir", deep.string()},
          std::vector<std::string>{red.string(), green.string()}}) {
        std::vector<std::string> args = {"render", "--scene", "grid", "--view",    "flat",
                                         "--size", "320x240", "-o",   out.string()};
        args.insert(args.end(), given.begin(), given.end());
        const ToolRun run = runTool(args);
        EXPECT_EQ(run.status, 0) << firstLine(run);
        EXPECT_TRUE(run.errLines.empty()) << firstLine(run);
        EXPECT_NE(run.out.find("2 distinct images of 2 "), std::string::npos) << run.out;
        const std::vector<Rgb> tiles = tileColours(readImage(out));
        EXPECT_EQ(std::set<Rgb>(tiles.begin(), tiles.end()),
                  (std::set<Rgb>{{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}}));
    }

    const ToolRun picks = runTool({"picks", green.string(), "--keys", "1"});
    EXPECT_EQ(picks.status, 0);
    EXPECT_TRUE(picks.errLines.empty()) << picks.errLines.front();
    EXPECT_EQ(picks.out,
              "key\tpick\tfile\tgamma\thue\tsaturation\n1\t0\t" + green.string() + "\t1\t0\t100\n");
}

// What --dir leaves out that a user may have meant as an image is named,
// with why: a link to nothing, an image without an extension, sub-folders
// that hold images. Other files are no images and go unsaid.
TEST_F(RenderCommand, FilesLeftOutOfAFolderAreNamed) {
    const fs::path folder = dir / "mixed";
    fs::create_directories(folder / "sub");
    fs::copy_file(images[0], folder / "red.png");
    fs::copy_file(images[1], folder / "photo");
    fs::copy_file(images[1], folder / "sub" / "green.png");
    fs::create_symlink(dir / "gone.png", folder / "link.png");
    std::ofstream(folder / "README") << "textures by us";
    const ToolRun run = runTool({"render", "--dir", folder.string(), "--size", "32x24", "-o",
                                 (dir / "mixed.png").string(), "--quiet"});
    EXPECT_EQ(run.status, 0) << firstLine(run);
    ASSERT_EQ(run.errLines.size(), 3u);
    const std::string all = run.errLines[0] + "\n" + run.errLines[1] + "\n" + run.errLines[2];
    for (const std::string& told :
         {(folder / "photo").string() + ": an image without an extension",
          (folder / "link.png").string() + ": a link to nothing (" + (dir / "gone.png").string() +
              ")",
          folder.string() + ": 1 sub-folder holding images, which --recursive reads"}) {
        EXPECT_NE(all.find("quiltra render: warning: left out: " + told), std::string::npos)
            << told << " in\n"
            << all;
    }
}

} // namespace
