/*
 * Builds the single summary lines printed after a render. Each joins the output's name and size
 * with the scene's entry name and the key's name. Counts are worded as singular or plural by
 * counted.
 */
#include "tools/quiltra/reports/RenderSummary.h"

#include "tools/quiltra/scene/SampleKeys.h"

namespace {

// counted(1, "tile", "tiles") gives "1 tile"; counted(0, ...) gives "0 tiles".
std::string counted(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

} // namespace

std::string summaryLine(const PictureSummary& s) {
    const SceneEntry& scene = sceneEntry(s.scene);
    std::string line =
        s.output + ": " + pictureSizeText(s.size) + ", " + scene.name + " keyed by " +
        keyName(s.key) + ": " + counted(s.imagesShown, "distinct image", "distinct images") +
        " of " + std::to_string(s.imagesGiven) + " on " + counted(s.tilesShown, "tile", "tiles");
    // The unreadable clause appears only when at least one unreadable image is shown.
    if (s.unreadableShown > 0) {
        line += ", " + std::to_string(s.unreadableShown) + " more unreadable and shown black";
    }
    // The note appears only when more than one tile is shown yet all share the key, and names the
    // key that does tell the scene's tiles apart.
    if (s.oneKey && s.tilesShown > 1) {
        line += std::string(" (every tile has the same ") + keyName(s.key) + "; the " +
                scene.tiles + " differ by " + keyName(scene.key) + ")";
    }
    return line;
}

std::string sheetSummaryLine(const std::string& output, const PictureSize& sheet,
                             const PictureSize& each, SceneKind scene, RandomizeBy key,
                             const std::vector<std::uint32_t>& seeds) {
    std::string list;
    // Seeds are joined with ", ", with no separator before the first. An empty list leaves nothing
    // after "seeds ".
    for (const std::uint32_t seed : seeds) {
        list += (list.empty() ? "" : ", ") + std::to_string(seed);
    }
    return output + ": " + pictureSizeText(sheet) + ", a sheet of " +
           counted(seeds.size(), "picture", "pictures") + " of " + pictureSizeText(each) + ", " +
           sceneEntry(scene).name + " keyed by " + keyName(key) + ", seeds " + list;
}

std::string plainBitmapSummaryLine(const std::string& output, const PictureSize& size,
                                   SceneKind scene, const std::string& file,
                                   std::size_t tilesShown) {
    // Unlike summaryLine, this names neither key nor image counts: only the scene, the file and
    // the tiles shown.
    return output + ": " + pictureSizeText(size) + ", " + sceneEntry(scene).name +
           ": a plain bitmap of " + file + " on " + counted(tilesShown, "tile", "tiles");
}
