#pragma once
// What the bundle tool's tests share (its end-to-end tests most): scratch folders, files as text, the
// application's folders, the lines of a log that hold a text, and frame file names; frames read back from PNG files; and a scene description's geometry
// (placements, the camera's world-to-clip matrix, projected points and their convex hulls), worked
// out from the description alone.

#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace EndToEnd
{
using nlohmann::json;
constexpr double kPi = 3.14159265358979323846;

// A new, empty folder of the test's scratch space.
inline std::filesystem::path Scratch(const std::string& name)
{
    const char* scratch = std::getenv("CORVA_TEST_SCRATCH");
    const std::filesystem::path folder = std::filesystem::path(scratch && *scratch ? scratch : "/tmp") / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

inline std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes the text as the file's whole content, making its folders.
inline void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The lines of a log that hold the text, in their order.
inline std::vector<std::string> LinesWith(const std::string& log, const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line))
        if (line.find(text) != std::string::npos)
            lines.push_back(line);
    return lines;
}

// How many times the part stands in the text.
inline int Occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

inline std::string Quoted(const std::filesystem::path& path)
{
    return "'" + path.string() + "'";
}

// The environment that runs the application on a bundle with its documents, library and caches
// in the scratch folder: "env NAME=VALUE ... " to put before the command.
inline std::string ApplicationFolders(const std::filesystem::path& bundle, const std::filesystem::path& folder)
{
    return "env CORVA_BUNDLE_DIR=" + Quoted(bundle) + " CORVA_DOCUMENTS_DIR=" + Quoted(folder / "Documents") +
           " CORVA_LIBRARY_DIR=" + Quoted(folder / "Library") + " CORVA_CACHES_DIR=" + Quoted(folder / "Caches") + " ";
}

// The application's name of frame n of a --png folder.
inline std::filesystem::path FramePath(const std::filesystem::path& folder, int frame)
{
    char name[32];
    std::snprintf(name, sizeof name, "frame-%05d.png", frame);
    return folder / name;
}

struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;  // top row first

    const unsigned char* At(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};

// Read with libpng's own reader, as 8-bit RGBA.
inline Picture ReadPng(const std::filesystem::path& path)
{
    Picture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return picture;
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        return picture;
    picture.width = int(image.width);
    picture.height = int(image.height);
    picture.rgba = std::move(pixels);
    return picture;
}

// A window dump of the X server ("xwd" format: a header of big-endian words, the window name, the
// colour map, then the rows); true colour visuals of 3 or 4 bytes a pixel only, read through the
// channel masks.
inline Picture ReadXwd(const std::filesystem::path& path)
{
    Picture picture;
    const std::string bytes = ReadText(path);
    auto word = [&bytes](size_t index) {
        const size_t at = index * 4;
        return (unsigned(uint8_t(bytes[at])) << 24) | (unsigned(uint8_t(bytes[at + 1])) << 16) |
               (unsigned(uint8_t(bytes[at + 2])) << 8) | unsigned(uint8_t(bytes[at + 3]));
    };
    if (bytes.size() < 100)
        return picture;
    const unsigned headerSize = word(0), width = word(4), height = word(5), byteOrder = word(7);
    const unsigned bitsPerPixel = word(11), bytesPerLine = word(12), colours = word(19);
    const unsigned masks[3] = {word(14), word(15), word(16)};
    const size_t start = size_t(headerSize) + size_t(colours) * 12;
    // A window's dump keeps a pixel in 4 bytes; Xvfb's whole screen in 3 (rows padded).
    const unsigned pixelBytes = bitsPerPixel / 8;
    if ((bitsPerPixel != 32 && bitsPerPixel != 24) || bytesPerLine < width * pixelBytes ||
        bytes.size() < start + size_t(bytesPerLine) * height)
        return picture;
    picture.width = int(width);
    picture.height = int(height);
    picture.rgba.resize(size_t(width) * height * 4);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
        {
            const auto* p =
                reinterpret_cast<const unsigned char*>(bytes.data() + start + size_t(y) * bytesPerLine + x * pixelBytes);
            unsigned pixel = 0;
            for (unsigned i = 0; i < pixelBytes; ++i)
                pixel |= unsigned(p[i]) << (8 * (byteOrder == 0 ? i : pixelBytes - 1 - i));
            unsigned char* out = &picture.rgba[(size_t(y) * width + x) * 4];
            for (int c = 0; c < 3; ++c)
            {
                unsigned mask = masks[c], shift = 0;
                while (mask && !(mask & 1u))
                {
                    mask >>= 1;
                    ++shift;
                }
                out[c] = mask ? (unsigned char)(((pixel >> shift) & mask) * 255u / mask) : 0;
            }
            out[3] = 255;
        }
    return picture;
}

