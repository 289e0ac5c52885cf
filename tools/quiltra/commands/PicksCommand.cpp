#include "tools/quiltra/commands/PicksCommand.h"

#include "host/Texmap.h"
#include "tools/quiltra/images/UnreadableImages.h"
#include "tools/quiltra/plugin/MapPicks.h"
#include "tools/quiltra/plugin/MapTable.h"
#include "tools/quiltra/plugin/PluginSession.h"
#include "tools/quiltra/reports/Messages.h"
#include "tools/quiltra/scene/TileScene.h"
#include "tools/quiltra/settings/KeyList.h"
#include "tools/quiltra/settings/MapSetup.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::ordered_json;

struct PicksOptions {
    explicit PicksOptions(const PluginSession& plugin) : setup(plugin, true) {}

    MapSetup setup;
    std::string keys;
    bool asJson = false;
};

// A tile of the scene the row is about, if it is about one.
struct Row {
    const SceneTile* tile = nullptr;
    KeyPick pick;
};

std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

// A file name as one field of a tab-separated line: the characters that
// would end the field or the line written out.
std::string field(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

void printTable(const std::vector<Row>& rows, const std::vector<std::string>& table, bool tiles) {
    if (tiles) {
        std::printf("row\tcolumn\tobject\tface\tmaterial\t");
    }
    std::printf("key\tpick\tfile\tgamma\thue\tsaturation\n");
    for (const Row& row : rows) {
        if (tiles) {
            std::printf("%d\t%d\t%u\t%d\t%d\t", row.tile->row, row.tile->column,
                        static_cast<unsigned>(row.tile->object), row.tile->face,
                        row.tile->materialId);
        }
        const KeyPick& p = row.pick;
        const std::string file = p.pick >= 0 ? table[static_cast<std::size_t>(p.pick)] : "";
        std::printf("%u\t%d\t%s\t%s\t%s\t%s\n", static_cast<unsigned>(p.key), p.pick,
                    field(file).c_str(), number(p.gamma).c_str(), number(p.hue).c_str(),
                    number(p.saturation).c_str());
    }
}

void printJson(const std::vector<Row>& rows, const std::vector<std::string>& table, bool tiles) {
    json out = json::array();
    for (const Row& row : rows) {
        json item = json::object();
        if (tiles) {
            item["row"] = row.tile->row;
            item["column"] = row.tile->column;
            item["object"] = row.tile->object;
            item["face"] = row.tile->face;
            item["material"] = row.tile->materialId;
        }
        const KeyPick& p = row.pick;
        item["key"] = p.key;
        item["pick"] = p.pick;
        item["file"] = p.pick >= 0 ? table[static_cast<std::size_t>(p.pick)] : "";
        // Through their shortest text, so that 0.2 reads 0.2.
        item["gamma"] = std::strtod(number(p.gamma).c_str(), nullptr);
        item["hue"] = std::strtod(number(p.hue).c_str(), nullptr);
        item["saturation"] = std::strtod(number(p.saturation).c_str(), nullptr);
        out.push_back(item);
    }
    std::printf("%s\n", out.dump(2, ' ', false, json::error_handler_t::replace).c_str());
}

int runPicks(PicksOptions& options) {
    // Images are opened from the start: listing a folder reads their headers.
    KeepLibraryMessagesFromUser();
    WatchUnreadableImages();
    std::string error;
    if (!options.setup.Load(error)) {
        std::fprintf(UserErrors(), "quiltra picks: --load: %s\n", error.c_str());
        return 2;
    }
    std::optional<std::vector<std::uint32_t>> keys;
    if (!options.keys.empty() && !(keys = parseKeyList(options.keys))) {
        std::fprintf(UserErrors(),
                     "quiltra picks: --keys expects a range such as 1-1000 or a list such as "
                     "3,7,9 of values from 0 to 4294967295, got \"%s\"\n",
                     options.keys.c_str());
        return 2;
    }
    std::vector<std::string> files;
    bool usesSamples = false;
    if (!options.setup.Images(files, usesSamples, error)) {
        std::fprintf(UserErrors(), "quiltra picks: %s\n", error.c_str());
        return 2;
    }

    const TimeValue t = options.setup.Time();
    Texmap* map = options.setup.NewMap();
    if (!map) {
        std::fprintf(UserErrors(), "quiltra picks: out of memory creating the map\n");
        return 1;
    }
    fillTable(*map, files, t);
    const std::vector<std::string> table = tableFiles(*map, t);
    if (table.size() < files.size()) {
        std::fprintf(UserErrors(),
                     "quiltra picks: warning: %zu of %zu files left out: their paths are too "
                     "long\n",
                     files.size() - table.size(), files.size());
    }
    const KeyPicker picker(*map->GetParamBlock(0), t, static_cast<int>(table.size()));

    std::vector<Row> rows;
    const TileScene scene(options.setup.Scene());
    if (keys) {
        for (const std::uint32_t key : *keys) {
            rows.push_back({nullptr, picker.For(key)});
        }
    } else {
        const TileKey key = options.setup.KeyOf(*map);
        for (const SceneTile& tile : scene.Tiles()) {
            rows.push_back({&tile, picker.For(tile.KeyBy(key))});
        }
    }
    map->DeleteMe();

    if (options.asJson) {
        printJson(rows, table, !keys);
    } else {
        printTable(rows, table, !keys);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

void addPicksCommand(CLI::App& app, const PluginSession& plugin) {
    auto options = std::make_shared<PicksOptions>(plugin);
    CLI::App* command = app.add_subcommand(
        "picks", "Which image and tint each key gets: for --keys, or else for every tile of the\n"
                 "scene, row by row from the top, each row from the left. Takes images as\n"
                 "render does. Prints a tab-separated table with a header line, or --json.");
    options->setup.AddTo(*command);
    CLI::Option* keys =
        command->add_option("--keys", options->keys, "Keys as a range 1-1000 or a list 3,7,9");
    if (CLI::Option* scene = command->get_option_no_throw("--scene")) {
        keys->excludes(scene);
    }
    command->add_flag("--json", options->asJson, "An array of objects, one per row, as JSON");
    command->callback([options] { throw CLI::RuntimeError(runPicks(*options)); });
}
