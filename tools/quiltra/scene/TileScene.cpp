#include "tools/quiltra/scene/TileScene.h"

#include <algorithm>
#include <cmath>

namespace {

// A scene as rows of equal tiles laid from the top, each row shifted to the
// left by its offset and cut at the scene's edges. Lengths in scene units.
struct Layout {
    int rows;
    float width;      // of the scene
    float tileLength; // along a row
    float rowHeight;
    float joint; // between neighbouring tiles, and along the scene's edge
    // How far each row starts left of the scene's edge, in tile lengths,
    // taken in turn. Chosen so that no row ends in a sliver.
    std::vector<float> rowOffsets;
};

Layout layoutOf(SceneKind kind) {
    switch (kind) {
    case SceneKind::planks:
        return {
            12,     3.2f,
            1.0f,   0.2f,
            0.012f, {0.0f, 0.5f, 0.2f, 0.6f, 0.35f, 0.15f, 0.45f, 0.25f, 0.55f, 0.3f, 0.65f, 0.4f}};
    case SceneKind::bricks:
        return {12, 3.2f, 0.6f, 0.2f, 0.02f, {0.0f, 0.5f}};
    case SceneKind::grid:
        break;
    }
    return {6, 3.2f, 0.4f, 0.4f, 0.02f, {0.0f}};
}

// What each tile of a scene is, by its number in reading order (from 1).
void identify(SceneKind kind, SceneTile& tile, int number) {
    switch (kind) {
    case SceneKind::planks: // each board its own object, seen from above
        tile.object = static_cast<std::uint32_t>(number);
        tile.face = 0;
        tile.materialId = 1;
        return;
    case SceneKind::bricks: // one wall, a face per brick, a material per row
        tile.object = 1;
        tile.face = number - 1;
        tile.materialId = tile.row;
        return;
    case SceneKind::grid: // one plane, a face and a material per square
        tile.object = 1;
        tile.face = number - 1;
        tile.materialId = number;
        return;
    }
}

} // namespace

const std::vector<SceneEntry>& scenes() {
    static const std::vector<SceneEntry> all = {
        {SceneKind::planks, "planks", "boards",
         "a floor of boards in staggered rows, each board its own object", kRandomizeByObject},
        {SceneKind::bricks, "bricks", "bricks",
         "a wall of bricks, one object, each brick its own face, each row its own material ID",
         kRandomizeByFace},
        {SceneKind::grid, "grid", "squares",
         "a floor of squares, one object, each square its own face and material ID",
         kRandomizeByMaterial},
    };
    return all;
}

const SceneEntry& sceneEntry(SceneKind kind) {
    for (const SceneEntry& entry : scenes()) {
        if (entry.kind == kind) {
            return entry;
        }
    }
    return scenes().front();
}

std::optional<SceneKind> sceneNamed(const std::string& name) {
    for (const SceneEntry& entry : scenes()) {
        if (name == entry.name) {
            return entry.kind;
        }
    }
    return std::nullopt;
}

std::uint32_t SceneTile::KeyBy(RandomizeBy key) const {
    if (key == kRandomizeByMaterial) {
        return static_cast<std::uint32_t>(materialId);
    }
    if (key == kRandomizeByObject) {
        return object;
    }
    return static_cast<std::uint32_t>(face);
}

TileScene::TileScene(SceneKind k) : kind(k) {
    const Layout layout = layoutOf(kind);
    width = layout.width;
    rowHeight = layout.rowHeight;
    tileLength = layout.tileLength;
    height = static_cast<float>(layout.rows) * layout.rowHeight;
    const float halfJoint = 0.5f * layout.joint;
    // A cell that reaches less than this far into the scene is left out.
    const float sliver = 2.0f * layout.joint;

    for (int r = 0; r < layout.rows; ++r) {
        rowStarts.push_back(tiles.size());
        const float offset =
            layout.rowOffsets[static_cast<std::size_t>(r) % layout.rowOffsets.size()];
        const float top = height - static_cast<float>(r) * layout.rowHeight;
        const float bottom = top - layout.rowHeight;
        int column = 0;
        for (int n = 0;; ++n) {
            const float cellLeft = (static_cast<float>(n) - offset) * layout.tileLength;
            const float cellRight = cellLeft + layout.tileLength;
            if (cellLeft > width - sliver) {
                break;
            }
            if (cellRight < sliver) {
                continue;
            }
            SceneTile tile;
            tile.row = r + 1;
            tile.column = ++column;
            tile.left = std::max(cellLeft, 0.0f) + halfJoint;
            tile.right = std::min(cellRight, width) - halfJoint;
            tile.bottom = bottom + halfJoint;
            tile.top = top - halfJoint;
            tile.mapLeft = cellLeft + halfJoint;
            tile.mapBottom = tile.bottom;
            tiles.push_back(tile);
            identify(kind, tiles.back(), static_cast<int>(tiles.size()));
        }
    }
    rowStarts.push_back(tiles.size());
}

float TileScene::DefaultImageWidth() const {
    return tileLength;
}

bool TileScene::Contains(float x, float y) const {
    return x >= 0.0f && x < width && y > 0.0f && y <= height;
}

const SceneTile* TileScene::TileAt(float x, float y) const {
    if (!Contains(x, y)) {
        return nullptr;
    }
    const auto row = static_cast<std::size_t>(std::floor((height - y) / rowHeight));
    if (row + 1 >= rowStarts.size()) {
        return nullptr;
    }
    const auto first = tiles.begin() + static_cast<std::ptrdiff_t>(rowStarts[row]);
    const auto last = tiles.begin() + static_cast<std::ptrdiff_t>(rowStarts[row + 1]);
    // The last tile of the row that starts left of the point.
    auto found =
        std::upper_bound(first, last, x, [](float at, const SceneTile& t) { return at < t.left; });
    if (found == first) {
        return nullptr;
    }
    const SceneTile& tile = *--found;
    if (x > tile.right || y < tile.bottom || y > tile.top) {
        return nullptr;
    }
    return &tile;
}
