#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The preview scenes: flat layouts of tiles on a plane, placed in scene units
// (x to the right, y up), so that what a tile is and which key it has never
// depend on the picture it is rendered into. Each tile is one face of the
// scene's geometry, with the object, face number and material ID that a
// renderer's shading sample on it would carry.
enum class SceneKind {
    planks, // a floor of boards in staggered rows, each board its own object
    bricks, // a wall that is one object, each brick a face, each row a material ID
    grid,   // squares of one object, each its own face and material ID
};

// What a sample's key is taken from: the map's "randomize by" choice, by name.
enum class TileKey { material, object, face };

std::optional<SceneKind> parseSceneKind(const std::string& name);
const char* sceneName(SceneKind kind);
std::optional<TileKey> parseTileKey(const std::string& name);
const char* tileKeyName(TileKey key);

struct SceneTile {
    int row = 0;    // counted from the top, from 1
    int column = 0; // counted from the left within its row, from 1
    // The face as it shows, joints excluded.
    float left = 0.0f, bottom = 0.0f, right = 0.0f, top = 0.0f;
    // The rectangle over which the image runs from 0 to 1: the whole tile,
    // also where the scene's edge cuts it.
    float mapLeft = 0.0f, mapBottom = 0.0f, mapWidth = 1.0f, mapHeight = 1.0f;
    std::uint32_t object = 0; // the node handle
    int face = 0;
    int materialId = 0;

    std::uint32_t KeyBy(TileKey key) const;
};

// A point of the scene seen by one pixel, and how it moves from that pixel to
// the next one along the picture's x and along its y (down the picture).
struct ScenePosition {
    float x = 0.0f, y = 0.0f;
    float dxAlongX = 0.0f, dyAlongX = 0.0f;
    float dxAlongY = 0.0f, dyAlongY = 0.0f;
};

// A pixel's sample of a tile: texture coordinates (v up the tile) and their
// change from the pixel to the next one along x and along y.
struct TileSample {
    const SceneTile* tile = nullptr;
    float u = 0.0f, v = 0.0f;
    float dudx = 0.0f, dvdx = 0.0f;
    float dudy = 0.0f, dvdy = 0.0f;
};

class PreviewScene {
  public:
    explicit PreviewScene(SceneKind kind);

    SceneKind Kind() const { return kind; }
    // The key that varies from tile to tile in this scene, and so picks
    // different images: the one a render uses unless told otherwise.
    TileKey DefaultKey() const;

    // The scene's extent: from (0, 0) to (Width(), Height()).
    float Width() const { return width; }
    float Height() const { return height; }
    // Every tile, row by row from the top, each row from the left.
    const std::vector<SceneTile>& Tiles() const { return tiles; }

    // The tile under the position, or none on a joint or outside the scene.
    std::optional<TileSample> Sample(const ScenePosition& at) const;

  private:
    SceneKind kind;
    float width = 0.0f, height = 0.0f;
    float rowHeight = 0.0f;
    std::vector<SceneTile> tiles;
    std::vector<std::size_t> rowStarts; // index of each row's first tile, then tiles.size()
};
