// The content feeds end to end in the application: the test serves a scene feed, an app feed and
// PNG pictures of known colours from the test HTTP server on 127.0.0.1 and writes a scene of three
// poster cubes and a screen cube in front of a camera, whose driver script (Assets/Arcade/Feeds/Tests/
// EndToEnd) points the feed cache at the server, starts loading as the bootstrap does and offers
// occasion 0 at frame 140. Two posters share one picture address and show its picture; the third is
// served HTML and keeps its own grey; the screen cycles its two pictures once a second; the cache
// folders hold only safe names; the promotion's picture fills its fitted rectangle on a camera that
// shows the view's 1024 units; a second run with the same folders asks for no promotion picture.
#include <gtest/gtest.h>

#include <png.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/WWW/Tests/LocalHttpServer.h"
#include "Platform/System/Tests/CommandRun.h"
#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"

namespace fs = std::filesystem;
using namespace EndToEnd;

namespace
{
// Both runs draw this many frames. It has to stay above 158, the last frame a test reads, and far
// enough past frame 140 for the promotion to be on the screen by then.
constexpr int kFrames = 160;
// Each colour differs from the others by far more than the tolerance of 2 that Misfits allows, so
// a wrong picture cannot pass for the right one. kGrey repeats the Grey texture of kScene, which
// the white _Color leaves unchanged.
const std::array<int, 3> kPosterColour{200, 40, 90}, kFirstColour{20, 180, 60}, kSecondColour{30, 70, 220},
    kGrey{128, 128, 128};

// The tests repeat numbers from here: the cubes' centres in the checks, their 2 x 2 x 1 scale in
// FrontFace and FeedCamera's values in the first test, so change them together. The three posters
// share the material Grey, so a picture put on that material instead of on one poster would also
// show on PosterC and fail its check.
const char kScene[] = R"({
  "targetGlesGraphics": -1,
  "textures": [
    {"name": "Grey", "size": 8, "cell": 8, "colors": [[128, 128, 128, 255], [128, 128, 128, 255]]}
  ],
  "materials": [
    {"name": "Grey", "shader": "Shaders/Textured.shader", "colors": {"_Color": [1, 1, 1, 1]}, "textures": {"_MainTex": "Grey"}},
    {"name": "Screen", "shader": "Shaders/Textured.shader", "colors": {"_Color": [1, 1, 1, 1]}, "textures": {"_MainTex": "Grey"}},
    {"name": "Promotion", "shader": "Shaders/Textured.shader", "colors": {"_Color": [1, 1, 1, 1]}, "textures": {"_MainTex": "Grey"}}
  ],
  "scripts": [{"class": "FeedsDriver", "assembly": "FeedsDriver.dll"}],
  "objects": [
    {"name": "Driver", "script": "FeedsDriver"},
    {"name": "FeedCamera", "position": [0, 0, -8], "mainCamera": true,
     "camera": {"fieldOfView": 50, "near": 0.3, "far": 100, "clearColor": [0, 0, 0, 1]}},
    {"name": "PosterA", "position": [-3, 1.5, 0], "scale": [2, 2, 1], "mesh": "cube", "material": "Grey"},
    {"name": "PosterB", "position": [0, 1.5, 0], "scale": [2, 2, 1], "mesh": "cube", "material": "Grey"},
    {"name": "PosterC", "position": [3, 1.5, 0], "scale": [2, 2, 1], "mesh": "cube", "material": "Grey"},
    {"name": "Screen", "position": [0, -1.5, 0], "scale": [2, 2, 1], "mesh": "cube", "material": "Screen"},
    {"name": "PromotionTemplate", "position": [0, 0, 20], "mesh": "quad", "material": "Promotion"}
  ]
})";