// Where a game scene shows its machine's picture: the screen quad in window pixels (its edges need not
// fall on pixel edges), the picture's extent in texels along u and v (u' = 1 - u first when
// mirrored), sampled at the nearest texel at each pixel's centre; a pixel is the quad's when its
// centre lies inside.
struct ScreenQuad
{
    double left, top, width, rows;
    double across, down;
    bool mirrored;

    bool Inside(int x, int y) const
    {
        return x + 0.5 >= left && x + 0.5 < left + width && y + 0.5 >= top && y + 0.5 < top + rows;
    }
    int ColumnOf(int x) const
    {
        const double u = (x + 0.5 - left) / width;
        return int((mirrored ? 1.0 - u : u) * across);
    }
    int RowOf(int y) const { return int((y + 0.5 - top) / rows * down); }

    // The window pixels the quad covers: columns [FirstX, EndX) and rows [FirstY, EndY), within a
    // window of width x height.
    int FirstX() const { return std::max(0, int(std::ceil(left - 0.5))); }
    int EndX(int windowWidth) const { return std::min(windowWidth, int(std::ceil(left + width - 0.5))); }
    int FirstY() const { return std::max(0, int(std::ceil(top - 0.5))); }
    int EndY(int windowHeight) const { return std::min(windowHeight, int(std::ceil(top + rows - 0.5))); }

    // The picture column of each window column the quad covers, from FirstX to EndX: worked out
    // once for a pass over a frame, not once a pixel.
    std::vector<int> Columns(int windowWidth) const
    {
        std::vector<int> columns;
        for (int x = FirstX(); x < EndX(windowWidth); ++x)
            columns.push_back(ColumnOf(x));
        return columns;
    }

    // The window pixel that shows picture column (row) first; -1 when none does.
    int WindowXOf(int column) const
    {
        for (int x = FirstX(); x < int(std::ceil(left + width - 0.5)); ++x)
            if (ColumnOf(x) == column)
                return x;
        return -1;
    }
    int WindowYOf(int row) const
    {
        for (int y = FirstY(); y < int(std::ceil(top + rows - 0.5)); ++y)
            if (RowOf(y) == row)
                return y;
        return -1;
    }
};

// The screen a bundle's configuration describes, in pixels: its points times its scale.
struct ScreenSize
{
    int width, height;
};

inline ScreenSize BundleScreen(const std::filesystem::path& bundle)
{
    const json device = json::parse(ReadText(bundle / "Configuration.json"))["device"];
    const int scale = device.value("screenScale", 1);
    return {device["screenWidth"].get<int>() * scale, device["screenHeight"].get<int>() * scale};
}

