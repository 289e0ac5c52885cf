// Flags as the command line gives them: each value read by its setting's
// rule, numbers in their shortest exact text, messages that say what a flag
// takes under the tool's own wording.
#include "tools/quiltra/settings/ColorList.h"
#include "tools/quiltra/settings/NumberText.h"
#include "tools/quiltra/settings/PictureSize.h"
#include "tools/quiltra/settings/SceneSettings.h"
#include "tools/quiltra/settings/SettingFlags.h"

#include <CLI/CLI.hpp>
#include <cstring>
#include <random>

#include <gtest/gtest.h>

namespace {

// The scene's settings plus one setting for each kind of rule: a number range, an integer range,
// and a choice with no default value, for which the help text shows "the scene's key" after the
// "=".
std::vector<Setting> settingsTable() {
    std::vector<Setting> table = sceneSettings();
    table.push_back({"rnd-hue", "Random hue span", ValueRule::Number(0.0f, 360.0f), "0", "", true});
    table.push_back({"seed", "Multiplier", ValueRule::Integer(1, 99999), "12345", "", true});
    table.push_back({"rnd-by", "Key", ValueRule::Choice({"material", "object", "face"}), "",
                     "the scene's key", true});
    return table;
}

// The settings' flags on a command, which holds them for as long as it
// lives, and parses arguments with them.
struct FlagsOnACommand {
    // Each test, and each case in a loop, builds a new one, so values parsed earlier never carry
    // over.
    FlagsOnACommand() : command("test", "test") { flags.Add(command, settingsTable()); }

    // The error, if any.
    std::string Parse(std::vector<std::string> args) {
        // CLI11's parse of a vector takes the arguments in reverse order, popping them from the
        // back, so they are reversed here to be read as typed.
        std::reverse(args.begin(), args.end());
        try {
            command.parse(args);
        } catch (const CLI::ParseError& failure) {
            // The message is returned for the tests to search; an empty string means the parse
            // succeeded.
            return failure.what();
        }
        return std::string();
    }