// A PNG of one opaque colour.
void WriteSolidPng(const fs::path& path, int width, int height, const std::array<int, 3>& colour)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    // ASSERT_NE returns from this function alone, which works because the function is void; its
    // caller goes on.
    ASSERT_NE(file, nullptr) << path;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // One row of three bytes per pixel is enough, because every row of a one-colour picture is the
    // same and is written height times.
    std::vector<unsigned char> row(size_t(width) * 3);
    for (int x = 0; x < width; ++x)
        for (int c = 0; c < 3; ++c)
            row[size_t(x) * 3 + c] = (unsigned char)colour[c];
    for (int y = 0; y < height; ++y)
        png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

// The cube's face toward the camera (z = -0.5 of its unit cube, scaled 2 x 2).
std::vector<Point2> FrontFace(const Mat4& worldToClip, const Vec3& centre, int width, int height)
{
    // The two low bits of i pick the signs: for the centre (-3, 1.5, 0) the corners are x = -4 or
    // -2 and y = 0.5 or 2.5, at z = -0.5. Counting i from 0 to 3 does not walk round the outline,
    // so Hull puts the projected corners in order.
    std::vector<Point2> corners;
    for (int i = 0; i < 4; ++i)
        corners.push_back(ToPixels(worldToClip, Vec3{centre.x + (i & 1 ? 1.0 : -1.0), centre.y + (i & 2 ? 1.0 : -1.0), centre.z - 0.5},
                                   width, height));
    return Hull(corners);
}

// Pixels more than two pixels inside the face that are further than 2 per channel from the colour.
int Misfits(const Picture& picture, const std::vector<Point2>& hull, const std::array<int, 3>& colour, int& inside)
{
    int misfits = 0;
    // Set here so that a caller's earlier value does not leak in. A face that covers no pixels
    // gives 0 misfits as well, so callers must also check this count.
    inside = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
        {
            // The distance is positive inside the hull. Pixels near the edge may blend the face
            // with what lies behind it, so the band up to 2 pixels deep is left out along with
            // everything outside.
            if (SignedDistance(hull, Point2{x + 0.5, y + 0.5}) <= 2.0)
                continue;
            ++inside;
            const unsigned char* p = picture.At(x, y);
            for (int c = 0; c < 3; ++c)
                if (std::abs(int(p[c]) - colour[c]) > 2)
                {
                    // The break counts a pixel once, however many of its channels are off.
                    ++misfits;
                    break;
                }
        }
    return misfits;
}

// Counts the requests whose path is exactly the given one, query included: "/files/page.png" would
// not match "/files/page.png?from=a%20b". The type and key are tested first because operator[] on
// a const json must not be used with an absent key.
int Count(const std::vector<nlohmann::json>& requests, const std::string& path)
{
    int count = 0;
    for (const nlohmann::json& request : requests)
        if (request.is_object() && request.contains("path") && request["path"] == path)
            ++count;
    return count;
}

// Runs the application twice before the first test; the tests then only read the pictures, logs
// and request lists left behind. The state is static because GoogleTest makes a new fixture object
// for each test.
class FeedsRun : public ::testing::Test
{
protected:
    static CommandRun Run(const std::string& name)
    {
        fs::create_directories(s_Folder / name);
        // Both runs get the same bundle, Documents, Library and Caches folders, and the name
        // changes only where pictures and log go; that is what lets the second run find the first
        // one's cache. With a fixed step of 1/30 s, frame n is at about n / 30 s, whatever the
        // speed of the machine.
        return RunCommand("env CORVA_BUNDLE_DIR=" + Quoted(s_Folder / "Bundle") + " CORVA_DOCUMENTS_DIR=" +
                          Quoted(s_Folder / "Documents") + " CORVA_LIBRARY_DIR=" + Quoted(s_Folder / "Library") +
                          " CORVA_CACHES_DIR=" + Quoted(s_Folder / "Caches") + " CORVA_TEST_SCENE_FEED=" +
                          s_Server->URL("/files/scene.xml") + " CORVA_TEST_APP_FEED=" + s_Server->URL("/files/app.xml") + " " +
                          CORVA_APP_BINARY + " --frames " + std::to_string(kFrames) + " --frame-time 0.0333333 --headless --png " +
                          Quoted(s_Folder / name) + " --log " + Quoted(s_Folder / (name + ".log")));
    }