// Where a game scene's description puts its machine's picture on a wide (16:9) landscape screen of
// width x height pixels: the cabinet scene places the session object (the object carrying the
// "CabinetScene" script) by its wide cabinet prefab's landscape placement, scaleX by scaleZ world
// units (a unit quad) centred on x 0, z 2, and its orthographic camera shows 512 units above and
// below its camera position's z over the rows, as many units a pixel across, centred on its x. The
// texel extents and the mirroring are the session's own.
inline ScreenQuad LandscapeQuad(const json& scene, int width, int height, double across, double down, bool mirrored)
{
    constexpr double kOrthographicSize = 512.0, kSessionZ = 2.0;
    const double unitsPerPixel = 2.0 * kOrthographicSize / height;
    for (const json& object : scene["objects"])
    {
        if (!object.contains("scripts"))
            continue;
        for (const json& script : object["scripts"])
        {
            if (script.value("script", "") != "CabinetScene")
                continue;
            const json& camera = script["fields"]["cameraPosition"];
            const std::string prefabName = object["fields"]["wideCabinetPrefab"];
            for (const json& prefab : scene["prefabs"])
            {
                if (prefab.value("name", "") != prefabName)
                    continue;
                const json& placement = prefab["fields"]["landscape"];
                const double scaleX = std::fabs(placement["scaleX"].get<double>());
                const double scaleZ = std::fabs(placement["scaleZ"].get<double>());
                const double centreX = width / 2.0 - camera[0].get<double>() / unitsPerPixel;
                const double centreY = height / 2.0 - (kSessionZ - camera[2].get<double>()) / unitsPerPixel;
                return ScreenQuad{centreX - scaleX / 2.0 / unitsPerPixel, centreY - scaleZ / 2.0 / unitsPerPixel,
                                  scaleX / unitsPerPixel, scaleZ / unitsPerPixel, across, down, mirrored};
            }
        }
    }
    return ScreenQuad{0, 0, 0, 0, across, down, mirrored};
}

