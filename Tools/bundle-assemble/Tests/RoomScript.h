#pragma once
// The arcade room driven as a player drives it, for the end-to-end tests of the room: window points
// worked out from the room's scene description (the sprite plane's buttons through the sprite
// camera, the games' points through a close-up camera), the script's lines for clicks, keys, drags
// and the walk back on the move pad, and one cell read from an SQLite file. The including test
// defines CORVA_ARCADE_SOURCE (the bundle's source folder) and CORVA_ARCADE_BUNDLE (the bundle).

#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"
#include "Tools/bundle-assemble/Tests/SceneEntries.h"

namespace RoomScript
{
using namespace EndToEnd;

// The screen in points (the script's coordinates) and pixels.
inline const ScreenSize kScreen = BundleScreen(CORVA_ARCADE_BUNDLE);
inline constexpr double kPointsPerPixel = 0.5;
inline const double kWidth = kScreen.width * kPointsPerPixel, kHeight = kScreen.height * kPointsPerPixel;
inline const double kAspect = double(kScreen.width) / kScreen.height;

struct Point
{
    int x, y;
};

inline json Room()
{
    return json::parse(ReadText(std::filesystem::path(CORVA_ARCADE_SOURCE) / "Scenes" / "Arcade.scene"));
}

inline Vec3 Add(Vec3 a, Vec3 b) { return Vec3{a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 Sub(Vec3 a, Vec3 b) { return Vec3{a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 Times(Vec3 a, double s) { return Vec3{a.x * s, a.y * s, a.z * s}; }
inline double Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Unit(Vec3 a) { return Times(a, 1.0 / std::sqrt(Dot(a, a))); }
inline Vec3 Turned(const Mat4& m, Vec3 v)
{
    return Vec3{m.m[0][0] * v.x + m.m[0][1] * v.y + m.m[0][2] * v.z, m.m[1][0] * v.x + m.m[1][1] * v.y + m.m[1][2] * v.z,
                m.m[2][0] * v.x + m.m[2][1] * v.y + m.m[2][2] * v.z};
}

// A stop game's object and a child's place in the room (the games' objects are not turned).
inline const json& Game(const json& room, const char* name) { return Named(room["objects"], name); }
inline Vec3 ChildAt(const json& game, const char* child)
{
    return Add(VecOf(game["position"]), VecOf(Named(game["children"], child)["position"]));
}

// The close-up's camera: at the game's view point, turned as the view point is (the scene turns
// each one to face its target), with the room camera's lens or the puck table's orthographic one.
inline json CloseUpCamera(const json& room, const char* name, std::optional<double> orthographicSize = std::nullopt)
{
    const json& game = Game(room, name);
    const json& point = Named(game["children"], "ViewPoint");
    const Vec3 at = ChildAt(game, "ViewPoint");
    json camera = {{"position", {at.x, at.y, at.z}}, {"camera", {{"fieldOfView", 60}, {"near", 0.3}, {"far", 1000}}}};
    if (point.contains("rotation"))
        camera["rotation"] = point["rotation"];
    if (orthographicSize)
        camera["camera"] = {{"fieldOfView", 60}, {"near", -2}, {"far", 5}, {"orthographic", true}, {"orthographicSize", *orthographicSize}};
    return camera;
}

inline Point Window(const json& camera, Vec3 world)
{
    const Point2 p = ToPixels(WorldToClip(camera, kAspect), world, kScreen.width, kScreen.height);
    return Point{int(std::lround(p.x * kPointsPerPixel)), int(std::lround(p.y * kPointsPerPixel))};
}

// The world ray through a window point of a perspective close-up camera.
inline Vec3 RayThrough(const json& camera, double x, double y)
{
    const Mat4 projection = ViewToClip(camera, kAspect);
    const double nx = 2.0 * x / kWidth - 1.0, ny = 1.0 - 2.0 * y / kHeight;
    const Placement p = PlacementOf(camera);
    return Unit(Turned(Rotation(p.axis, p.degrees), Vec3{nx / projection.m[0][0], ny / projection.m[1][1], 1.0}));
}

// A sprite-plane point (a prefab child's world place) in window points through the sprite camera.
inline Point SpritePoint(const json& room, double x, double y)
{
    const json& camera = Named(room["objects"], "SpriteCamera");
    const double pixels = kScreen.height / (2.0 * camera["camera"]["orthographicSize"].get<double>());
    return Point{int(std::lround((kScreen.width / 2.0 + (x - camera["position"][0].get<double>()) * pixels) * kPointsPerPixel)),
                 int(std::lround((kScreen.height / 2.0 - (y - camera["position"][1].get<double>()) * pixels) * kPointsPerPixel))};
}

// A prefab's button: the prefab's own place (the heads-up holder's for the close-up's, made at
// (1000, 0, 0)) plus the child's.
inline Point PrefabButton(const json& room, const char* prefab, const char* button, Vec3 root)
{
    const json& made = Named(room["prefabs"], prefab);
    if (made.contains("position"))
        root = VecOf(made["position"]);
    const json& at = Named(made["children"], button)["position"];
    return SpritePoint(room, root.x + at[0].get<double>(), root.y + at[1].get<double>());
}

inline std::string At(Point p) { return " " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n"; }

inline std::string Click(Point p, int frame)
{
    return std::to_string(frame) + " mouse-move" + At(p) + std::to_string(frame + 1) + " mouse-down" + At(p) +
           std::to_string(frame + 2) + " mouse-up" + At(p);
}

inline std::string Key(const char* name, int frame)
{
    return std::to_string(frame) + " key-down " + name + "\n" + std::to_string(frame + 1) + " key-up " + name + "\n";
}

// A press, moves and a release: the mouse over the first point a frame before its press.
inline std::string Drag(const std::vector<Point>& points, int frame)
{
    std::string s = std::to_string(frame) + " mouse-move" + At(points[0]) + std::to_string(frame + 1) + " mouse-down" + At(points[0]);
    for (size_t i = 1; i < points.size(); ++i)
        s += std::to_string(frame + 1 + int(i)) + " mouse-move" + At(points[i]);
    return s + std::to_string(frame + int(points.size()) + 1) + " mouse-up" + At(points.back());
}

// The move pad (its picture's inset in pixels from the screen's lower left) pressed at its centre,
// pulled back 20 points and held for the given frames: the rig walks backwards.
inline std::string WalkBack(const json& room, int from, int frames)
{
    const json& inset = Named(Named(room["prefabs"], "WalkPads")["children"], "MovePad")["guiTexture"]["pixelInset"];
    const Point pad{int(std::lround((inset[0].get<double>() + inset[2].get<double>() / 2) * kPointsPerPixel)),
                    int(std::lround((kScreen.height - inset[1].get<double>() - inset[3].get<double>() / 2) * kPointsPerPixel))};
    return std::to_string(from - 1) + " mouse-move" + At(pad) + std::to_string(from) + " mouse-down" + At(pad) +
           std::to_string(from + 1) + " mouse-move" + At(Point{pad.x, pad.y + 10}) + std::to_string(from + 2) + " mouse-move" +
           At(Point{pad.x, pad.y + 20}) + std::to_string(from + frames) + " mouse-up" + At(Point{pad.x, pad.y + 20});
}

// One cell of the first row of a query on an SQLite file; empty when there is none.
inline std::string Cell(const std::filesystem::path& file, const std::string& sql)
{
    std::string value;
    sqlite3* database = nullptr;
    if (sqlite3_open_v2(file.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(database, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW &&
            sqlite3_column_text(statement, 0) != nullptr)
            value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
    }
    sqlite3_close(database);
    return value;
}

} // namespace RoomScript
