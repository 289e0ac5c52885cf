/*
 * Runs the tool's sample command through runTool and checks its standard output: one tab-separated
 * line per key holding the key, the picked sub-map's index, r, g, b, alpha and mono. The tests
 * check that picks follow firstDraw for the seed, that each bad flag value is refused with status
 * 2 and one error line, and what --help lists. They also check that a map saved with --save
 * samples the same after --load. The SampleScene fixture gives each test a scene path and deletes
 * that file afterwards.
 */
#include "tests/tools/FirstDraw.h"
#include "tests/tools/ToolRunner.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

// With three colours and the seed left at its default 12345, each key's picked index is
// firstDraw(key, 12345) modulo 3. The random gamma, hue and saturation only move the colour, which
// must stay within 0 to 1.
TEST(SampleCommand, PicksFollowTheGeneratorSequence) {
    const ToolRun run =
        runTool({"sample", "--color", "1,0,0", "--color", "0,1,0", "--color", "0,0,1", "--keys",
                 "1-1000", "--rnd-gamma", "0.2", "--rnd-hue", "15", "--rnd-sat", "10"});
    ASSERT_EQ(run.status, 0);
    EXPECT_TRUE(run.errLines.empty());
    const auto lines = splitLines(run.out);
    // --keys 1-1000 includes both ends, so there are 1000 lines, in key order.
    ASSERT_EQ(lines.size(), 1000u);
    for (std::uint32_t key = 1; key <= 1000; ++key) {
        const auto fields = splitFields(lines[key - 1], '\t');
        ASSERT_EQ(fields.size(), 7u) << lines[key - 1];
        EXPECT_EQ(std::stoul(fields[0]), key);
        EXPECT_EQ(std::stoi(fields[1]), firstDraw(key, 12345u) % 3) << "key " << key;
        for (int i = 2; i <= 4; ++i) {
            const float component = std::strtof(fields[i].c_str(), nullptr);
            EXPECT_GE(component, 0.0f);
            EXPECT_LE(component, 1.0f);
        }
        EXPECT_EQ(fields[5], "1");
        // Printed to read back exactly: mono is the third of the sum.
        const float r = std::strtof(fields[2].c_str(), nullptr);
        const float g = std::strtof(fields[3].c_str(), nullptr);
        const float b = std::strtof(fields[4].c_str(), nullptr);
        // The sum is formed b, then g, then r, and multiplied by the float nearest a third. Float
        // addition is not associative, so another order could differ in the last bit and fail this
        // exact comparison.
        EXPECT_EQ(std::strtof(fields[6].c_str(), nullptr), ((b + g) + r) * 0.33333334f);
    }
}

// With no --color there is nothing to pick: the index is -1, the colour and mono are 0 and alpha
// is 1, so the random hue has nothing to turn.
TEST(SampleCommand, WithoutSubMapsEveryKeyIsOpaqueBlack) {
    const ToolRun run = runTool({"sample", "--keys", "3,7,9", "--rnd-hue", "90"});
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "3\t-1\t0\t0\t0\t1\t0\n7\t-1\t0\t0\t0\t1\t0\n9\t-1\t0\t0\t0\t1\t0\n");
}

TEST(SampleCommand, KeyModesAndSeedChangeThePicks) {
    const std::vector<std::string> base = {"sample", "--color", "1,0,0", "--color",
                                           "0,1,0",  "--keys",  "1-50"};
    // Each call appends its flags to the same two-colour, fifty-key base, so the outputs differ
    // only by those flags.
    auto picksWith = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = base;
        args.insert(args.end(), extra.begin(), extra.end());
        return runTool(args).out;
    };
    // The key stands for material, node and face alike, so the mode alone
    // changes nothing; the seed does.
    EXPECT_EQ(picksWith({"--rnd-by", "object"}), picksWith({}));
    EXPECT_EQ(picksWith({"--rnd-by", "face"}), picksWith({}));
    EXPECT_NE(picksWith({"--seed", "777"}), picksWith({}));
}