// Where a banner (the achievement's, the tickets' or an unlock's) covers a game scene's picture, in
// window pixels [left, right) x [top, bottom), and whether a frame shows one there. The registry
// slides a banner from viewport (0.5, 1.2), above the picture, to (0.5, 0.9) and back, on the game
// camera's view of 1024 units over the rows: while it is up it covers from the picture's top down to
// viewport 0.9 less half its face, across its face and, left of the face, the achievement's icon
// (the registry puts it 155 units left of the banner's centre, 4 above) or the unlock banner's
// cabinet model. The sizes are the scene descriptions': the game scenes' banner prefabs' faces and
// the icon library's icons, the room's unlock banner with its model's anchor.
struct BannerArea
{
    int left = 0, top = 0, right = 0, bottom = 0;

    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

struct BannerLook
{
    BannerArea area;
    std::vector<std::array<int, 3>> faces;  // the faces' paper colours
};

inline const json& NamedIn(const json& list, const std::string& name)
{
    static const json none = json::object();
    for (const json& item : list)
        if (item.value("name", "") == name)
            return item;
    return none;
}

inline BannerLook BannerLookOf(const std::filesystem::path& scenes, int width, int height)
{
    constexpr double kViewUnits = 1024.0, kShownViewportY = 0.9, kIconX = -155.0;
    const json room = json::parse(ReadText(scenes / "Ostrak.scene"));
    const json arcade = json::parse(ReadText(scenes / "Arcade.scene"));
    const double pixelsPerUnit = height / kViewUnits;
    double leftUnits = 0, rightUnits = 0, halfHeight = 0;
    BannerLook look;
    const std::pair<const json*, const char*> banners[] = {
        {&room, "AchievementBanner"}, {&room, "TicketBanner"}, {&arcade, "UnlockBanner"}};
    for (const auto& [scene, name] : banners)
    {
        const json& face = NamedIn(NamedIn((*scene)["prefabs"], name)["children"], "Face");
        const double halfWidth = std::fabs(face["scale"][0].get<double>()) / 2.0;
        leftUnits = std::min(leftUnits, -halfWidth);
        rightUnits = std::max(rightUnits, halfWidth);
        halfHeight = std::max(halfHeight, std::fabs(face["scale"][2].get<double>()) / 2.0);
        const json& texture = NamedIn((*scene)["textures"], face["material"].get<std::string>());
        const json& paper = texture.contains("paper") ? texture["paper"] : texture["grid"][0];
        look.faces.push_back({paper[0].get<int>(), paper[1].get<int>(), paper[2].get<int>()});
    }
    // The unlock banner's cabinet model, fitted to 100 units and turned about the vertical around its
    // anchor: as wide as the diagonal of its 100-unit square at most, as high as 100.
    const json& anchor = NamedIn(NamedIn(arcade["prefabs"], "UnlockBanner")["children"], "UnlockBannerAnchor");
    constexpr double kModelUnits = 100.0;
    const double anchorX = anchor["position"][0].get<double>(), anchorY = anchor["position"][1].get<double>();
    leftUnits = std::min(leftUnits, anchorX - kModelUnits * std::sqrt(0.5));
    rightUnits = std::max(rightUnits, anchorX + kModelUnits * std::sqrt(0.5));
    halfHeight = std::max(halfHeight, std::fabs(anchorY) + kModelUnits / 2.0);
    for (const json& prefab : room["prefabs"])
        for (const json& icon : prefab.value("children", json::array()))
            if (icon.value("name", "").rfind("played_", 0) == 0)
                leftUnits = std::min(leftUnits, kIconX - std::fabs(icon["scale"][0].get<double>()) / 2.0);
    // A pixel is covered when its centre lies inside.
    auto first = [](double edge) { return int(std::ceil(edge - 0.5)); };
    look.area.left = std::max(0, first(width / 2.0 + leftUnits * pixelsPerUnit));
    look.area.right = std::min(width, first(width / 2.0 + rightUnits * pixelsPerUnit));
    look.area.top = 0;
    look.area.bottom = std::min(height, first((1.0 - kShownViewportY) * height + halfHeight * pixelsPerUnit));
    return look;
}

// The banner's area in a frame of a game scene (its descriptions in the scenes folder) when the frame
// shows a banner's face there (a run of 32 pixels of a face's paper in a row of the area), else empty.
inline BannerArea BannerIn(const Picture& frame, const std::filesystem::path& scenes)
{
    static std::filesystem::path cachedScenes;
    static int cachedWidth = 0, cachedHeight = 0;
    static BannerLook look;
    if (frame.width == 0)
        return {};
    if (scenes != cachedScenes || frame.width != cachedWidth || frame.height != cachedHeight)
    {
        look = BannerLookOf(scenes, frame.width, frame.height);
        cachedScenes = scenes, cachedWidth = frame.width, cachedHeight = frame.height;
    }
    constexpr int kRun = 32;
    for (int y = look.area.top; y < look.area.bottom; ++y)
        for (const auto& paper : look.faces)
        {
            int run = 0;
            for (int x = look.area.left; x < look.area.right; ++x)
            {
                const unsigned char* p = frame.At(x, y);
                run = p[0] == paper[0] && p[1] == paper[1] && p[2] == paper[2] ? run + 1 : 0;
                if (run >= kRun)
                    return look.area;
            }
        }
    return {};
}

// The banner's area when either of two frames shows a banner, else empty.
inline BannerArea BannerInEither(const Picture& a, const Picture& b, const std::filesystem::path& scenes)
{
    const BannerArea inA = BannerIn(a, scenes);
    return inA.right > inA.left ? inA : BannerIn(b, scenes);
}

// The machine's picture (columns x rows of the machine's own frames) as a frame shows it through the
// quad: each picture pixel read at a window pixel that samples its texel, the one nearest the middle of
// the texel's part inside the quad. Texels no pixel samples (past the quad, a sliver at its edge, off
// the frame) are left transparent black (alpha 0); texels read under a banner the frame shows (the
// scenes folder's descriptions say where; none without one) keep alpha kUnderBanner. Empty for an
// empty frame.
constexpr unsigned char kUnderBanner = 1;

inline Picture PictureThroughQuad(const Picture& frame, const ScreenQuad& quad, int columns, int rows,
                                  const std::filesystem::path& scenes = {})
{
    Picture picture;
    if (frame.width == 0)
        return picture;
    picture.width = columns;
    picture.height = rows;
    picture.rgba.assign(size_t(columns) * rows * 4, 0);
    // The window pixel for texel t of an extent along one axis: -1 when none samples it.
    auto pixelOf = [](int texel, double extent, double start, double length, bool mirrored, int size, auto texelAt) {
        if (texel >= extent)
            return -1;
        double t = (texel + std::min(texel + 1.0, extent)) / 2.0 / extent;
        if (mirrored)
            t = 1.0 - t;
        const int guess = int(std::floor(start + t * length));
        for (int p : {guess, guess - 1, guess + 1})
            if (p >= 0 && p < size && p + 0.5 >= start && p + 0.5 < start + length && texelAt(p) == texel)
                return p;
        return -1;
    };
    const BannerArea banner = scenes.empty() ? BannerArea{} : BannerIn(frame, scenes);
    std::vector<int> xs(static_cast<size_t>(columns)), ys(static_cast<size_t>(rows));
    for (int c = 0; c < columns; ++c)
        xs[size_t(c)] = pixelOf(c, quad.across, quad.left, quad.width, quad.mirrored, frame.width,
                                [&](int x) { return quad.ColumnOf(x); });
    for (int r = 0; r < rows; ++r)
        ys[size_t(r)] = pixelOf(r, quad.down, quad.top, quad.rows, false, frame.height, [&](int y) { return quad.RowOf(y); });
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            const int x = xs[size_t(c)], y = ys[size_t(r)];
            if (x < 0 || y < 0)
                continue;
            unsigned char* out = &picture.rgba[(size_t(r) * columns + c) * 4];
            const unsigned char* in = frame.At(x, y);
            out[0] = in[0], out[1] = in[1], out[2] = in[2], out[3] = banner.Contains(x, y) ? kUnderBanner : 255;
        }
    return picture;
}

