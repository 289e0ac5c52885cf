#include "tests/tools/FirstDraw.h"
#include "tests/tools/ToolFixture.h"
#include "tests/tools/ToolRunner.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <OpenImageIO/imagebufalgo.h>

namespace {

using json = nlohmann::json;

json picksJson(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"picks", "--json"};
    all.insert(all.end(), args.begin(), args.end());
    const ToolRun run = runTool(all);
    EXPECT_EQ(run.status, 0) << (run.errLines.empty() ? "" : run.errLines[0]);
    EXPECT_TRUE(run.errLines.empty());
    return json::parse(run.out, nullptr, false);
}

// Red, green, blue and so on as the HSV colour of hue h degrees, full
// saturation and value: the colour wheel's six sectors, written out.
Rgb wheel(double h) {
    h = std::fmod(std::fmod(h, 360.0) + 360.0, 360.0) / 60.0;
    const int sector = static_cast<int>(h);
    const float f = static_cast<float>(h - sector);
    switch (sector) {
    case 0:
        return {1, f, 0};
    case 1:
        return {1 - f, 1, 0};
    case 2:
        return {0, 1, f};
    case 3:
        return {0, 1 - f, 1};
    case 4:
        return {f, 0, 1};
    default:
        return {1, 0, 1 - f};
    }
}

class Picks : public ToolTest {};

