/*
 * Runs the pose-view executable as a child process and gives tests the means to work out where its
 * dots should lie. A test passes a description and an output folder to RunPoseView, then reads the
 * exit status and error text from the returned ToolRun. For the drawn frames it evaluates curves
 * with Dense, maps scene positions to pixels with Project, and hands that guess to FindDot. The
 * helpers share no state, so they can be called in any order once the frames exist.
 */
#pragma once
// What pose-view's end-to-end tests share: running the tool, a dense curve's value in double, the
// camera's projection and finding a node's dot in a drawn frame.

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Runtime/Animator/Tarvolo/Tests/KernelReference.h"
#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"

namespace poseviewtest
{
using EndToEnd::json;
using tarvolo::reference::D4;

struct ToolRun
{
    // Stays -1 for a run that ended without a normal exit, such as by a signal, so it matches none
    // of the tool's own codes 0, 1 and 2.
    int status = -1;
    std::string errors;
};

inline ToolRun RunPoseView(const std::filesystem::path& scene, const std::filesystem::path& folder,
                const std::string& options = "--frames 30 --frame-time 0.0333333333")
{
    // The error text goes beside the output folder, not into it: the shell opens this file before
    // the tool runs, and the refusal tests check that the folder was never made.
    const std::filesystem::path errors = folder.parent_path() / (folder.filename().string() + ".stderr");
    const std::string command = std::string("'") + POSE_VIEW_PATH + "' " + EndToEnd::Quoted(scene) + " " + options +
                                " --png " + EndToEnd::Quoted(folder) + " 2> " + EndToEnd::Quoted(errors);
    ToolRun run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.errors = EndToEnd::ReadText(errors);
    return run;
}

inline double Dense(const json& dense, const json& samples, double t)
{
    // With a rate of 30 and a begin time of 0, t = 0.05 gives x = 1.5, halfway between samples 1
    // and 2. Past the end both indices clamp to the last sample, so the value holds.
    const double x = (t - dense.value("beginTime", 0.0)) * dense["sampleRate"].get<double>();
    const double n = std::trunc(x), f = x - n;
    const long last = (long)samples.size() - 1;
    const long left = std::clamp((long)n, 0L, last), right = std::clamp((long)n + 1, 0L, last);
    const double l = samples[(size_t)left].get<float>(), r = samples[(size_t)right].get<float>();
    return l + f * (r - l);
}

inline void Project(const json& scene, const D4& p, double& px, double& py)
{
    const double w = scene["image"]["width"], h = scene["image"]["height"];
    const double halfHeight = scene["camera"]["height"].get<double>() / 2, halfWidth = halfHeight * w / h;
    const double cx = scene["camera"]["center"][0], cy = scene["camera"]["center"][1];
    // Pixel y grows downward, so py is measured from the top edge. For a 400 x 400 image, camera
    // height 4 and centre (0, 1), the point (1, 2) lands on (300, 100).
    px = (p.x - (cx - halfWidth)) / (2 * halfWidth) * w;
    py = ((cy + halfHeight) - p.y) / (2 * halfHeight) * h;
}

// The centre of the dot of colour near (px, py): pixels of that colour whose four neighbours share it
// (a one-pixel line of the colour has none), averaged.
inline bool FindDot(const EndToEnd::Picture& picture, const json& color, double px, double py, double& fx, double& fy)
{
    auto is = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= picture.width || y >= picture.height)
            return false;
        const unsigned char* p = picture.At(x, y);
        return p[0] == color[0].get<int>() && p[1] == color[1].get<int>() && p[2] == color[2].get<int>();
    };
    double sx = 0, sy = 0;
    int n = 0;
    // The search reaches 8 pixels either way, wider than the tests' one-pixel tolerance, so a
    // misplaced dot can still be found and its offset reported.
    for (int y = (int)py - 8; y <= (int)py + 8; ++y)
        for (int x = (int)px - 8; x <= (int)px + 8; ++x)
            if (is(x, y) && is(x - 1, y) && is(x + 1, y) && is(x, y - 1) && is(x, y + 1))
            {
                sx += x + 0.5;
                sy += y + 0.5;
                ++n;
            }
    if (n == 0)
        return false;
    fx = sx / n;
    fy = sy / n;
    return true;
}

} // namespace poseviewtest