// Two frame files alike byte for byte, or in every pixel of [left, right) x [top, bottom) (clipped to
// the frames) but the banner's area while either shows a banner (a banner slides on the engine's
// clock, which follows the wall clock).
inline bool SameFramesIn(const std::filesystem::path& a, const std::filesystem::path& b,
                         const std::filesystem::path& scenes, int left, int top, int right, int bottom)
{
    const std::string bytesA = ReadText(a), bytesB = ReadText(b);
    if (bytesA == bytesB)
        return !bytesA.empty();
    const Picture pa = ReadPng(a), pb = ReadPng(b);
    if (pa.width == 0 || pa.width != pb.width || pa.height != pb.height)
        return false;
    const BannerArea banner = BannerInEither(pa, pb, scenes);
    for (int y = std::max(0, top); y < std::min(pa.height, bottom); ++y)
        for (int x = std::max(0, left); x < std::min(pa.width, right); ++x)
            for (int c = 0; c < 3 && !banner.Contains(x, y); ++c)
                if (pa.At(x, y)[c] != pb.At(x, y)[c])
                    return false;
    return true;
}

// Two frame files alike in every pixel, the banner's area aside while either shows a banner.
inline bool SameFrames(const std::filesystem::path& a, const std::filesystem::path& b, const std::filesystem::path& scenes)
{
    constexpr int kAll = 1 << 30;
    return SameFramesIn(a, b, scenes, 0, 0, kAll, kAll);
}

// Two frame files that show the same in the quad: in every pixel the quad covers (the cabinet's
// controls beside it fade on the engine's clock, which follows the wall clock), the banner's area
// aside while either shows a banner.
inline bool SameInQuad(const std::filesystem::path& a, const std::filesystem::path& b, const ScreenQuad& quad,
                       const std::filesystem::path& scenes)
{
    constexpr int kAll = 1 << 30;
    return SameFramesIn(a, b, scenes, quad.FirstX(), quad.FirstY(), quad.EndX(kAll), quad.EndY(kAll));
}

// The quad of a scene (its description NAME.scene in the scenes folder) on a bundle's own screen.
inline ScreenQuad BundleSceneQuad(const std::filesystem::path& bundle, const std::filesystem::path& scenes,
                                  const std::string& name, double across, double down, bool mirrored)
{
    const ScreenSize screen = BundleScreen(bundle);
    return LandscapeQuad(json::parse(ReadText(scenes / (name + ".scene"))), screen.width, screen.height, across, down,
                         mirrored);
}

struct Vec3
{
    double x, y, z;
};

struct Mat4
{
    double m[4][4];  // m[row][column]; points are columns

