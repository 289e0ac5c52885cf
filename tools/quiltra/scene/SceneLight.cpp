#include "tools/quiltra/scene/SceneLight.h"

#include "tools/quiltra/scene/SceneStage.h"
#include "tools/quiltra/scene/TileScene.h"
#include "tools/quiltra/scene/Vectors.h"

#include <algorithm>
#include <cmath>

namespace {
// The room's light, the same everywhere, as a part of the colour.
constexpr float kRoomLight = 0.3f;
// The gloss: how much of the lamp a surface mirrors, and how tight the
// highlight is.
constexpr float kGloss = 0.15f;
constexpr float kGlossExponent = 30.0f;
} // namespace

SceneLight::SceneLight(const SceneStage& stage, const TileScene& scene) : eye(stage.eye) {
    const Point3 centre(0.5f * scene.Width(), 0.5f * scene.Height(), 0.0f);
    lampward = normalized(stage.lamp - centre);
    lampStrength = (1.0f - kRoomLight) / lampward.z;
}

AColor SceneLight::Shade(const AColor& colour, const Point3& point, const Point3& normal) const {
    const float facing = dot(normal, lampward);
    if (!(facing > 0.0f)) {
        return AColor(colour.r * kRoomLight, colour.g * kRoomLight, colour.b * kRoomLight, 1.0f);
    }
    const float lit = kRoomLight + lampStrength * facing;
    const Point3 halfway = normalized(lampward + normalized(eye - point));
    const float highlight = kGloss * std::pow(std::max(dot(normal, halfway), 0.0f), kGlossExponent);
    return AColor(colour.r * lit + highlight, colour.g * lit + highlight,
                  colour.b * lit + highlight, 1.0f);
}
