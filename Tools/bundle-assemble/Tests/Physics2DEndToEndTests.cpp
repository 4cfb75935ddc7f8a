// The 2D physics sample end to end: the bundle tool writes 2D bodies, box colliders, an edge
// ground and an orthographic camera; the application steps them at a fixed 0.02 s per frame and
// writes its frames. The falling crate's square sits where the integrator's formula puts it
// (semi-implicit Euler from rest: y_n = y0 - g dt^2 n (n + 1) / 2 after n steps) while it falls,
// and the marker its script moves in OnCollisionEnter2D jumps in the frame of the first contact.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Platform/System/Tests/CommandRun.h"
#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"

namespace fs = std::filesystem;
using namespace EndToEnd;

namespace
{
constexpr int kFrames = 100;
constexpr double kStep = 0.02;
constexpr double kGravity = 9.81;
// Box and edge shapes carry a skin of 0.01 each: they touch once their cores are this near.
constexpr double kTouchingGap = 0.02;
// Box2D's time of impact stops a fall this near (the skins less three linear slops of 0.005).
constexpr double kImpactGap = 0.005;

const json& ObjectNamed(const json& scene, const char* name)
{
    for (const json& object : scene["objects"])
        if (object["name"] == name)
            return object;
    static const json none;
    ADD_FAILURE() << "the 2D physics sample has no object " << name;
    return none;
}

// World to pixels under the orthographic camera (looking along +z, unturned): the view is
// 2 * size high and as wide as the picture's aspect makes it, centred on the camera.
Point2 OrthographicPixels(const json& cameraObject, double x, double y, int width, int height)
{
    const Vec3 camera = VecOf(cameraObject["position"]);
    const double size = cameraObject["camera"]["orthographicSize"].get<double>();
    const double aspect = double(width) / height;
    return Point2{(x - camera.x) / (size * aspect) * 0.5 * width + 0.5 * width,
                  0.5 * height - (y - camera.y) / size * 0.5 * height};
}

double Drop(int steps)
{
    return kGravity * kStep * kStep * steps * (steps + 1) / 2;
}
} // namespace

TEST(Physics2DEndToEnd, ACrateFallsByTheFormulaAndItsFirstContactMovesTheMarker)
{
    const fs::path folder = Scratch("Physics2DEndToEnd");
    const fs::path bundle = folder / "bundle";
    const CommandRun assembled =
        RunCommand(std::string(CORVA_BUNDLE_TOOL) + " " + Quoted(CORVA_PHYSICS2D_SAMPLE_SOURCE) + " " + Quoted(bundle) +
                   " " + CORVA_SAMPLE_ENGINE_DLL + " " + CORVA_PHYSICS2D_SCRIPTS_DLL);
    ASSERT_EQ(assembled.status, 0) << assembled.out;
    const fs::path frames = folder / "frames";
    fs::create_directories(frames);
    const CommandRun run = RunCommand(
        "env CORVA_BUNDLE_DIR=" + Quoted(bundle) + " CORVA_DOCUMENTS_DIR=" + Quoted(folder / "Documents") +
        " CORVA_LIBRARY_DIR=" + Quoted(folder / "Library") + " CORVA_CACHES_DIR=" + Quoted(folder / "Caches") + " " +
        CORVA_APP_BINARY + " --headless --frames " + std::to_string(kFrames) + " --frame-time 0.02 --png " +
        Quoted(frames) + " --verbose");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("ContactMarker: Falling Crate touched Ground"), std::string::npos) << run.out;

    const json scene = json::parse(ReadText(fs::path(CORVA_PHYSICS2D_SAMPLE_SOURCE) / "Scenes/Main.scene"));
    const json& camera = ObjectNamed(scene, "Main Camera");
    const Vec3 start = VecOf(ObjectNamed(scene, "Falling Crate")["position"]);
    const double height = start.y - 0.5;  // of the crate's bottom above the ground's edge at y = 0
    // The first step whose move brings the cores within the touching gap; when it would take
    // them past the impact gap, the time of impact begins the contact inside that step, else the
    // next step's update does.
    int touching = 1;
    while (height - Drop(touching) >= kTouchingGap)
        ++touching;
    const int contactStep = height - Drop(touching) <= kImpactGap ? touching : touching + 1;
    // Frame f is drawn after f + 1 fixed steps: the application's first frame runs two.
    const int contactFrame = contactStep - 1;
    ASSERT_GT(contactFrame, 10);
    ASSERT_LT(contactFrame, kFrames);

    const unsigned char red[3] = {255, 0, 0}, blue[3] = {0, 0, 255};
    const Vec3 marker = VecOf(ObjectNamed(scene, "Marker")["position"]);
    int checked = 0;
    for (int frame = 1; frame <= kFrames; ++frame)
    {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const Picture picture = ReadPng(FramePath(frames, frame));
        ASSERT_GT(picture.width, 0);
        const double pixelsPerUnit = picture.height / (2 * camera["camera"]["orthographicSize"].get<double>());
        int count = 0;
        // The marker: at its place until the contact's frame, 3 lower from then on.
        const Point2 markerFound = PixelsOfColour(picture, blue, count);
        const double markerY = frame < contactFrame ? marker.y : marker.y - 3;
        const Point2 markerExpected = OrthographicPixels(camera, marker.x, markerY, picture.width, picture.height);
        // A square of side s covers s^2 pixels, give or take a row and a column of them.
        ASSERT_NEAR(count, 0.25 * pixelsPerUnit * pixelsPerUnit, pixelsPerUnit + 4);
        ASSERT_NEAR(markerFound.x, markerExpected.x, 0.75);
        ASSERT_NEAR(markerFound.y, markerExpected.y, 0.75);
        // The crate in free fall, before its contact step.
        const int steps = frame + 1;
        if (steps >= touching)
            continue;
        const Point2 crateFound = PixelsOfColour(picture, red, count);
        const Point2 crateExpected =
            OrthographicPixels(camera, start.x, start.y - Drop(steps), picture.width, picture.height);
        EXPECT_NEAR(count, pixelsPerUnit * pixelsPerUnit, 2 * pixelsPerUnit + 4);
        EXPECT_NEAR(crateFound.x, crateExpected.x, 0.75);
        EXPECT_NEAR(crateFound.y, crateExpected.y, 0.75);
        ++checked;
    }
    EXPECT_GE(checked, 30) << "frames of free fall checked";
    // At rest on the ground: the crate's centre half a unit above the edge (and its skins).
    int count = 0;
    const Picture rest = ReadPng(FramePath(frames, kFrames));
    const Point2 landed = PixelsOfColour(rest, red, count);
    const Point2 expected = OrthographicPixels(camera, start.x, 0.5, rest.width, rest.height);
    EXPECT_NEAR(landed.y, expected.y, 1.5);
    EXPECT_NEAR(landed.x, expected.x, 1.0);
}
