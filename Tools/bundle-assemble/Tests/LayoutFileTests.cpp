// "Layout.json"'s rectangles worked out by hand: a top-down orthographic camera of 240 units half
// height over a 256 x 240 point screen maps world (x, z) to points (128 + x / 2, 120 - z / 2); a
// perspective camera at the origin looking along +z with a 90 degree view over 200 x 100 points maps
// (x, y, z) to (100 + 50 x / z, 50 - 50 y / z).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Tools/bundle-assemble/LayoutFile.h"

namespace
{
using nlohmann::json;

json TopDownScene()
{
    return json::parse(R"({"objects": [
      {"name": "Main Camera", "position": [0, 100, 0], "rotation": {"axis": [1, 0, 0], "degrees": 90},
       "camera": {"orthographic": true, "orthographicSize": 240}, "mainCamera": true},
      {"name": "Cabinet", "position": [-200, 0, 40], "scale": [70, 1, 100], "collider": {"type": "box", "size": [1, 1, 1]}},
      {"name": "Corner", "position": [10, 18, 0], "rotation": {"axis": [1, 0, 0], "degrees": -90},
       "script": "MenuInvokeButton", "fields": {"width": 40, "height": 20, "anchor": 0}},
      {"name": "Shelf", "position": [100, 0, 0], "scale": [2, 2, 2], "children": [
        {"name": "Drawer", "position": [10, 0, 0], "collider": {"type": "box", "size": [1, 1, 1]}},
        {"name": "Label", "position": [0, 0, 10]}]},
      {"name": "Counter", "scripts": [{"script": "SpriteText", "fields": {"text": "0"}}]}
    ]})");
}

void ExpectRect(const json& buttons, const char* name, double x, double y, double width, double height)
{
    ASSERT_TRUE(buttons.contains(name)) << name << " in " << buttons.dump();
    const json& r = buttons[name];
    EXPECT_NEAR(r["x"].get<double>(), x, 1e-3) << name;
    EXPECT_NEAR(r["y"].get<double>(), y, 1e-3) << name;
    EXPECT_NEAR(r["width"].get<double>(), width, 1e-3) << name;
    EXPECT_NEAR(r["height"].get<double>(), height, 1e-3) << name;
    EXPECT_NEAR(r["centerX"].get<double>(), x + width / 2, 1e-3) << name;
    EXPECT_NEAR(r["centerY"].get<double>(), y + height / 2, 1e-3) << name;
}
} // namespace

TEST(LayoutFileTest, ATopDownOrthographicCameraMapsCollidersAndSpriteButtonsToPoints)
{
    json layout;
    std::string error;
    ASSERT_TRUE(BuildLayout(TopDownScene(), 256, 240, layout, error)) << error;
    EXPECT_EQ(layout["camera"], "Main Camera");
    EXPECT_EQ(layout["screen"]["width"].get<double>(), 256);
    const json& buttons = layout["buttons"];
    // x -235 to -165, z -10 to 90.
    ExpectRect(buttons, "Cabinet", 10.5, 75, 35, 50);
    // Anchored at its upper left, turned to face the camera: x 10 to 50, z 0 to 20.
    ExpectRect(buttons, "Corner", 133, 110, 20, 10);
    // Under a parent at x 100 scaled 2: centre x 120, 2 units a side.
    ExpectRect(buttons, "Drawer", 187.5, 119.5, 1, 1);
    EXPECT_FALSE(buttons.contains("Label")) << "no button, no collider";
    EXPECT_FALSE(buttons.contains("Counter")) << "a script that is no button";
    EXPECT_FALSE(buttons.contains("Main Camera"));
}

TEST(LayoutFileTest, APerspectiveCameraDividesByTheDepth)
{
    const json scene = json::parse(R"({"objects": [
      {"name": "Eye", "camera": {"fieldOfView": 90}},
      {"name": "Near", "position": [0, 0, 10], "collider": {"type": "box", "size": [2, 2, 0]}},
      {"name": "Behind", "position": [0, 0, -10], "collider": {"type": "box", "size": [2, 2, 0]}}
    ]})");
    json layout;
    std::string error;
    ASSERT_TRUE(BuildLayout(scene, 200, 100, layout, error)) << error;
    ExpectRect(layout["buttons"], "Near", 95, 45, 10, 10);
    EXPECT_FALSE(layout["buttons"].contains("Behind")) << "behind the camera";
}

TEST(LayoutFileTest, ASceneWithoutACameraHasNoLayout)
{
    json layout;
    std::string error;
    EXPECT_FALSE(BuildLayout(json::parse(R"({"objects": [{"name": "Box", "collider": {"type": "box"}}]})"), 256, 240, layout, error));
    EXPECT_EQ(error, "the first scene has no camera to lay its buttons out through");
    EXPECT_FALSE(BuildLayout(json(), 256, 240, layout, error));
}

// The room's case: the main camera nested under its rig and a sprite camera of a higher depth over
// a plane of its own far from the room. A button in the sprite camera's view is laid out through it
// (an orthographic 100 units half height over the 256 x 240 points, centred on (1000, 400)), the
// room's touchables through the nested main camera (at (0, 0, -10) looking along +z, 90 degrees).
TEST(LayoutFileTest, EachButtonIsLaidOutThroughTheTopCameraThatSeesIt)
{
    const json scene = json::parse(R"({"objects": [
      {"name": "Dolly", "children": [{"name": "Rig", "position": [0, 0, -10], "children": [
        {"name": "Eye", "camera": {"fieldOfView": 90}, "mainCamera": true}]}]},
      {"name": "Overlay", "position": [1000, 400, -1000], "camera": {"orthographic": true, "orthographicSize": 100, "depth": 1}},
      {"name": "Box", "position": [0, 0, 10], "collider": {"type": "box", "size": [2, 2, 0]}},
      {"name": "Knob", "position": [1010, 420, -900], "script": "MenuInvokeButton", "fields": {"width": 20, "height": 10}}
    ]})");
    json layout;
    std::string error;
    ASSERT_TRUE(BuildLayout(scene, 256, 240, layout, error)) << error;
    EXPECT_EQ(layout["camera"], "Eye");
    // 20 units from the eye: 1 unit is 120 / 20 = 6 points up and 6 across (aspect 256 / 240).
    const double across = 128.0 / (20.0 * 256.0 / 240.0);
    ExpectRect(layout["buttons"], "Box", 128 - across, 114, 2 * across, 12);
    EXPECT_EQ(layout["buttons"]["Box"]["camera"], "Eye");
    // 1.2 points a unit: centre (128 + 12, 120 - 24), 24 x 12 points.
    ExpectRect(layout["buttons"], "Knob", 140 - 12, 96 - 6, 24, 12);
    EXPECT_EQ(layout["buttons"]["Knob"]["camera"], "Overlay");
}
