/*
 * Formats rows of picks as a tab-separated table or as a JSON array, with the same fields in the
 * same order in both. The tile's fields come first, and only when tiles is true.
 */
#include "tools/quiltra/reports/PicksReport.h"

#include "tools/quiltra/scene/TileScene.h"
#include "tools/quiltra/settings/NumberText.h"

#include <nlohmann/json.hpp>

using json = nlohmann::ordered_json;

namespace {

// A file name as one field of a tab-separated line: the characters that
// would end the field or the line written out.
std::string field(const std::string& text) {
    // Each tab, line feed and carriage return becomes a backslash and a letter: a name holding a
    // tab between a and b is written a\tb.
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

} // namespace

std::string picksTable(const std::vector<PicksRow>& rows, bool tiles) {
    // The header gets tile columns only when the rows will have them.
    std::string out = tiles ? "row\tcolumn\tobject\tface\tmaterial\t" : "";
    out += "key\tpick\tfile\tgamma\thue\tsaturation\n";
    for (const PicksRow& row : rows) {
        // row.tile is dereferenced only here, so with tiles true every row needs a non-null tile.
        if (tiles) {
            out += std::to_string(row.tile->row) + "\t" + std::to_string(row.tile->column) + "\t" +
                   std::to_string(row.tile->object) + "\t" + std::to_string(row.tile->face) + "\t" +
                   std::to_string(row.tile->materialId) + "\t";
        }
        const KeyChoice& c = row.choice;
        out += std::to_string(c.key) + "\t" + std::to_string(c.pick.pick) + "\t" + field(c.file) +
               "\t" + numberText(c.pick.exponent) + "\t" + numberText(c.pick.hueDegrees) + "\t" +
               numberText(c.pick.saturation) + "\n";
    }
    return out;
}

std::string picksJson(const std::vector<PicksRow>& rows, bool tiles) {
    json out = json::array();
    for (const PicksRow& row : rows) {
        json item = json::object();
        if (tiles) {
            item["row"] = row.tile->row;
            item["column"] = row.tile->column;
            item["object"] = row.tile->object;
            item["face"] = row.tile->face;
            item["material"] = row.tile->materialId;
        }
        const KeyChoice& c = row.choice;
        item["key"] = c.key;
        item["pick"] = c.pick.pick;
        item["file"] = c.file;
        item["gamma"] = shortestDouble(c.pick.exponent);
        item["hue"] = shortestDouble(c.pick.hueDegrees);
        item["saturation"] = shortestDouble(c.pick.saturation);
        out.push_back(item);
    }
    // ordered_json keeps the keys in insertion order, matching the table's columns. Indent 2,
    // ensure_ascii false, and the replace handler write invalid UTF-8 in file names as U+FFFD
    // instead of throwing.
    return out.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}
