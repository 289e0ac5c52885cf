#include "tools/quiltra/scene/Camera.h"

#include "tools/quiltra/scene/SceneStage.h"
#include "tools/quiltra/scene/TileScene.h"
#include "tools/quiltra/scene/Vectors.h"

#include <algorithm>

namespace {
// The part of the picture's width and height left free on each side.
constexpr float kMargin = 0.03f;
// The shape of the picture the perspective stages are framed for.
constexpr float kStageWidth = 4.0f;
constexpr float kStageHeight = 3.0f;
} // namespace

OrthographicCamera::OrthographicCamera(const TileScene& scene, int pictureWidth,
                                       int pictureHeight) {
    const float w = static_cast<float>(pictureWidth);
    const float h = static_cast<float>(pictureHeight);
    unitsPerPixel = std::max(scene.Width() / w, scene.Height() / h);
    left = 0.5f * scene.Width() - 0.5f * w * unitsPerPixel;
    top = 0.5f * scene.Height() + 0.5f * h * unitsPerPixel;
}

std::optional<ScenePosition> OrthographicCamera::At(float px, float py) const {
    ScenePosition at;
    at.x = left + px * unitsPerPixel;
    at.y = top - py * unitsPerPixel;
    at.dxAlongX = unitsPerPixel;
    at.dyAlongY = -unitsPerPixel; // the picture's y runs down the plane
    return at;
}

std::optional<PicturePoint> OrthographicCamera::PictureOf(float x, float y) const {
    return PicturePoint{(x - left) / unitsPerPixel, (top - y) / unitsPerPixel};
}

PerspectiveCamera::PerspectiveCamera(const SceneStage& stage, int pictureWidth, int pictureHeight)
    : eye(stage.eye), halfWidth(0.5f * static_cast<float>(pictureWidth)),
      halfHeight(0.5f * static_cast<float>(pictureHeight)) {
    forward = normalized(stage.target - stage.eye);
    right = normalized(cross(forward, stage.up));
    up = cross(right, forward);

    // The framed points in the plane one unit before the eye; the stages
    // keep every one in front of it.
    float low[2] = {0.0f, 0.0f};
    float high[2] = {0.0f, 0.0f};
    bool first = true;
    for (const Point3& point : stage.framed) {
        const Point3 toPoint = point - eye;
        const float depth = dot(toPoint, forward);
        const float seen[2] = {dot(toPoint, right) / depth, dot(toPoint, up) / depth};
        for (int i = 0; i < 2; ++i) {
            low[i] = first ? seen[i] : std::min(low[i], seen[i]);
            high[i] = first ? seen[i] : std::max(high[i], seen[i]);
        }
        first = false;
    }
    centreRight = 0.5f * (low[0] + high[0]);
    centreUp = 0.5f * (low[1] + high[1]);
    // The framed points are fitted to a picture of the stages' own shape,
    // 4:3; a picture of another shape is the middle of the smallest such
    // picture around it, so that the scene fills it as it fills that one.
    float framedWidth = 2.0f * halfWidth;
    float framedHeight = 2.0f * halfHeight;
    if (framedWidth * kStageHeight < framedHeight * kStageWidth) {
        framedWidth = framedHeight * kStageWidth / kStageHeight;
    } else {
        framedHeight = framedWidth * kStageHeight / kStageWidth;
    }
    const float framed = 1.0f - 2.0f * kMargin;
    unitsPerPixel = std::max((high[0] - low[0]) / (framedWidth * framed),
                             (high[1] - low[1]) / (framedHeight * framed));
}

std::optional<ScenePosition> PerspectiveCamera::At(float px, float py) const {
    const float across = centreRight + (px - halfWidth) * unitsPerPixel;
    const float upward = centreUp - (py - halfHeight) * unitsPerPixel;
    const Point3 ray = forward + right * across + up * upward;
    // The plane is z = 0 and the eye above it: only rays going down meet it.
    if (!(ray.z < 0.0f)) {
        return std::nullopt;
    }
    const float distance = -eye.z / ray.z;
    const Point3 hit = eye + ray * distance;

    // The ray's change per pixel, and the hit's: the hit moves with the ray
    // and along it, by as much as keeps it on the plane.
    const Point3 rayAlongX = right * unitsPerPixel;
    const Point3 rayAlongY = up * -unitsPerPixel;
    const Point3 hitAlongX = (rayAlongX - ray * (rayAlongX.z / ray.z)) * distance;
    const Point3 hitAlongY = (rayAlongY - ray * (rayAlongY.z / ray.z)) * distance;
    ScenePosition at;
    at.x = hit.x;
    at.y = hit.y;
    at.dxAlongX = hitAlongX.x;
    at.dyAlongX = hitAlongX.y;
    at.dxAlongY = hitAlongY.x;
    at.dyAlongY = hitAlongY.y;
    return at;
}

std::optional<PicturePoint> PerspectiveCamera::PictureOf(float x, float y) const {
    const Point3 toPoint = Point3(x, y, 0.0f) - eye;
    const float depth = dot(toPoint, forward);
    if (!(depth > 0.0f)) {
        return std::nullopt;
    }
    const float across = dot(toPoint, right) / depth;
    const float upward = dot(toPoint, up) / depth;
    return PicturePoint{halfWidth + (across - centreRight) / unitsPerPixel,
                        halfHeight - (upward - centreUp) / unitsPerPixel};
}
