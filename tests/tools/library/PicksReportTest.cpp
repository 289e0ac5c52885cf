// The picks report as a table and as JSON.
#include "tools/quiltra/reports/PicksReport.h"

#include "tools/quiltra/scene/TileScene.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

PicksRow row(const SceneTile* tile, std::uint32_t key, int pick, const std::string& file,
             float exponent, float hue, float saturation) {
    PicksRow r;
    r.tile = tile;
    r.choice.key = key;
    r.choice.pick = {pick, exponent, hue, saturation};
    r.choice.file = file;
    return r;
}

// Numbers in their shortest exact text (0.8, not 0.800000012); names that
// hold a tab or a line end written so that each row stays one line of
// fields.
TEST(PicksReport, ATableOfShortestNumbersAndEscapedNames) {
    const std::vector<PicksRow> rows = {row(nullptr, 7, 2, "/t/a\tb\nc\rd.png", 0.8f, -12.5f, 0.0f),
                                        row(nullptr, 9, -1, "", 1.0f, 0.0f, 100.0f)};
    EXPECT_EQ(picksTable(rows, false), "key\tpick\tfile\tgamma\thue\tsaturation\n"
                                       "7\t2\t/t/a\\tb\\nc\\rd.png\t0.8\t-12.5\t0\n"
                                       "9\t-1\t\t1\t0\t100\n");
}

TEST(PicksReport, JsonHoldsTheSameValuesAndTheTiles) {
    const TileScene scene(SceneKind::bricks);
    const SceneTile& tile = scene.Tiles()[5];
    const std::vector<PicksRow> rows = {row(&tile, 5, 1, "/t/ü.png", 0.8f, 0.1f, 77.7f)};
    const nlohmann::json parsed = nlohmann::json::parse(picksJson(rows, true));
    EXPECT_EQ(parsed, nlohmann::json::parse(R"([{"row": 1, "column": 6, "object": 1, "face": 5,
        "material": 1, "key": 5, "pick": 1, "file": "/t/ü.png", "gamma": 0.8, "hue": 0.1,
        "saturation": 77.7}])"));
    EXPECT_NE(picksJson(rows, true).find("\"gamma\": 0.8,"), std::string::npos);
    EXPECT_EQ(picksTable(rows, true),
              "row\tcolumn\tobject\tface\tmaterial\tkey\tpick\tfile\tgamma\thue\tsaturation\n"
              "1\t6\t1\t5\t1\t5\t1\t/t/ü.png\t0.8\t0.1\t77.7\n");
}

} // namespace
