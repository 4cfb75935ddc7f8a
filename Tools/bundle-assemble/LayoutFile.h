#pragma once
// "Layout.json" of a bundle: where each named button of the first scene lies on the screen at the
// start orientation, for tests and scripts that tap them (the application never reads it). A button
// is an object with a sprite button (a script whose class ends in "Button", with "width" and
// "height" fields, placed by its "anchor") or with a collider (a touchable, its box); its rectangle
// is the screen box of its corners, in window points from the top left, through the camera that
// draws it on top: of the cameras whose view holds its centre, the one of the highest depth (a
// sprite plane's camera over the room's), else the main camera:
//   {"screen": {"width", "height"}, "camera": "<main camera's name>",
//    "buttons": {"<object name>": {"x", "y", "width", "height", "centerX", "centerY", "camera"}}}

#include <string>

#include <nlohmann/json.hpp>

// False with why when the scene has no camera to see the buttons through.
bool BuildLayout(const nlohmann::json& scene, double screenWidth, double screenHeight, nlohmann::json& layout,
                 std::string& error);
