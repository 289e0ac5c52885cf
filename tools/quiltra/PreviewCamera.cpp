/*
 * Maps picture pixels to points on the scene's plane, at one scale for both axes.
 */
#include "tools/quiltra/PreviewCamera.h"

#include <algorithm>

OrthographicCamera::OrthographicCamera(const PreviewScene& scene, int pictureWidth,
                                       int pictureHeight) {
    const float w = static_cast<float>(pictureWidth);
    const float h = static_cast<float>(pictureHeight);
    // The larger ratio wins: a 10 by 5 scene in 200 by 200 pixels gives 0.05, so left is 0 and top
    // 7.5.
    unitsPerPixel = std::max(scene.Width() / w, scene.Height() / h);
    left = 0.5f * scene.Width() - 0.5f * w * unitsPerPixel;
    top = 0.5f * scene.Height() + 0.5f * h * unitsPerPixel;
}

ScenePosition OrthographicCamera::At(int x, int y) const {
    ScenePosition at;
    at.x = left + (static_cast<float>(x) + 0.5f) * unitsPerPixel;
    at.y = top - (static_cast<float>(y) + 0.5f) * unitsPerPixel;
    at.dxAlongX = unitsPerPixel;
    at.dyAlongY = -unitsPerPixel; // the picture's y runs down the plane
    return at;
}
