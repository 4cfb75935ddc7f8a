// Writes serialized files holding rect transforms, canvases, a UI renderer and line renderers as
// more of the starting corpus of the serialized-file fuzzer: NaN and infinite anchors, pivots,
// sizes and positions, a canvas alpha outside 0..1, and a line whose point count claims more
// points than the file holds.
// Usage: CanvasFuzzSeeds FOLDER

#include <cstdio>
#include <cstring>
#include <vector>
#include <limits>
#include <string>

#include "Runtime/Camera/Renderers/LineRenderer.h"
#include "Runtime/IMGUI/Canvas/Canvas.h"
#include "Runtime/IMGUI/Canvas/RectTransform.h"
#include "Runtime/IMGUI/Canvas/UIRenderer.h"
#include "Runtime/Serialize/SerializedFile/Tests/SerializedFileWriter.h"

using namespace SerializeTesting;

namespace
{
constexpr int kGameObjectID = 901;

const FixtureReferenceTable& References()
{
    static const FixtureReferenceTable references = {{kGameObjectID, {0, 1}}};
    return references;
}

template <class T>
FixtureObject Write(SInt64 localID, T& object)
{
    FixtureObject written;
    written.localID = localID;
    written.classID = T::ClassID;
    written.bytes = SerializeObjectBytes(object, References());
    return written;
}

FixtureObject Rect(SInt64 localID, float value)
{
    UI::RectTransform rect(0, kCreateDeferRegistration);
    rect.ResetToDefaults();
    // Written field by field through the transfer: the setters would lay the rect out.
    FixtureObject written = Write(localID, rect);
    // The ten floats follow the component's game-object reference (4 + 8 bytes).
    for (size_t at = written.bytes.size() - 40; at + 4 <= written.bytes.size(); at += 8)
        std::memcpy(&written.bytes[at], &value, 4);
    return written;
}

FixtureObject CanvasWithAlpha(SInt64 localID, float alpha)
{
    UI::Canvas canvas(0, kCreateDeferRegistration);
    canvas.ResetToDefaults();
    canvas.SetAlpha(alpha);
    canvas.SetRenderMode(0);
    return Write(localID, canvas);
}

FixtureObject Line(SInt64 localID, int pointCount, UInt32 claimed)
{
    LineRenderer line(0, kCreateDeferRegistration);
    line.ResetToDefaults();
    std::vector<Vector3f> points;
    for (int i = 0; i < pointCount; ++i)
        points.push_back(Vector3f(float(i), std::numeric_limits<float>::infinity(), -float(i)));
    line.SetPositions(points.data(), points.size());
    FixtureObject written = Write(localID, line);
    // The count before the points, the widths, the colours and the padded flag.
    const size_t at = written.bytes.size() - (12 * (size_t)pointCount + 4 + 20);
    std::memcpy(&written.bytes[at], &claimed, 4);
    return written;
}
} // namespace

int main(int argc, char** argv)
{
    std::string folder;
    if (!SeedFolderArgument(argc, argv, folder))
        return 2;
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    FixtureFile canvas;
    UI::UIRenderer renderer(0, kCreateDeferRegistration);
    renderer.ResetToDefaults();
    canvas.objects = {Rect(2, nan), Rect(3, inf), Rect(4, -1e30f), CanvasWithAlpha(5, 1.5f), CanvasWithAlpha(6, nan),
                      Write(7, renderer), Line(8, 3, 3), Line(9, 2, 0x7FFFFFFFu),
                      Line(10, 1, 1)};
    return WriteFixtureSeeds(folder, InBothByteOrders("canvas", canvas)) ? 0 : 1;
}
