#pragma once
// Draws a pose on the headless GL context through the ES 2.0 device's immediate mode: every bone as a
// line from its parent's dot in its own node's colour, then every node as a dot of kDotSize pixels,
// under an orthographic camera over the x-y plane.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Animator/Tarvolo/Skeleton.h"
#include "Tools/pose-view/PoseScene.h"

class HeadlessMainDisplay;

namespace poseview
{
constexpr int kDotSize = 5;

// Where a world point lands in the image, in pixels from the top-left corner (pixel centres at .5).
void ProjectToImage(const PoseScene& scene, float x, float y, float& px, float& py);

class PoseCanvas
{
public:
    PoseCanvas();
    ~PoseCanvas();
    PoseCanvas(const PoseCanvas&) = delete;
    PoseCanvas& operator=(const PoseCanvas&) = delete;

    // False with error when no context or device could be made.
    bool Open(int width, int height, std::string& error);
    // RGBA rows, top row first.
    std::vector<uint8_t> Draw(const PoseScene& scene, const tarvolo::SkeletonPose& global);

private:
    std::unique_ptr<HeadlessMainDisplay> m_Display;
    int m_Width = 0;
    int m_Height = 0;
};
} // namespace poseview
