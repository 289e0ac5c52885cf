#pragma once

#include "shading/ShadingFields.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The scenes of the tool's pictures: flat layouts of tiles on a plane, placed
// in scene units (x to the right, y up; one unit is a metre), so that what a
// tile is and which key it has never depend on the picture it is rendered
// into. Each tile is one face of the scene's geometry, with the object, face
// number and material ID that a renderer's shading sample on it would carry.
enum class SceneKind {
    planks, // a floor of boards in staggered rows, each board its own object
    bricks, // a wall that is one object, each brick a face, each row a material ID
    grid,   // squares of one object, each its own face and material ID
};

struct SceneEntry {
    SceneKind kind;
    const char* name;
    const char* tiles; // what its tiles are, in the plural: "boards"
    const char* help;
    // The key that varies from tile to tile, and so picks different images:
    // the one a picture is keyed by unless told otherwise.
    RandomizeBy key;
};

// Every scene, the default first.
const std::vector<SceneEntry>& scenes();
const SceneEntry& sceneEntry(SceneKind kind);
std::optional<SceneKind> sceneNamed(const std::string& name);

struct SceneTile {
    int row = 0;    // counted from the top, from 1
    int column = 0; // counted from the left within its row, from 1
    // The face as it shows, joints excluded.
    float left = 0.0f, bottom = 0.0f, right = 0.0f, top = 0.0f;
    // The corner of the whole tile where its image starts, also where the
    // scene's edge cuts the tile, so that a cut tile shows the part of the
    // image it would show whole.
    float mapLeft = 0.0f, mapBottom = 0.0f;
    std::uint32_t object = 0; // the node handle
    int face = 0;
    int materialId = 0;

    // The tile's key, as the map takes it during a render.
    std::uint32_t KeyBy(RandomizeBy key) const;
};

class TileScene {
  public:
    explicit TileScene(SceneKind kind);

    SceneKind Kind() const { return kind; }

    // The scene's extent: from (0, 0) to (Width(), Height()).
    float Width() const { return width; }
    float Height() const { return height; }
    // Every tile, row by row from the top, each row from the left.
    const std::vector<SceneTile>& Tiles() const { return tiles; }

    // How wide an image lies on a tile, in scene units, unless the user
    // says otherwise: a board's length, a brick's, a square's side.
    float DefaultImageWidth() const;

    // Whether the point lies within the scene's extent.
    bool Contains(float x, float y) const;
    // The tile under the point, or null on a joint or outside the scene.
    const SceneTile* TileAt(float x, float y) const;

  private:
    SceneKind kind;
    float width = 0.0f, height = 0.0f;
    float rowHeight = 0.0f;
    float tileLength = 0.0f;
    std::vector<SceneTile> tiles;
    std::vector<std::size_t> rowStarts; // index of each row's first tile, then tiles.size()
};