    static Mat4 Identity()
    {
        Mat4 r{};
        for (int i = 0; i < 4; ++i)
            r.m[i][i] = 1;
        return r;
    }
    Mat4 operator*(const Mat4& b) const
    {
        Mat4 r{};
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                for (int k = 0; k < 4; ++k)
                    r.m[i][j] += m[i][k] * b.m[k][j];
        return r;
    }
    std::array<double, 4> Apply(const Vec3& p) const
    {
        std::array<double, 4> r{};
        for (int i = 0; i < 4; ++i)
            r[i] = m[i][0] * p.x + m[i][1] * p.y + m[i][2] * p.z + m[i][3];
        return r;
    }
};

inline Mat4 Translation(const Vec3& t)
{
    Mat4 r = Mat4::Identity();
    r.m[0][3] = t.x;
    r.m[1][3] = t.y;
    r.m[2][3] = t.z;
    return r;
}

inline Mat4 Scale(const Vec3& s)
{
    Mat4 r = Mat4::Identity();
    r.m[0][0] = s.x;
    r.m[1][1] = s.y;
    r.m[2][2] = s.z;
    return r;
}

// The rotation of a quaternion, normalised first, as its matrix.
inline Mat4 QuaternionRotation(double x, double y, double z, double w)
{
    const double length = std::sqrt(x * x + y * y + z * z + w * w);
    x /= length, y /= length, z /= length, w /= length;
    Mat4 r = Mat4::Identity();
    r.m[0][0] = 1 - 2 * (y * y + z * z);
    r.m[0][1] = 2 * (x * y - z * w);
    r.m[0][2] = 2 * (x * z + y * w);
    r.m[1][0] = 2 * (x * y + z * w);
    r.m[1][1] = 1 - 2 * (x * x + z * z);
    r.m[1][2] = 2 * (y * z - x * w);
    r.m[2][0] = 2 * (x * z - y * w);
    r.m[2][1] = 2 * (y * z + x * w);
    r.m[2][2] = 1 - 2 * (x * x + y * y);
    return r;
}

// The rotation about an axis by an angle: the quaternion (axis sin(a/2), cos(a/2)).
inline Mat4 Rotation(Vec3 axis, double degrees)
{
    const double length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    const double half = degrees * kPi / 360.0, s = std::sin(half) / length;
    return QuaternionRotation(axis.x * s, axis.y * s, axis.z * s, std::cos(half));
}

inline Mat4 Transposed3(const Mat4& a)
{
    Mat4 r = Mat4::Identity();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = a.m[j][i];
    return r;
}

inline Vec3 VecOf(const json& node)
{
    return Vec3{node[0].get<double>(), node[1].get<double>(), node[2].get<double>()};
}

struct Placement
{
    Vec3 position{0, 0, 0};
    Vec3 axis{0, 1, 0};
    double degrees = 0;
    Vec3 scale{1, 1, 1};
};

inline Placement PlacementOf(const json& object)
{
    Placement p;
    if (object.contains("position"))
        p.position = VecOf(object["position"]);
    if (object.contains("rotation"))
    {
        p.axis = VecOf(object["rotation"]["axis"]);
        p.degrees = object["rotation"]["degrees"].get<double>();
    }
    if (object.contains("scale"))
        p.scale = VecOf(object["scale"]);
    return p;
}

// The camera's world-to-view matrix: the inverse of its placement with the view looking down -Z
// (the camera's forward +Z turned around).
inline Mat4 WorldToView(const json& cameraObject)
{
    const Placement p = PlacementOf(cameraObject);
    return Scale(Vec3{1, 1, -1}) * Transposed3(Rotation(p.axis, p.degrees)) *
           Translation(Vec3{-p.position.x, -p.position.y, -p.position.z});
}