// Each case holds one bad value: a seed outside 1 to 99999 or not a whole number, a negative
// gamma, a hue past 360, NaN, an empty number, an unknown --rnd-by mode, or a colour with an empty
// part or with two or five parts. The key cases are a descending range, 2^32 (which no 32-bit key
// holds) and a trailing comma.
TEST(SampleCommand, BadValuesGetOneLineAndStatusTwo) {
    struct Case {
        std::vector<std::string> args;
        std::string flag;
    };
    const Case cases[] = {
        {{"--seed", "0"}, "--seed"},         {{"--seed", "100000"}, "--seed"},
        {{"--seed", "12x"}, "--seed"},       {{"--all-gamma", "-1"}, "--all-gamma"},
        {{"--all-hue", "361"}, "--all-hue"}, {{"--rnd-hue", "nan"}, "--rnd-hue"},
        {{"--occ-sat", "101"}, "--occ-sat"}, {{"--rnd-sat", ""}, "--rnd-sat"},
        {{"--rnd-by", "node"}, "--rnd-by"},  {{"--color", "1,,0"}, "--color"},
        {{"--color", "1,0"}, "--color"},     {{"--color", "1,0,0,1,1"}, "--color"},
        {{"--keys", "5-1"}, "--keys"},       {{"--keys", "4294967296"}, "--keys"},
        {{"--keys", "1,"}, "--keys"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"sample"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ToolRun run = runTool(args);
        EXPECT_EQ(run.status, 2) << c.flag;
        ASSERT_EQ(run.errLines.size(), 1u) << c.flag;
        EXPECT_NE(run.errLines[0].find(c.flag), std::string::npos) << run.errLines[0];
        // A refused value must leave standard output empty.
        EXPECT_TRUE(run.out.empty()) << c.flag;
    }
}

// --help must name every sample flag, each with its kind, its range or choices and its default, in
// the forms NAME:{...}=default and NUMBER:[low to high]=default.
TEST(SampleCommand, HelpListsEveryFlagWithItsRangeAndDefault) {
    const ToolRun run = runTool({"sample", "--help"});
    ASSERT_EQ(run.status, 0);
    for (const char* flag :
         {"--color", "--keys", "--rnd-by", "--seed", "--all-gamma", "--rnd-gamma", "--occ-gamma",
          "--all-hue", "--rnd-hue", "--occ-hue", "--all-sat", "--rnd-sat", "--occ-sat"}) {
        EXPECT_NE(run.out.find(flag), std::string::npos) << flag;
    }
    EXPECT_NE(run.out.find("--filtering NAME:{pyramidal,summed-area,none}=pyramidal"),
              std::string::npos);
    EXPECT_NE(run.out.find("--blur NUMBER:[0.01 to 100]=1"), std::string::npos);
    // The random spans of a new map start at zero, not at their block defaults.
    EXPECT_NE(run.out.find("--rnd-hue NUMBER:[0 to 360]=0"), std::string::npos);
    // These two are matched without a flag name: 1 to 99999 defaulting to 12345 is the seed's
    // range, and some flag must show -360 to 360 defaulting to 0.
    EXPECT_NE(run.out.find("[1 to 99999]=12345"), std::string::npos);
    EXPECT_NE(run.out.find("[-360 to 360]=0"), std::string::npos);
}

// The path lies in the test temp folder and carries the process id, so concurrent test processes
// don't share a file. The destructor removes the file whether or not the test wrote it;
// std::remove on a missing file only returns an error.
class SampleScene : public ::testing::Test {
  protected:
    ~SampleScene() override { std::remove(path.c_str()); }
    const std::string path =
        ::testing::TempDir() + "sample-scene-" + std::to_string(getpid()) + ".json";
};

// Saves a three-colour map, one colour with alpha 0.5, together with face mode, seed 4711 and
// several hue, gamma and saturation settings. It then loads the file for the same 300 keys, and
// the output must match byte for byte, so every setting must survive the file.
TEST_F(SampleScene, SavedMapSamplesTheSameWhenLoaded) {
    const std::vector<std::string> keys = {"--keys", "1-300"};
    std::vector<std::string> save = {
        "sample",    "--color",     "0.8,0.3,0.2", "--color",     "0.3,0.6,0.8,0.5",
        "--color",   "0.9,0.8,0.4", "--rnd-by",    "face",        "--seed",
        "4711",      "--all-hue",   "-33.3",       "--rnd-gamma", "0.35",
        "--rnd-hue", "41",          "--rnd-sat",   "27",          "--occ-hue",
        "80",        "--save",      path};
    save.insert(save.end(), keys.begin(), keys.end());
    const ToolRun saved = runTool(save);
    ASSERT_EQ(saved.status, 0);
    ASSERT_EQ(splitLines(saved.out).size(), 300u);

    std::vector<std::string> load = {"sample", "--load", path};
    load.insert(load.end(), keys.begin(), keys.end());
    const ToolRun loaded = runTool(load);
    ASSERT_EQ(loaded.status, 0) << (loaded.errLines.empty() ? "" : loaded.errLines[0]);
    EXPECT_EQ(loaded.out, saved.out);

    // Flags given with --load change the loaded map.
    load.insert(load.end(), {"--seed", "4712"});
    // --seed 4712 given after --load overrides the loaded seed, and a different seed changes the
    // output.
    EXPECT_NE(runTool(load).out, saved.out);
}

TEST_F(SampleScene, UnusableScenesGetOneLineAndNoSamples) {
    // The text stops mid-key, so the file is not valid JSON; the first and third cases load it.
    std::ofstream(path) << "{\"format\": \"quiltra-scene\", \"version\": 1, \"objec";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string mentions;
    };
    // A truncated or missing file and an unwritable save folder fail with status 1 and name the
    // path. --color together with --load is a usage error with status 2.
    const Case cases[] = {
        {{"--load", path}, 1, path},
        {{"--load", path + ".missing"}, 1, path + ".missing"},
        {{"--load", path, "--color", "1,0,0"}, 2, "--color"},
        {{"--color", "1,0,0", "--save", "/nonexistent-folder/scene.json"},
         1,
         "/nonexistent-folder"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"sample"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ToolRun run = runTool(args);
        EXPECT_EQ(run.status, c.status) << c.mentions;
        ASSERT_EQ(run.errLines.size(), 1u) << c.mentions;
        EXPECT_NE(run.errLines[0].find(c.mentions), std::string::npos) << run.errLines[0];
        EXPECT_TRUE(run.out.empty()) << c.mentions;
    }
}

// A scene that the first release's tool (1.01) saved, with what that tool
// printed for it: the map loads with every value, and samples bit for bit
// as it did. That tool printed nine digits where this one prints the
// shortest text that reads back exactly, so the values are compared.
TEST_F(SampleScene, AFileOfTheFirstReleaseSamplesAsItDid) {
    const std::string scenes = QUILTRA_SCENES_DIR;
    const ToolRun run =
        runTool({"sample", "--load", scenes + "/four-colours-1.01.json", "--keys", "1-200"});
    ASSERT_EQ(run.status, 0) << (run.errLines.empty() ? "" : run.errLines[0]);
    std::ifstream expected(scenes + "/four-colours-1.01.samples", std::ios::binary);
    ASSERT_TRUE(expected) << "the samples the first release printed";
    const std::string printed((std::istreambuf_iterator<char>(expected)),
                              std::istreambuf_iterator<char>());
    const std::vector<std::string> lines = splitLines(run.out);
    const std::vector<std::string> expectedLines = splitLines(printed);
    ASSERT_EQ(lines.size(), expectedLines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string> fields = splitFields(lines[i], '\t');
        const std::vector<std::string> expectedFields = splitFields(expectedLines[i], '\t');
        ASSERT_EQ(fields.size(), expectedFields.size()) << lines[i];
        for (std::size_t f = 0; f < fields.size(); ++f) {
            // Every field, key and index included, is compared as the float it reads back to. So
            // 0.333333343 and 0.33333334 count as equal, while any change in value fails.
            EXPECT_EQ(std::strtof(fields[f].c_str(), nullptr),
                      std::strtof(expectedFields[f].c_str(), nullptr))
                << "key line " << i + 1 << ": " << lines[i] << " against " << expectedLines[i];
        }
    }
}

// A scene whose map names a sub-map as its parameter block: refused as a
// truncated one is, with one line that names the file and the object.
TEST_F(SampleScene, AnObjectOfTheWrongKindIsRefusedInOneLine) {
    ASSERT_EQ(runTool({"sample", "--color", "1,0,0", "--color", "0,1,0", "--save", path}).status,
              0);
    // Object 0's first ref is taken as its parameter block, and that block's first ref as a
    // sub-map. Swapping them puts the sub-map where the block belongs, which loading must refuse
    // with status 1.
    nlohmann::json scene;
    std::ifstream(path) >> scene;
    const int block = scene["objects"][0]["refs"][0];
    const int subMap = scene["objects"][block]["refs"][0];
    scene["objects"][0]["refs"] = {subMap, block};
    std::ofstream(path, std::ios::trunc) << scene.dump(1);

    const ToolRun run = runTool({"sample", "--load", path});
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.errLines.size(), 1u);
    // The trailing space after the sub-map's number keeps it from matching a longer number: with
    // subMap 1, "object 1 " cannot match inside "object 12".
    EXPECT_NE(run.errLines[0].find(path + ": object 0"), std::string::npos) << run.errLines[0];
    EXPECT_NE(run.errLines[0].find("object " + std::to_string(subMap) + " "), std::string::npos)
        << run.errLines[0];
    EXPECT_TRUE(run.out.empty());
}