    static void SetUpTestSuite()
    {
        s_Folder = Scratch("FeedsEndToEnd");
        // Promotion pictures left by an earlier execution would not be requested again, and the
        // first run's counts of 1 for wide.png and tall.png would fail.
        fs::remove_all(s_Folder / "Caches");
        const fs::path served = s_Folder / "Served";
        fs::create_directories(served);
        LocalHttpServer::Options options;
        options.filesFolder = served.string();
        options.lifetimeSeconds = 240;
        // The server comes before the feeds because their texts contain its address, which is
        // taken from it below.
        s_Server = new LocalHttpServer(options);
        WriteSolidPng(served / "poster.png", 16, 16, kPosterColour);
        WriteSolidPng(served / "first.png", 8, 8, kFirstColour);
        WriteSolidPng(served / "second.png", 8, 8, kSecondColour);
        // The two promotion pictures differ in colour as well as shape, so the frame itself tells
        // whether the tall or the wide one is shown.
        WriteSolidPng(served / "wide.png", 128, 64, kSecondColour);
        WriteSolidPng(served / "tall.png", 64, 128, kFirstColour);
        // The name ends in .png although the content is HTML, so only the content can show that it
        // is no picture.
        WriteFile(served / "page.png", "<html><body>not a picture</body></html>");
        const std::string base = s_Server->URL("/files/");
        // The elements carry the names of the scene's objects. Two of the addresses have a query,
        // which must reach the server but stay out of the cached file's name.
        WriteFile(served / "scene.xml", "<corvaFeed><posters>"
                                        "<PosterA><picture>" + base + "poster.png</picture><link>https://www.example.org/a</link></PosterA>"
                                        "<PosterB><picture>" + base + "poster.png</picture><link>https://www.example.org/b</link></PosterB>"
                                        "<PosterC><picture>" + base + "page.png?from=a%20b</picture><link>https://www.example.org/c</link></PosterC>"
                                        "</posters><displays><Screen><picture>" + base + "first.png</picture><picture>" + base +
                                            "second.png?v=2</picture><rate>1</rate></Screen></displays>"
                                        "<storedText>hello</storedText></corvaFeed>");
        WriteFile(served / "app.xml", "<corvaFeed><promotions version=\"1\"><promotion key=\"spring\" portrait=\"" + base +
                                          "tall.png\" landscape=\"" + base + "wide.png\" occasion0=\"Repeat\" link=\"https://www.example.org/spring\"/>"
                                          "</promotions></corvaFeed>");
        const fs::path source = s_Folder / "Source";
        // At scale 1 the frames are 667 x 375 pixels, and the expected layout sizes depend on that
        // height: 64 x 1024 / 375 = 174.76 and 128 x 1024 / 375 = 349.53.
        WriteFile(source / "Configuration.json", R"({"internetReachability": 2,
            "device": {"systemVersion": "8.1", "screenWidth": 667, "screenHeight": 375, "screenScale": 1, "nativeScale": 1}})");
        WriteFile(source / "Scenes/Main.scene", kScene);
        fs::create_directories(source / "Shaders");
        // Without overwrite_existing the copy would throw when an earlier execution has left the
        // shader in place.
        fs::copy_file(fs::path(CORVA_SAMPLE_SHADERS) / "Textured.shader", source / "Shaders" / "Textured.shader",
                      fs::copy_options::overwrite_existing);
        s_Assembled = RunCommand(std::string(CORVA_BUNDLE_TOOL) + " " + Quoted(source) + " " + Quoted(s_Folder / "Bundle") + " " +
                                 Quoted(CORVA_ENGINE_DLL) + " " + Quoted(CORVA_FIRSTPASS_DLL) + " " + Quoted(CORVA_ARCADE_DLL) + " " +
                                 Quoted(CORVA_FEEDS_DRIVER_DLL));
        // Without a bundle there is nothing to run; the first test reports the tool's output.
        if (s_Assembled.status != 0)
            return;
        s_First = Run("first");
        // The order matters: the first run's requests are read, then the log is marked, and only
        // then does the second run start, so that each list holds the requests of one run.
        s_FirstRequests = s_Server->ReadRequests();
        s_Server->MarkLog();
        s_Second = Run("second");
        s_SecondRequests = s_Server->ReadRequests();
    }

    static void TearDownTestSuite()
    {
        delete s_Server;
        s_Server = nullptr;
    }

    static fs::path s_Folder;
    // Owned by the fixture: created in SetUpTestSuite, deleted in TearDownTestSuite and null
    // outside that time.
    static LocalHttpServer* s_Server;
    static CommandRun s_Assembled, s_First, s_Second;
    static std::vector<nlohmann::json> s_FirstRequests, s_SecondRequests;
};