// The perspective projection of the camera's field of view, or for an orthographic camera the
// box of half height orthographicSize.
inline Mat4 ViewToClip(const json& cameraObject, double aspect)
{
    const json& camera = cameraObject["camera"];
    const double fov = camera["fieldOfView"].get<double>(), nearClip = camera["near"].get<double>();
    const double farClip = camera["far"].get<double>();
    Mat4 projection{};
    if (camera.value("orthographic", false))
    {
        const double size = camera["orthographicSize"].get<double>();
        projection.m[0][0] = 1.0 / (size * aspect);
        projection.m[1][1] = 1.0 / size;
        projection.m[2][2] = -2.0 / (farClip - nearClip);
        projection.m[2][3] = -(farClip + nearClip) / (farClip - nearClip);
        projection.m[3][3] = 1.0;
        return projection;
    }
    const double f = 1.0 / std::tan(fov * kPi / 360.0);
    projection.m[0][0] = f / aspect;
    projection.m[1][1] = f;
    projection.m[2][2] = (farClip + nearClip) / (nearClip - farClip);
    projection.m[2][3] = 2.0 * farClip * nearClip / (nearClip - farClip);
    projection.m[3][2] = -1.0;
    return projection;
}

// The camera's world-to-clip matrix.
inline Mat4 WorldToClip(const json& cameraObject, double aspect)
{
    return ViewToClip(cameraObject, aspect) * WorldToView(cameraObject);
}

struct Point2
{
    double x, y;  // pixels, from the top left corner
};

inline Point2 ToPixels(const Mat4& worldToClip, const Vec3& world, int width, int height)
{
    const std::array<double, 4> clip = worldToClip.Apply(world);
    return Point2{(clip[0] / clip[3] + 1.0) * 0.5 * width, (1.0 - clip[1] / clip[3]) * 0.5 * height};
}

// The pixels of exactly one colour: how many, and their centre (pixel centres at + 0.5); (-1, -1)
// when there are none.
inline Point2 PixelsOfColour(const Picture& picture, const unsigned char rgb[3], int& count)
{
    double sx = 0, sy = 0;
    count = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
        {
            const unsigned char* p = picture.At(x, y);
            if (p[0] == rgb[0] && p[1] == rgb[1] && p[2] == rgb[2])
            {
                sx += x + 0.5;
                sy += y + 0.5;
                ++count;
            }
        }
    return count ? Point2{sx / count, sy / count} : Point2{-1, -1};
}

inline double Cross(const Point2& o, const Point2& a, const Point2& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Convex hull, counter-clockwise in the picture's axes.
inline std::vector<Point2> Hull(std::vector<Point2> points)
{
    std::sort(points.begin(), points.end(), [](const Point2& a, const Point2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Point2> hull(points.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < points.size(); ++i)
    {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    for (size_t i = points.size() - 1, t = k + 1; i > 0; --i)
    {
        while (k >= t && Cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0)
            --k;
        hull[k++] = points[i - 1];
    }
    hull.resize(k - 1);
    return hull;
}

// The window outline of a unit cube about its object's origin, placed by the pose.
inline std::vector<Point2> UnitCubeSilhouette(const Mat4& worldToClip, const Mat4& pose, int width, int height)
{
    std::vector<Point2> corners;
    for (int i = 0; i < 8; ++i)
    {
        const std::array<double, 4> p = pose.Apply(Vec3{i & 1 ? 0.5 : -0.5, i & 2 ? 0.5 : -0.5, i & 4 ? 0.5 : -0.5});
        corners.push_back(ToPixels(worldToClip, Vec3{p[0], p[1], p[2]}, width, height));
    }
    return Hull(corners);
}

// The distance from a point to the segment from a to b (to a when the two ends coincide).
inline double SegmentDistance(const Point2& p, const Point2& a, const Point2& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
    t = std::fmax(0.0, std::fmin(1.0, t));
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Signed distance of a point to a convex outline (counter-clockwise in picture axes): positive inside.
inline double SignedDistance(const std::vector<Point2>& hull, const Point2& p)
{
    double nearest = 1e30;
    bool inside = true;
    for (size_t i = 0; i < hull.size(); ++i)
    {
        const Point2& a = hull[i];
        const Point2& b = hull[(i + 1) % hull.size()];
        nearest = std::fmin(nearest, SegmentDistance(p, a, b));
        if (Cross(a, b, p) < 0)
            inside = false;
    }
    return inside ? nearest : -nearest;
}

} // namespace EndToEnd