// The table says which image every tile of the scene shows, in the order of
// the tiles in the flat picture, and flat renders of any size and shape show
// the same images on the same tiles: keys follow the scene, not the picture.
TEST_F(Picks, EveryTileShowsTheImageTheTableNamesAtEverySize) {
    const std::string six = (dir / "six").string();
    writeSolids(six, 6);
    const struct {
        const char* scene;
        std::vector<std::string> flags;
    } cases[] = {
        {"planks", {}},
        {"bricks", {}},
        {"grid", {}},
        {"bricks", {"--rnd-by", "material", "--seed", "777"}},
        {"grid", {"--rnd-by", "face"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--dir", six, "--scene", c.scene};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        const json rows = picksJson(args);
        ASSERT_TRUE(rows.is_array()) << c.scene;
        std::vector<Rgb> named;
        for (const json& row : rows) {
            named.push_back(colourOfSolid(row["file"].get<std::string>()));
        }
        for (const char* size : {"640x480", "480x640", "1000x400"}) {
            const fs::path out = dir / "tiles.png";
            std::vector<std::string> render = {"render", "--view", "flat",       "--size",
                                               size,     "-o",     out.string(), "--quiet"};
            render.insert(render.end(), args.begin(), args.end());
            ASSERT_EQ(runTool(render).status, 0) << c.scene << " " << size;
            EXPECT_EQ(tileColours(readImage(out)), named) << c.scene << " at " << size;
        }
    }
}

// What each tile is, as the scenes are described: boards one object each,
// the wall one object with a face per brick and a material per row, the
// grid one material per square.
TEST_F(Picks, TilesCarryTheirScenesObjectFaceAndMaterial) {
    writeSolids(dir / "one", 1);
    auto tiles = [&](const char* scene) {
        return picksJson({"--dir", (dir / "one").string(), "--scene", scene});
    };
    auto distinct = [](const json& rows, const char* field) {
        std::set<long long> values;
        for (const json& row : rows) {
            values.insert(row[field].get<long long>());
        }
        return values.size();
    };
    const json planks = tiles("planks");
    EXPECT_EQ(distinct(planks, "object"), planks.size());
    EXPECT_EQ(distinct(planks, "material"), 1u);
    const json bricks = tiles("bricks");
    EXPECT_EQ(distinct(bricks, "object"), 1u);
    EXPECT_EQ(distinct(bricks, "face"), bricks.size());
    EXPECT_EQ(distinct(bricks, "material"), distinct(bricks, "row"));
    EXPECT_EQ(distinct(bricks, "row"), 12u);
    for (const json& row : bricks) {
        EXPECT_EQ(row["material"], row["row"]);
    }
    const json grid = tiles("grid");
    EXPECT_EQ(distinct(grid, "material"), grid.size());
    EXPECT_EQ(distinct(grid, "object"), 1u);
    // Keyed by its own key, a scene's key is the field that varies.
    for (const auto& [rows, field] :
         {std::pair{planks, "object"}, std::pair{bricks, "face"}, std::pair{grid, "material"}}) {
        for (const json& row : rows) {
            EXPECT_EQ(row["key"], row[field]);
        }
    }
}

TEST_F(Picks, KeysGetTheGeneratorsPickAndTheTableMatchesTheJson) {
    const std::vector<std::string> three = writeSolids(dir / "three", 3);
    for (const std::uint32_t seed : {12345u, 777u}) {
        const std::vector<std::string> args = {
            "--dir",  (dir / "three").string(), "--keys",    "0-300",
            "--seed", std::to_string(seed),     "--rnd-hue", "40"};
        const json rows = picksJson(args);
        ASSERT_EQ(rows.size(), 301u);
        std::vector<std::string> tableArgs = {"picks"};
        tableArgs.insert(tableArgs.end(), args.begin(), args.end());
        const ToolRun table = runTool(tableArgs);
        ASSERT_EQ(table.status, 0);
        const std::vector<std::string> lines = splitLines(table.out);
        ASSERT_EQ(lines.size(), 302u);
        EXPECT_EQ(lines[0], "key\tpick\tfile\tgamma\thue\tsaturation");
        for (std::uint32_t key = 0; key <= 300; ++key) {
            const json& row = rows[key];
            EXPECT_EQ(row.size(), 6u) << "key, pick, file, gamma, hue, saturation";
            EXPECT_EQ(row["key"], key);
            const int pick = firstDraw(key, seed) % 3;
            EXPECT_EQ(row["pick"], pick) << "key " << key;
            EXPECT_EQ(row["file"], three[static_cast<std::size_t>(pick)]);
            const std::vector<std::string> fields = splitFields(lines[key + 1], '\t');
            ASSERT_EQ(fields.size(), 6u);
            EXPECT_EQ(fields[0], std::to_string(key));
            EXPECT_EQ(fields[1], std::to_string(pick));
            EXPECT_EQ(fields[2], row["file"]);
            EXPECT_EQ(std::strtod(fields[3].c_str(), nullptr), row["gamma"].get<double>());
            EXPECT_EQ(std::strtod(fields[4].c_str(), nullptr), row["hue"].get<double>());
            EXPECT_EQ(std::strtod(fields[5].c_str(), nullptr), row["saturation"].get<double>());
        }
    }
}

// The tints of the table are those the map applies: checked against the
// colours `sample` gets from the plug-in for probe colours that show one
// step each. A grey shows the gamma exponent alone, red turned round the
// wheel the hue shift, a half-saturated red the saturation scale.
TEST_F(Picks, TintsAreTheOnesTheMapApplies) {
    writeSolids(dir / "one", 1);
    enum Step { gammaStep, hueStep, saturationStep };
    const struct {
        Step step;
        std::vector<std::string> flags;
        const char* probe;
    } cases[] = {
        {gammaStep,
         {"--rnd-gamma", "0.6", "--occ-gamma", "80", "--all-gamma", "1.3"},
         "0.5,0.5,0.5"},
        {hueStep, {"--rnd-hue", "170", "--occ-hue", "30", "--all-hue", "-20"}, "1,0,0"},
        {saturationStep, {"--rnd-sat", "90", "--occ-sat", "70", "--all-sat", "80"}, "1,0.5,0.5"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> picks = {"--dir", (dir / "one").string(), "--keys", "1-200"};
        picks.insert(picks.end(), c.flags.begin(), c.flags.end());
        const json rows = picksJson(picks);
        std::vector<std::string> sample = {"sample", "--color", c.probe, "--keys", "1-200"};
        sample.insert(sample.end(), c.flags.begin(), c.flags.end());
        const ToolRun sampled = runTool(sample);
        ASSERT_EQ(sampled.status, 0);
        const std::vector<std::string> lines = splitLines(sampled.out);
        ASSERT_EQ(lines.size(), 200u);
        std::set<double> seen;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::vector<std::string> f = splitFields(lines[i], '\t');
            const Rgb got{std::strtof(f[2].c_str(), nullptr), std::strtof(f[3].c_str(), nullptr),
                          std::strtof(f[4].c_str(), nullptr)};
            const double gamma = rows[i]["gamma"];
            const double hue = rows[i]["hue"];
            const double saturation = rows[i]["saturation"];
            Rgb expected;
            if (c.step == gammaStep) {
                const float grey = static_cast<float>(std::pow(0.5, gamma));
                expected = {grey, grey, grey};
                seen.insert(gamma);
            } else if (c.step == hueStep) {
                expected = wheel(hue);
                seen.insert(hue);
            } else {
                const float s = static_cast<float>(std::min(1.0, std::max(0.0, saturation / 200)));
                expected = {1.0f, 1.0f - s, 1.0f - s};
                seen.insert(saturation);
            }
            // Single-precision steps against a double-precision formula.
            constexpr float kTolerance = 2e-6f;
            EXPECT_NEAR(got.r, expected.r, kTolerance) << lines[i];
            EXPECT_NEAR(got.g, expected.g, kTolerance) << lines[i];
            EXPECT_NEAR(got.b, expected.b, kTolerance) << lines[i];
        }
        EXPECT_GT(seen.size(), 150u) << "the keys' tints differ";
    }
}

TEST_F(Picks, BadArgumentsGetOneLine) {
    const std::vector<std::vector<std::string>> cases = {
        {"--keys", "1-3", "--scene", "grid"},
        {"--keys", "3-1"},
        {"--scene", "castle"},
        {"--dir", (dir / "nowhere").string()},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"picks"};
        args.insert(args.end(), c.begin(), c.end());
        const ToolRun run = runTool(args);
        EXPECT_EQ(run.status, 2) << c[0];
        EXPECT_EQ(run.errLines.size(), 1u) << c[0];
        EXPECT_TRUE(run.out.empty());
    }
}

// Key 0 times any seed is 0, so key 0 (material 0, the first face of a
// scene) has the same image and tint under every seed; --help says so.
TEST_F(Picks, KeyZeroIsTheSameUnderEverySeed) {
    writeSolids(dir / "six", 6);
    std::set<std::string> zeros;
    std::set<std::string> ones;
    for (const char* seed : {"1", "77", "12345", "99999"}) {
        const json rows = picksJson({"--dir", (dir / "six").string(), "--keys", "0,1", "--seed",
                                     seed, "--rnd-hue", "90", "--rnd-gamma", "0.5"});
        zeros.insert(rows[0].dump());
        ones.insert(rows[1].dump());
    }
    EXPECT_EQ(zeros.size(), 1u) << *zeros.begin();
    EXPECT_EQ(ones.size(), 4u) << "other keys change with the seed";
    for (const char* command : {"picks", "render", "sample", "preview"}) {
        const ToolRun help = runTool({command, "--help"});
        EXPECT_NE(help.out.find("key 0 (material 0, the first face) stays 0 and keeps its image "
                                "and tint whatever the seed"),
                  std::string::npos)
            << command;
    }
}

// The distribution's worked example of --help and the README, over many
// keys: --rnd-hue 20 --occ-hue 75 turns a quarter of the keys by -20 to +10
// degrees, three quarters by +10 to +20; --rnd-gamma 0.2 --occ-gamma 75
// gives three quarters exponents of 0.8 to 0.9, a quarter 0.9 to 1.2; 0 %
// and 100 % give every key one end, hue's and gamma's opposite ends.
TEST_F(Picks, TheDistributionLeansAsTheHelpSays) {
    writeSolids(dir / "one", 1);
    const std::vector<std::string> base = {"--dir", (dir / "one").string(), "--keys", "1-4000"};
    auto column = [&](std::vector<std::string> flags, const char* field) {
        flags.insert(flags.begin(), base.begin(), base.end());
        std::vector<double> values;
        for (const json& row : picksJson(flags)) {
            values.push_back(row[field].get<double>());
        }
        return values;
    };
    auto shareIn = [](const std::vector<double>& values, double low, double high) {
        std::size_t in = 0;
        for (const double v : values) {
            in += v >= low && v <= high;
        }
        return static_cast<double>(in) / static_cast<double>(values.size());
    };
    const std::vector<double> hues = column({"--rnd-hue", "20", "--occ-hue", "75"}, "hue");
    EXPECT_NEAR(shareIn(hues, -20.0, 10.0), 0.25, 0.02);
    EXPECT_NEAR(shareIn(hues, 10.0, 20.0), 0.75, 0.02);
    const std::vector<double> exponents =
        column({"--rnd-gamma", "0.2", "--occ-gamma", "75"}, "gamma");
    EXPECT_NEAR(shareIn(exponents, 0.8, 0.9), 0.75, 0.02);
    EXPECT_NEAR(shareIn(exponents, 0.9, 1.2), 0.25, 0.02);
    for (const auto& [flags, field, end] :
         {std::tuple{std::vector<std::string>{"--rnd-hue", "20", "--occ-hue", "0"}, "hue", -20.0},
          std::tuple{std::vector<std::string>{"--rnd-hue", "20", "--occ-hue", "100"}, "hue", 20.0},
          std::tuple{std::vector<std::string>{"--rnd-gamma", "0.2", "--occ-gamma", "0"}, "gamma",
                     1.2},
          std::tuple{std::vector<std::string>{"--rnd-gamma", "0.2", "--occ-gamma", "100"}, "gamma",
                     0.8}}) {
        const std::vector<double> values = column(flags, field);
        EXPECT_EQ(std::set<double>(values.begin(), values.end()), std::set<double>{end})
            << flags[0] << " " << flags[3];
    }
}

// A scale below 0 greys a colour as 0 does: the table tells it as 0, and the
// map's colour for such a key is grey.
TEST_F(Picks, ASaturationBelowZeroIsToldAsTheGreyItGives) {
    writeSolids(dir / "one", 1);
    const std::vector<std::string> flags = {"--all-sat", "10",     "--rnd-sat",
                                            "200",       "--keys", "1-200"};
    std::vector<std::string> args = {"--dir", (dir / "one").string()};
    args.insert(args.end(), flags.begin(), flags.end());
    const json rows = picksJson(args);
    std::vector<std::string> sample = {"sample", "--color", "1,0.5,0.5"};
    sample.insert(sample.end(), flags.begin(), flags.end());
    const ToolRun sampled = runTool(sample);
    ASSERT_EQ(sampled.status, 0);
    const std::vector<std::string> lines = splitLines(sampled.out);
    ASSERT_EQ(lines.size(), 200u);
    int greys = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const double saturation = rows[i]["saturation"];
        EXPECT_GE(saturation, 0.0) << "key " << i + 1;
        const std::vector<std::string> f = splitFields(lines[i], '\t');
        const bool grey = f[2] == f[3] && f[3] == f[4];
        EXPECT_EQ(grey, saturation == 0.0) << lines[i] << " against " << saturation;
        greys += grey;
    }
    EXPECT_GT(greys, 20) << "some keys' scales fall below 0";
}