fs::path FeedsRun::s_Folder;
LocalHttpServer* FeedsRun::s_Server = nullptr;
CommandRun FeedsRun::s_Assembled, FeedsRun::s_First, FeedsRun::s_Second;
std::vector<nlohmann::json> FeedsRun::s_FirstRequests, FeedsRun::s_SecondRequests;

TEST_F(FeedsRun, PostersAndTheScreenShowTheServedPictures)
{
    // The causes are checked in order, the bundle, the server and then the application, so that
    // the first failure reported is the one nearest the root.
    ASSERT_EQ(s_Assembled.status, 0) << s_Assembled.out;
    ASSERT_TRUE(s_Server->IsRunning());
    ASSERT_EQ(s_First.status, 0) << s_First.out << ReadText(s_Folder / "first.log");
    // FeedCamera's placement and lens from kScene; the clear colour is left out because only the
    // matrix is needed.
    const json camera = {{"position", {0, 0, -8}}, {"camera", {{"fieldOfView", 50}, {"near", 0.3}, {"far", 100}}}};
    struct Check
    {
        // Frames 105 and 135 lie in the middle of a second, 15 frames from the changes at 90, 120
        // and 150, so a shift of a frame or two does not alter the expected picture.
        int frame;
        Vec3 centre;
        std::array<int, 3> colour;
        const char* what;
    };
    // The screen changes at whole seconds of the engine's time: frame 105 is 3.5 s (picture 1),
    // frame 135 4.5 s (picture 0).
    const Check checks[] = {
        {90, Vec3{-3, 1.5, 0}, kPosterColour, "poster A shows the served picture"},
        {90, Vec3{0, 1.5, 0}, kPosterColour, "poster B shows the same address's picture"},
        {90, Vec3{3, 1.5, 0}, kGrey, "poster C was served HTML and keeps its own look"},
        {105, Vec3{0, -1.5, 0}, kSecondColour, "the screen's second picture"},
        {135, Vec3{0, -1.5, 0}, kFirstColour, "one second later its first"},
    };
    for (const Check& check : checks)
    {
        const Picture picture = ReadPng(FramePath(s_Folder / "first", check.frame));
        // An empty picture ends the test here, before its height is used as a divisor.
        ASSERT_GT(picture.width, 0) << "frame " << check.frame;
        const Mat4 worldToClip = WorldToClip(camera, double(picture.width) / picture.height);
        int inside = 0;
        EXPECT_EQ(Misfits(picture, FrontFace(worldToClip, check.centre, picture.width, picture.height), check.colour, inside), 0)
            << "frame " << check.frame << ": " << check.what;
        // Guards against an empty pass: a face projected off the picture would have no misfits
        // either.
        EXPECT_GT(inside, 100) << check.what;
    }
    EXPECT_EQ(Count(s_FirstRequests, "/files/poster.png"), 1) << "one request for the shared address";
    EXPECT_EQ(Count(s_FirstRequests, "/files/page.png?from=a%20b"), 1);
    // Both orientations are fetched, although only the portrait one is shown.
    EXPECT_EQ(Count(s_FirstRequests, "/files/wide.png"), 1) << "preloaded once";
    EXPECT_EQ(Count(s_FirstRequests, "/files/tall.png"), 1);
}