// The map's result always has alpha 1, the variation turning the colour
// through hue, saturation and value; the sub-map keeps its own, and the
// scene file stores it. --help says which is which.
TEST_F(SampleScene, TheResultsAlphaIsOneWhileTheSubMapKeepsItsOwn) {
    // The only colour has alpha 0.5. The printed alpha must still be 1, while the saved file must
    // hold the 0.5.
    const ToolRun run =
        runTool({"sample", "--color", "0,1,0,0.5", "--keys", "1-3", "--save", path});
    ASSERT_EQ(run.status, 0);
    for (const std::string& line : splitLines(run.out)) {
        EXPECT_EQ(splitFields(line, '\t')[5], "1") << line;
    }
    std::ifstream file(path);
    const std::string scene((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    EXPECT_NE(scene.find("0.5"), std::string::npos) << "the sub-map's own alpha, stored";
    const ToolRun help = runTool({"sample", "--help"});
    EXPECT_NE(
        help.out.find("the map's result: r, g,\nb, a and mono. The result's alpha is always 1"),
        std::string::npos)
        << help.out;
}

// Numbers are printed in their shortest text that reads back exactly, as
// the standard library's shortest form gives it: 0.33333334, never
// 0.333333343.
TEST(SampleCommand, NumbersArePrintedInTheirShortestExactText) {
    const ToolRun run = runTool({"sample", "--color", "0.2,0.7,0.1", "--color", "0.9,0.3,0.6",
                                 "--keys", "1-50", "--rnd-hue", "40", "--rnd-gamma", "0.3"});
    ASSERT_EQ(run.status, 0);
    for (const std::string& line : splitLines(run.out)) {
        const std::vector<std::string> fields = splitFields(line, '\t');
        ASSERT_EQ(fields.size(), 7u);
        for (std::size_t i = 2; i < fields.size(); ++i) {
            // std::to_chars for a float with no format gives the shortest text that reads back to
            // the same value. The printed field must equal it exactly, so 0.33333334 passes and
            // 0.333333343 fails.
            char shortest[32];
            const float value = std::strtof(fields[i].c_str(), nullptr);
            const auto end = std::to_chars(shortest, shortest + sizeof shortest, value).ptr;
            EXPECT_EQ(fields[i], std::string(shortest, end)) << line;
        }
    }
}

TEST(SampleCommand, AMissingPlugInIsNamed) {
    ASSERT_EQ(setenv("QUILTRA_PLUGIN", "/nonexistent/Quiltra.dlt", 1), 0);
    const ToolRun run = runTool({"sample"});
    // The variable is unset right after the run, before any ASSERT can return early, so the bad
    // path does not reach later tests in this process.
    unsetenv("QUILTRA_PLUGIN");
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.errLines.size(), 1u);
    EXPECT_NE(run.errLines[0].find("/nonexistent/Quiltra.dlt"), std::string::npos);
    EXPECT_TRUE(run.out.empty());
}

} // namespace
