/*
 * Computes the screen rectangles of a scene's named buttons from its JSON description. A first
 * walk down the object tree composes the transforms from parent to child and gathers the cameras,
 * which become views of the given screen size. A second walk composes the transforms again, takes
 * a button's local corners into the world, picks a view by their centre and projects them through
 * it. The cameras have to be known before the second walk, because it falls back on the first view
 * when no view holds a button.
 */
#include "Tools/bundle-assemble/LayoutFile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
struct Vec
{
    double x = 0, y = 0, z = 0;
};

Vec operator+(const Vec& a, const Vec& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator-(const Vec& a, const Vec& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec Scaled(const Vec& a, const Vec& s) { return {a.x * s.x, a.y * s.y, a.z * s.z}; }

struct Quat
{
    double x = 0, y = 0, z = 0, w = 1;
};

// The Hamilton product: a * b turns by b first and by a second, so a parent's rotation belongs on
// the left.
Quat operator*(const Quat& a, const Quat& b)
{
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Computes q v q*, with the vector as a quaternion of w = 0. The conjugate serves as the inverse,
// which holds for unit quaternions; Child builds them with length 1.
Vec Rotate(const Quat& q, const Vec& v)
{
    const Quat p{v.x, v.y, v.z, 0};
    const Quat r = q * p * Quat{-q.x, -q.y, -q.z, q.w};
    return {r.x, r.y, r.z};
}

// A scene object's place in the world: its parents' transforms applied to its own, as the engine
// composes them (scale, then rotation, then position, parent after child).
struct Place
{
    Vec position;
    Quat rotation;
    // One on each axis, so that a default Place is the identity. Both walks start from it as the
    // parent of the top objects.
    Vec scale{1, 1, 1};

    Vec Apply(const Vec& local) const { return position + Rotate(rotation, Scaled(local, scale)); }
};

// The fallback is taken as a whole: [1, "a", 3] gives the fallback, not a mix. A missing member
// arrives here as null and ends the same way.
Vec VecOf(const nlohmann::json& value, const Vec& fallback)
{
    if (!value.is_array() || value.size() != 3)
        return fallback;
    for (const nlohmann::json& n : value)
        if (!n.is_number())
            return fallback;
    return {value[0].get<double>(), value[1].get<double>(), value[2].get<double>()};
}

// The child's position goes through the parent's full transform, while rotations and scales are
// combined separately. Under a parent at (10, 0, 0) with scale 2, a child at (1, 0, 0) lands at
// (12, 0, 0) with its own scale doubled.
Place Child(const Place& parent, const nlohmann::json& object)
{
    Place own;
    own.position = VecOf(object.value("position", nlohmann::json()), Vec{});
    own.scale = VecOf(object.value("scale", nlohmann::json()), Vec{1, 1, 1});
    const nlohmann::json rotation = object.value("rotation", nlohmann::json());
    if (rotation.is_object() && rotation.contains("degrees") && rotation["degrees"].is_number())
    {
        const Vec axis = VecOf(rotation.value("axis", nlohmann::json()), Vec{});
        const double length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
        // A missing or zero axis leaves the identity rotation and keeps the division below from
        // being by zero.
        if (length > 0)
        {
            // Degrees times pi / 360 is half the angle in radians, and dividing by the length
            // normalises the axis. For 90 degrees about (0, 0, 2), s is 0.707 / 2, so z and w both
            // become 0.707.
            const double half = rotation["degrees"].get<double>() * M_PI / 360.0, s = std::sin(half) / length;
            own.rotation = Quat{axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
        }
    }
    Place world;
    world.position = parent.Apply(own.position);
    world.rotation = parent.rotation * own.rotation;
    world.scale = Scaled(parent.scale, own.scale);
    return world;
}

// A camera's projection settings with its place in the world. It looks along its local z axis; the
// scale of its place has no part in the projection.
struct View
{
    Place place;
    std::string name;
    bool orthographic = false;
    double size = 5, fieldOfView = 60, near = 0.3, far = 1000, depth = 0;
    double width = 0, height = 0;

    Vec Local(const Vec& world) const
    {
        // Undoes the place in reverse order: the position is subtracted first, then the conjugate
        // turns the rotation back.
        return Rotate(Quat{-place.rotation.x, -place.rotation.y, -place.rotation.z, place.rotation.w}, world - place.position);
    }

    // Window points from the top left; false behind the camera.
    bool Project(const Vec& world, double& x, double& y) const
    {
        const Vec local = Local(world);
        // Width and height start at zero, so they must be set before a point is projected.
        const double aspect = width / height;
        double vx, vy;
        if (orthographic)
        {
            // The size is half the visible height. With size 5 a point 2.5 above the axis gives vy
            // = 0.5 + 2.5 / 10 = 0.75, a quarter of the height down from the top.
            vx = 0.5 + local.x / (2 * size * aspect);
            vy = 0.5 + local.y / (2 * size);
        }
        else
        {
            // A perspective division by a zero or negative depth would give no point or a mirrored
            // one. The orthographic branch doesn't divide by depth and so doesn't fail.
            if (local.z <= 0)
                return false;
            // The field of view is the full vertical angle: 60 degrees gives tan 30 = 0.577, so at
            // depth 10 a point 5.77 above the axis lies on the top edge.
            const double t = std::tan(fieldOfView * M_PI / 360.0);
            vx = 0.5 + 0.5 * local.x / (local.z * t * aspect);
            vy = 0.5 + 0.5 * local.y / (local.z * t);
        }
        x = vx * width;
        y = (1 - vy) * height;
        return true;
    }

    // Whether the point lies inside the camera's view volume.
    bool Sees(const Vec& world) const
    {
        const Vec local = Local(world);
        // Project knows nothing of the clip planes, so the depth is tested here for both kinds of
        // camera. Points exactly on a plane count as inside.
        if (local.z < near || local.z > far)
            return false;
        double x, y;
        return Project(world, x, y) && x >= 0 && x <= width && y >= 0 && y <= height;
    }
};

const nlohmann::json& Children(const nlohmann::json& object)
{
    // Static, because the function returns a reference that has to outlive the call.
    static const nlohmann::json kNone = nlohmann::json::array();
    return object.contains("children") ? object.at("children") : kNone;
}

// Every camera of the scene with its place in the world, the main camera first. The pointers
// are into the scene itself, which outlives them.
void FindCameras(const nlohmann::json& objects, const Place& parent, std::vector<std::pair<const nlohmann::json*, Place>>& found)
{
    if (!objects.is_array())
        return;
    for (const nlohmann::json& object : objects)
    {
        if (!object.is_object())
            continue;
        const Place here = Child(parent, object);
        if (object.contains("camera") && object["camera"].is_object())
        {
            // A flagged camera goes to the front, so with several flagged ones the last one
            // visited ends up first. The others keep the order of the walk.
            if (object.value("mainCamera", false))
                found.insert(found.begin(), {&object, here});
            else
                found.push_back({&object, here});
        }
        FindCameras(Children(object), here, found);
    }
}

// The sprite button's local rectangle by its anchor (0 upper left ... 8 lower right), or the
// collider's box; false for an object that is neither.
bool LocalCorners(const nlohmann::json& object, std::vector<Vec>& corners)
{
    // The length test comes before the comparison, since a name shorter than the six letters of
    // "Button" has no such start position.
    auto button = [](const nlohmann::json& script) {
        return script.is_object() && script.value("script", "").size() >= 6 &&
               script.value("script", "").compare(script.value("script", "").size() - 6, 6, "Button") == 0 &&
               script.contains("fields") && script["fields"].is_object();
    };
    // An object's own "script" and "fields" are brought into the same form as the entries of
    // "scripts", so one loop handles both, the object's own script first.
    nlohmann::json entries = nlohmann::json::array();
    if (object.contains("script"))
        entries.push_back({{"script", object.value("script", "")}, {"fields", object.value("fields", nlohmann::json::object())}});
    if (object.contains("scripts") && object["scripts"].is_array())
        for (const nlohmann::json& script : object["scripts"])
            entries.push_back(script);
    for (const nlohmann::json& entry : entries)
    {
        if (!button(entry))
            continue;
        const nlohmann::json& fields = entry["fields"];
        // A button without a numeric width and height is passed over, and a later script or the
        // collider may still give the rectangle.
        if (!fields.contains("width") || !fields["width"].is_number() || !fields.contains("height") || !fields["height"].is_number())
            continue;
        const double w = fields["width"].get<double>(), h = fields["height"].get<double>();
        const int anchor = fields.value("anchor", 4);
        // The anchor counts three columns per row. Anchor 5 with a 100 by 40 button is column 2,
        // row 1: left = -100 and top = 20, so the object's origin sits in the middle of the right
        // edge.
        const int column = anchor % 3, row = anchor / 3;
        const double left = column == 0 ? 0 : column == 1 ? -w / 2 : -w;
        const double top = row == 0 ? 0 : row == 1 ? h / 2 : h;
        corners = {{left, top, 0}, {left + w, top, 0}, {left, top - h, 0}, {left + w, top - h, 0}};
        return true;
    }
    // Reached when no script gave a rectangle, so a button's size wins over a collider on the same
    // object.
    const nlohmann::json collider = object.value("collider", nlohmann::json());
    if (!collider.is_object())
        return false;
    const Vec center = VecOf(collider.value("center", nlohmann::json()), Vec{});
    // Stays in force for a collider that is not a box and has no numeric radius: a cube of side 1.
    Vec half{0.5, 0.5, 0.5};
    const std::string type = collider.value("type", "box");
    if (type == "box")
    {
        const Vec size = VecOf(collider.value("size", nlohmann::json()), Vec{1, 1, 1});
        half = {size.x / 2, size.y / 2, size.z / 2};
    }
    else if (collider.contains("radius") && collider["radius"].is_number())
    {
        const double r = collider["radius"].get<double>();
        // Other colliders are taken as the cube around a sphere of their radius; no height is
        // read.
        half = {r, r, r};
    }
    corners.clear();
    // The three low bits of i choose the signs: i = 5 is binary 101, giving +x, -y, +z.
    for (int i = 0; i < 8; ++i)
        corners.push_back(center + Vec{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z});
    return true;
}

// Each button through the camera that draws it over the others: of the cameras whose view holds
// the button's centre, the one of the highest depth (the main camera when none holds it).
const View& ViewOf(const std::vector<View>& views, const Vec& centre)
{
    const View* chosen = nullptr;
    for (const View& view : views)
        if (view.Sees(centre) && (chosen == nullptr || view.depth > chosen->depth))
            chosen = &view;
    return chosen != nullptr ? *chosen : views.front();
}

void AddButtons(const nlohmann::json& objects, const Place& parent, const std::vector<View>& views, nlohmann::json& buttons)
{
    if (!objects.is_array())
        return;
    for (const nlohmann::json& object : objects)
    {
        if (!object.is_object())
            continue;
        const Place here = Child(parent, object);
        std::vector<Vec> corners;
        const std::string name = object.value("name", "");
        // The name becomes the key in the result, so an unnamed object has no entry. Its children
        // are still walked below.
        if (!name.empty() && LocalCorners(object, corners))
        {
            Vec centre;
            for (const Vec& corner : corners)
                centre = centre + here.Apply(corner);
            centre = Vec{centre.x / double(corners.size()), centre.y / double(corners.size()), centre.z / double(corners.size())};
            const View& view = ViewOf(views, centre);
            // The limits start inside out, so that the first projected corner replaces all four.
            double minX = std::numeric_limits<double>::max(), minY = minX, maxX = -minX, maxY = -minX;
            bool seen = true;
            for (const Vec& corner : corners)
            {
                double x, y;
                // One corner that can't be projected drops the whole button, since a box of the
                // remaining corners would be a wrong place to tap.
                if (!view.Project(here.Apply(corner), x, y))
                {
                    seen = false;
                    break;
                }
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
            // To a thousandth of a point: the float noise of the rotations left out.
            auto r = [](double v) { return std::round(v * 1000.0) / 1000.0; };
            // The sizes and centres come from the unrounded limits, so rounding errors don't add
            // up. A later object of the same name replaces the entry.
            if (seen)
                buttons[name] = {{"x", r(minX)}, {"y", r(minY)}, {"width", r(maxX - minX)}, {"height", r(maxY - minY)},
                                 {"centerX", r((minX + maxX) / 2)}, {"centerY", r((minY + maxY) / 2)}, {"camera", view.name}};
        }
        AddButtons(Children(object), here, views, buttons);
    }
}
} // namespace

bool BuildLayout(const nlohmann::json& scene, double screenWidth, double screenHeight, nlohmann::json& layout,
                 std::string& error)
{
    static const nlohmann::json kNone = nlohmann::json::array();
    // A scene that is no object or has no "objects" is treated as an empty list and ends in the
    // missing camera error below.
    const nlohmann::json& objects = scene.is_object() && scene.contains("objects") ? scene.at("objects") : kNone;
    std::vector<std::pair<const nlohmann::json*, Place>> cameras;
    FindCameras(objects, Place{}, cameras);
    if (cameras.empty())
    {
        error = "the first scene has no camera to lay its buttons out through";
        return false;
    }
    std::vector<View> views;
    for (const auto& [camera, place] : cameras)
    {
        const nlohmann::json& settings = (*camera)["camera"];
        View view;
        view.place = place;
        view.name = camera->value("name", "");
        view.orthographic = settings.value("orthographic", false);
        view.size = settings.value("orthographicSize", 5.0);
        view.fieldOfView = settings.value("fieldOfView", 60.0);
        view.near = settings.value("near", 0.3);
        view.far = settings.value("far", 1000.0);
        view.depth = settings.value("depth", 0.0);
        // Each view gets the whole screen, so every camera is taken to draw over its full area.
        view.width = screenWidth;
        view.height = screenHeight;
        views.push_back(view);
    }
    nlohmann::json buttons = nlohmann::json::object();
    AddButtons(objects, Place{}, views, buttons);
    // The front view is the flagged main camera or, when none is flagged, the first camera found.
    layout = {{"screen", {{"width", screenWidth}, {"height", screenHeight}}},
              {"camera", views.front().name},
              {"buttons", buttons}};
    return true;
}