TEST_F(FeedsRun, TheViewShowsThePromotionAndTheFoldersHoldSafeNames)
{
    ASSERT_EQ(s_First.status, 0) << s_First.out;
    const std::string log = ReadText(s_Folder / "first.log");
    EXPECT_NE(log.find("Feeds driver: picked spring"), std::string::npos) << log;
    // No orientation manager turns the scene, so the portrait picture shows: 64 x 128 on a screen
    // 375 high is 174.76 x 349.53 in layout units, within the screen's 1821.33 x 1024.
    EXPECT_NE(log.find("showing spring 64 x 128, sized 174.76 x 349.53"), std::string::npos) << log;
    // The driver's orthographic camera shows the 1024 layout units from bottom to top: the view's
    // fitted rectangle is its size times 375 / 1024 pixels, 64 x 128, around the frame's centre.
    const Picture picture = ReadPng(FramePath(s_Folder / "first", 158));
    ASSERT_GT(picture.width, 0);
    // Back from layout units to pixels: at 375 rows this gives about 64 x 128, with the left edge
    // near 301.5 and the top near 123.5 in a frame 667 wide.
    const double width = 174.76 * picture.height / 1024.0, height = 349.53 * picture.height / 1024.0;
    const double left = (picture.width - width) / 2, top = (picture.height - height) / 2;
    const std::vector<Point2> fitted = {{left, top}, {left + width, top}, {left + width, top + height}, {left, top + height}};
    int inside = 0;
    EXPECT_EQ(Misfits(picture, Hull(fitted), kFirstColour, inside), 0) << "the promotion picture fills the fitted rectangle";
    // Leaving out the 2-pixel margin, 59 columns by 125 rows remain, 7375 pixels against the 7200
    // asked for, so the rectangle must be nearly whole.
    EXPECT_GT(inside, 60 * 120);
    // Green is also the screen cube's first picture. Frame 158 is at about 5.27 s, when the cube's
    // turn is the blue second one, so green found out here would come from the promotion; a frame
    // between 120 and 150 would not allow that conclusion.
    int outsideGreen = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
        {
            const unsigned char* p = picture.At(x, y);
            if (SignedDistance(Hull(fitted), Point2{x + 0.5, y + 0.5}) < -2.0 && std::abs(int(p[1]) - kFirstColour[1]) <= 2 &&
                std::abs(int(p[0]) - kFirstColour[0]) <= 2)
                ++outsideGreen;
        }
    EXPECT_EQ(outsideGreen, 0) << "and nothing beyond it";
    EXPECT_NE(log.find("Feeds driver: scene pictures first.png poster.png second.png"), std::string::npos)
        << "the HTML page is never written; the query is no part of the name\n" << log;
    EXPECT_NE(log.find("Feeds driver: promotion pictures tall.png wide.png"), std::string::npos) << log;
    // The message carries the whole address with its query, unlike the file names above.
    EXPECT_NE(log.find("Feed: not a picture: " + s_Server->URL("/files/page.png?from=a%20b")), std::string::npos) << log;
}

TEST_F(FeedsRun, ASecondRunAsksForNoPromotionPicture)
{
    ASSERT_EQ(s_Second.status, 0) << s_Second.out << ReadText(s_Folder / "second.log");
    // This also shows that the second run reached the server and was logged, which gives the zeros
    // below their meaning.
    EXPECT_EQ(Count(s_SecondRequests, "/files/poster.png"), 1) << "the scene folder is emptied at every start";
    EXPECT_EQ(Count(s_SecondRequests, "/files/wide.png"), 0) << "the promotion pictures stay cached";
    EXPECT_EQ(Count(s_SecondRequests, "/files/tall.png"), 0);
    // No request and yet the same size in the log: the picture can only have come from the folders
    // the first run filled.
    EXPECT_NE(ReadText(s_Folder / "second.log").find("showing spring 64 x 128"), std::string::npos)
        << "shown from the cache";
}
} // namespace