    CLI::App command;
    SettingFlags flags;
};

TEST(SettingFlags, ValuesGivenAreReadAndWrittenTheToolsWay) {
    FlagsOnACommand on;
    // "015.50" must read as 15.5, and "320X240", with an upper-case X, as a size.
    ASSERT_EQ(on.Parse({"--rnd-hue", "015.50", "--scene", "grid", "--size", "320X240"}), "");
    const SettingFlags& flags = on.flags;
    // The values come in table order (scene, size, rnd-hue), not in the order typed, where rnd-hue
    // came first, and each is rewritten in its rule's text, such as 15.5 and 320x240.
    EXPECT_EQ(flags.Given().Values(),
              (std::vector<std::pair<std::string, std::string>>{
                  {kSceneSetting, "grid"}, {kSizeSetting, "320x240"}, {"rnd-hue", "15.5"}}))
        << "in the table's order, as typed by the rule";
    EXPECT_TRUE(flags.IsGiven("rnd-hue"));
    EXPECT_FALSE(flags.IsGiven("seed")) << "a default is not a value given";
}

TEST(SettingFlags, AValueNotTakenIsToldWithWhatTheFlagTakes) {
    const struct {
        std::vector<std::string> args;
        const char* told;
    } cases[] = {
        {{"--rnd-hue", "400"}, "--rnd-hue: expects a number from 0 to 360, got \"400\""},
        {{"--rnd-hue", "nan"}, "expects a number from 0 to 360"},
        {{"--rnd-hue", "+5"}, "got \"+5\""},
        {{"--rnd-hue", " 5"}, "got \" 5\""},
        {{"--rnd-hue", "5x"}, "got \"5x\""},
        {{"--seed", "2.5"}, "--seed: expects an integer from 1 to 99999, got \"2.5\""},
        {{"--seed", "0"}, "from 1 to 99999"},
        {{"--bump", "2"}, "--bump: expects a number from 0 to 1, got \"2\""},
        {{"--image-size", "0"}, "from 0.001 to 1000"},
        {{"--scene", "castle"},
         "--scene: expects one of \"planks\", \"bricks\" or \"grid\", got \"castle\""},
        {{"--size", "640"}, "--size: expects WIDTHxHEIGHT, each from 1 to 16384, got \"640\""},
        {{"--size", "0x10"}, "WIDTHxHEIGHT"},
    };
    // Each case needs only part of the message to appear: the flag, the range or the rejected
    // text.
    for (const auto& c : cases) {
        FlagsOnACommand on;
        const std::string error = on.Parse(c.args);
        EXPECT_NE(error.find(c.told), std::string::npos) << error;
        // No bound may be printed in the fixed six-decimal form that std::to_string gives, so
        // 0.001 and 360 must appear in their short text.
        EXPECT_EQ(error.find("0.000000"), std::string::npos) << error;
    }
}

TEST(SettingFlags, HelpShowsEachFlagsKindRangeAndDefault) {
    FlagsOnACommand on;
    const std::string help = on.command.help();
    for (const char* shown :
         {"--scene NAME:{planks,bricks,grid}=planks", "--view NAME:{perspective,flat}=perspective",
          "--size WxH=640x480", "--image-size NUMBER:[0.001 to 1000]=a board's length",
          "--bump NUMBER:[0 to 1]=0.004", "--rnd-hue NUMBER:[0 to 360]=0",
          "--seed INTEGER:[1 to 99999]=12345",
          "--rnd-by NAME:{material,object,face}=the scene's key"}) {
        // Each line must show the flag, its kind of value, its range or choices, and its default.
        EXPECT_NE(help.find(shown), std::string::npos) << shown << " in\n" << help;
    }
}

// The shortest text that reads back exactly, for floats of every size.
TEST(NumberText, FloatsGoThroughTheirShortestTextExactly) {
    EXPECT_EQ(numberText(0.2f), "0.2");
    EXPECT_EQ(numberText(12345.0f), "12345");
    EXPECT_EQ(numberText(0.004f), "0.004");
    EXPECT_EQ(numberText(0.14815211f), "0.14815211");
    // The sign of negative zero is kept.
    EXPECT_EQ(numberText(-0.0f), "-0");
    // The fixed seed makes the run repeat exactly; random bit patterns cover every exponent,
    // subnormals included, and non-finite values are skipped because readNumber refuses them.
    std::mt19937 random(7);
    std::uniform_int_distribution<std::uint32_t> bits;
    for (int i = 0; i < 100000; ++i) {
        const std::uint32_t pattern = bits(random);
        float value = 0.0f;
        std::memcpy(&value, &pattern, sizeof value);
        if (!std::isfinite(value)) {
            continue;
        }
        float back = 0.0f;
        ASSERT_TRUE(readNumber(numberText(value), back)) << numberText(value);
        // The bits are compared, not the values, so a -0 read back as 0 fails.
        EXPECT_EQ(std::memcmp(&back, &value, sizeof value), 0) << numberText(value);
    }
    // 0.8f is exactly 0.800000011920928955078125; its shortest text gives the double 0.8 instead.
    EXPECT_EQ(shortestDouble(0.8f), 0.8) << "the double JSON writes as 0.8";
}

TEST(NumberText, OnlyWholeFiniteNumbersAreRead) {
    float f = 0.0f;
    long long n = 0;
    // A sign, surrounding spaces, trailing characters, hex, a decimal comma and "1e39", which is
    // beyond the float range, are all refused.
    for (const char* bad : {"", "+1", " 1", "1 ", "1x", "nan", "inf", "1e39", "0x10", "1,5"}) {
        EXPECT_FALSE(readNumber(bad, f)) << bad;
    }
    EXPECT_TRUE(readNumber("-2.5e-3", f));
    EXPECT_EQ(f, -2.5e-3f);
    // The integer overload refuses fractions and values beyond the range of long long.
    EXPECT_FALSE(readNumber("1.5", n));
    EXPECT_FALSE(readNumber("99999999999999999999", n));
    EXPECT_TRUE(readNumber("-42", n));
    EXPECT_EQ(n, -42);
}

TEST(PictureSizes, WidthByHeightEachFromOneTo16384) {
    EXPECT_EQ(parsePictureSize("640x480")->width, 640);
    // The X may be upper case, and 16384 is the largest dimension allowed.
    EXPECT_EQ(parsePictureSize("1X16384")->height, 16384);
    for (const char* bad : {"640", "x480", "640x", "0x10", "16385x1", "-1x5", "640x480x2",
                            " 640x480", "+640x480", "6.5x4"}) {
        EXPECT_FALSE(parsePictureSize(bad)) << bad;
    }
    EXPECT_EQ(pictureSizeText({320, 240}), "320x240");
}

TEST(Colours, ThreeOrFourFiniteNumbers) {
    // The fourth field is alpha; with three fields alpha is 1.
    const auto c = parseColor("0.5,1,0,0.25");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->r, 0.5f);
    EXPECT_EQ(c->a, 0.25f);
    EXPECT_EQ(parseColor("1,0,0")->a, 1.0f) << "opaque unless told";
    // A wrong count of fields, an empty field, a non-number or nan is refused.
    for (const char* bad : {"1,0", "1,0,0,1,1", "1,,0", "1,0,x", "nan,0,0", ""}) {
        EXPECT_FALSE(parseColor(bad)) << bad;
    }
}

} // namespace