// An image that opens but is damaged inside shows black as an empty one
// does: picks reads every image it names whole, and tells of each that
// cannot be read, once.
TEST_F(Picks, ADamagedImageIsToldOfAsAnEmptyOneIs) {
    const fs::path bad = dir / "bad";
    fs::create_directories(bad);
    writeSolids(bad, 1);
    std::ofstream(bad / "empty.png", std::ios::binary);
    OIIO::ImageBuf large(OIIO::ImageSpec(256, 256, 3, OIIO::TypeDesc::UINT8));
    OIIO::ImageBufAlgo::noise(large, "uniform", 0.0f, 1.0f);
    ASSERT_TRUE(large.write((dir / "large.png").string()));
    const std::string bytes = fileBytes(dir / "large.png");
    std::ofstream(bad / "truncated.png", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    const ToolRun run = runTool({"picks", "--dir", bad.string(), "--keys", "1-100"});
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.errLines.size(), 2u) << run.out;
    for (const char* name : {"empty.png", "truncated.png"}) {
        int told = 0;
        for (const std::string& line : run.errLines) {
            if (line.find(name) != std::string::npos) {
                ++told;
                EXPECT_EQ(line.rfind("quiltra picks: warning: image \"", 0), 0u) << line;
                EXPECT_NE(line.find("; it shows as black"), std::string::npos) << line;
            }
        }
        EXPECT_EQ(told, 1) << name;
    }
}

// The images of a folder in the order people sort names: case aside, numbers
// by their value.
TEST_F(Picks, AFoldersImagesAreInPeoplesOrder) {
    const fs::path folder = dir / "mixed";
    fs::create_directories(folder);
    for (const char* name : {"Storm.png", "green meadow.png", "tile 10.png", "tile 9.png"}) {
        writeSolid(folder / name, {0.5f, 0.5f, 0.5f});
    }
    const json rows = picksJson({"--dir", folder.string(), "--keys", "0-100"});
    std::vector<std::string> order(4);
    for (const json& row : rows) {
        order[row["pick"].get<std::size_t>()] = fs::path(row["file"].get<std::string>()).filename();
    }
    EXPECT_EQ(order, (std::vector<std::string>{"green meadow.png", "Storm.png", "tile 9.png",
                                               "tile 10.png"}));
}

} // namespace
