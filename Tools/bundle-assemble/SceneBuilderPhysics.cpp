/*
 * Turns the physics entries of a JSON scene description into runtime objects: materials and
 * settings for the whole scene, and colliders, bodies, hinges and cloth for one game object.
 * Physic materials have to be read first, since the settings and the 3D colliders look them up by
 * name in m_PhysicMaterials. A new component is reset, given the entry's values through its
 * setters and attached to the game object. Bad input goes to m_Description with the path of the
 * key, and the builder returns at once. The 3D builders call UsePhysics before they make anything,
 * while the 2D ones do without it.
 */
#include "Tools/bundle-assemble/SceneBuilder.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/ClothRenderer.h"
#include "Runtime/Physics/HingeJoint.h"
#include "Runtime/Physics/InteractiveCloth.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Terrain/TerrainData.h"

namespace SceneBuilding
{
// The kit runs in the tool as in the player: the components write what it holds.
void SceneBuilder::UsePhysics()
{
    // InitClass runs only while there is no SDK, so each builder can call this without asking
    // whether another came first. The flag is set either way, and so records the use of 3D physics
    // even when the SDK was already up.
    if (!GetPhysicsSDK())
        PhysicsManager::InitClass();
    m_UsesPhysics = true;
}

// Builds a PhysicMaterial from an entry and files it under its name for later lookups. A name used
// twice leaves the later material in the map, so references read after that resolve to it.
bool SceneBuilder::PhysicMaterials(const json& root)
{
    return Entries(root, "physicMaterials", [&](const json& entry, const std::string& where) {
        std::string name;
        if (!m_Description.Text(entry, "name", where, name))
            return false;
        UsePhysics();
        auto* material = Asset<PhysicMaterial>(kMemPhysics);
        material->ResetToDefaults();
        material->SetName(name.c_str());
        // The frictions and the bounciness start from what the reset material reports, so an
        // absent key writes the same number back. The two combine modes start from 0 instead,
        // whatever the reset chose.
        float dynamicFriction = material->GetDynamicFriction(), staticFriction = material->GetStaticFriction();
        float bounciness = material->GetBounciness();
        int frictionCombine = 0, bounceCombine = 0;
        // The keys are all read before the first setter runs. The chain stops at the first bad
        // one, and the material is then not filed in m_PhysicMaterials.
        if (!OptionalNumber(entry, "dynamicFriction", where, dynamicFriction) ||
            !OptionalNumber(entry, "staticFriction", where, staticFriction) ||
            !OptionalNumber(entry, "bounciness", where, bounciness) ||
            !OptionalChoice(entry, "frictionCombine", where, 0, 3, frictionCombine) ||
            !OptionalChoice(entry, "bounceCombine", where, 0, 3, bounceCombine))
            return false;
        material->SetDynamicFriction(dynamicFriction);
        material->SetStaticFriction(staticFriction);
        material->SetBounciness(bounciness);
        material->SetFrictionCombine(frictionCombine);
        material->SetBounceCombine(bounceCombine);
        m_PhysicMaterials[name] = material;
        return true;
    });
}

// Reads the optional scene-wide settings straight into the caller's struct. Without a physics key
// the struct stays untouched, its present flag included; with one, absent keys keep the values the
// caller put there. On failure the fields read so far stay changed, so the struct is of use only
// after a true result.
bool SceneBuilder::PhysicsSettings(const json& root, FirstScene::Physics& physics)
{
    if (!root.contains("physics"))
        return true;
    const json& entry = root["physics"];
    const std::string where = "physics";
    if (!entry.is_object())
        return m_Description.Fail(where, "must be an object");
    UsePhysics();
    physics.present = true;
    // The contains test has to come first, because operator[] on a const json object must not be
    // given a missing key.
    if (entry.contains("gravity") && !m_Description.Floats(entry["gravity"], where + ".gravity", 3, physics.gravity))
        return false;
    // OptionalNumber works on a float, so the count takes a detour through one. The cast back cuts
    // a fraction off: 6.9 gives 6.
    float iterations = float(physics.solverIterationCount);
    if (!OptionalNumber(entry, "bounceThreshold", where, physics.bounceThreshold) ||
        !OptionalNumber(entry, "sleepVelocity", where, physics.sleepVelocity) ||
        !OptionalNumber(entry, "sleepAngularVelocity", where, physics.sleepAngularVelocity) ||
        !OptionalNumber(entry, "maxAngularVelocity", where, physics.maxAngularVelocity) ||
        !OptionalNumber(entry, "minPenetrationForPenalty", where, physics.minPenetrationForPenalty) ||
        !OptionalNumber(entry, "solverIterationCount", where, iterations) ||
        !OptionalFlag(entry, "raycastsHitTriggers", where, physics.raycastsHitTriggers))
        return false;
    physics.solverIterationCount = int(iterations);
    if (entry.contains("defaultMaterial"))
    {
        // A value that is not a string is sent to end() rather than to get, which would throw, so
        // a wrong type and an unknown name end in the same message.
        auto found = entry["defaultMaterial"].is_string() ? m_PhysicMaterials.find(entry["defaultMaterial"].get<std::string>())
                                                            : m_PhysicMaterials.end();
        if (found == m_PhysicMaterials.end())
            return m_Description.Fail(where + ".defaultMaterial", "must name a physic material of the description");
        // The settings refer to the material by its instance ID, not by a pointer.
        physics.defaultMaterialInstanceID = found->second->GetInstanceID();
    }
    if (entry.contains("layerCollisionMatrix"))
    {
        const json& words = entry["layerCollisionMatrix"];
        if (!words.is_array())
            return m_Description.Fail(where + ".layerCollisionMatrix", "must be a list of 32-bit words");
        // The list replaces whatever matrix the struct held; without the clear its words would be
        // added behind the old ones.
        physics.layerCollisionMatrix.clear();
        for (const json& word : words)
        {
            // The test is made in 64 bits, before the narrowing: 4294967295 passes, while
            // 4294967296 is refused instead of wrapping to 0. Negative numbers and fractions
            // already fail is_number_unsigned.
            if (!word.is_number_unsigned() || word.get<unsigned long long>() > 0xFFFFFFFFull)
                return m_Description.Fail(where + ".layerCollisionMatrix", "must be a list of 32-bit words");
            physics.layerCollisionMatrix.push_back(UInt32(word.get<unsigned long long>()));
        }
    }
    return true;
}

// Makes one 3D collider of the type the entry names, then applies what the types share: the
// trigger flag and the physic material. The collider is attached last, so a bad key leaves no
// half-read collider on the game object. Terrains and physic materials named here must already be
// in m_Terrains and m_PhysicMaterials.
bool SceneBuilder::ColliderFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject)
{
    std::string type;
    if (!entry.is_object() || !m_Description.Text(entry, "type", where, type))
        return m_Description.Fail(where, "must be an object with a type");
    UsePhysics();
    // Read before the type is looked at, so a malformed center fails the entry whatever its type,
    // even for terrain, which makes no use of it.
    float center[3] = {0, 0, 0};
    if (entry.contains("center") && !m_Description.Floats(entry["center"], where + ".center", 3, center))
        return false;
    Collider* collider = nullptr;
    if (type == "box")
    {
        auto* box = SceneObject<BoxCollider>(kMemPhysics);
        box->ResetToDefaults();
        // The size falls back to a unit cube fixed here, unlike the radius and height below, which
        // fall back to what the reset component reports.
        float size[3] = {1, 1, 1};
        if (entry.contains("size") && !m_Description.Floats(entry["size"], where + ".size", 3, size))
            return false;
        box->SetSize(Vector3f(size[0], size[1], size[2]));
        box->SetCenter(Vector3f(center[0], center[1], center[2]));
        collider = box;
    }
    else if (type == "sphere")
    {
        auto* sphere = SceneObject<SphereCollider>(kMemPhysics);
        sphere->ResetToDefaults();
        float radius = sphere->GetRadius();
        if (!OptionalNumber(entry, "radius", where, radius))
            return false;
        sphere->SetRadius(radius);
        sphere->SetCenter(Vector3f(center[0], center[1], center[2]));
        collider = sphere;
    }
    else if (type == "capsule")
    {
        auto* capsule = SceneObject<CapsuleCollider>(kMemPhysics);
        capsule->ResetToDefaults();
        float radius = capsule->GetRadius(), height = capsule->GetHeight();
        // The direction also starts from the component's own default; a given one has to be 0, 1
        // or 2.
        int direction = capsule->GetDirection();
        if (!OptionalNumber(entry, "radius", where, radius) || !OptionalNumber(entry, "height", where, height) ||
            !OptionalChoice(entry, "direction", where, 0, 2, direction))
            return false;
        capsule->SetRadius(radius);
        capsule->SetHeight(height);
        capsule->SetDirection(direction);
        capsule->SetCenter(Vector3f(center[0], center[1], center[2]));
        collider = capsule;
    }
    else if (type == "characterController")
    {
        // A character controller is handled as a collider too, so the trigger flag and the
        // material at the end apply to it as well.
        auto* controller = SceneObject<CharacterController>(kMemPhysics);
        controller->ResetToDefaults();
        float radius = controller->GetRadius(), height = controller->GetHeight();
        if (!OptionalNumber(entry, "radius", where, radius) || !OptionalNumber(entry, "height", where, height))
            return false;
        controller->SetRadius(radius);
        controller->SetHeight(height);
        controller->SetCenter(Vector3f(center[0], center[1], center[2]));
        collider = controller;
    }
    else if (type == "terrain")
    {
        // The lookup comes before the component is made, so a wrong terrain name creates nothing.
        auto found = entry.contains("terrainData") && entry["terrainData"].is_string()
                         ? m_Terrains.find(entry["terrainData"].get<std::string>())
                         : m_Terrains.end();
        if (found == m_Terrains.end())
            return m_Description.Fail(where + ".terrainData", "must name a terrain of the description");
        auto* terrain = SceneObject<TerrainCollider>(kMemPhysics);
        terrain->ResetToDefaults();
        // The collider refers to the terrain data by instance ID, so several colliders can name
        // one terrain and share its data.
        terrain->SetTerrainData(PPtr<TerrainData>(found->second->GetInstanceID()));
        collider = terrain;
    }
    else
        return m_Description.Fail(where + ".type", "must be \"box\", \"sphere\", \"capsule\", \"characterController\" or \"terrain\", got \"" +
                                                       type + "\"");
    // From here on collider is set, since the last else has returned for unknown types. The flag
    // is written even when the key is absent, so a collider is no trigger unless the entry says
    // so.
    bool trigger = false;
    if (!OptionalFlag(entry, "isTrigger", where, trigger))
        return false;
    if (entry.contains("material"))
    {
        auto found = entry["material"].is_string() ? m_PhysicMaterials.find(entry["material"].get<std::string>())
                                                     : m_PhysicMaterials.end();
        if (found == m_PhysicMaterials.end())
            return m_Description.Fail(where + ".material", "must name a physic material of the description");
        collider->SetMaterial(PPtr<PhysicMaterial>(found->second));
    }
    collider->SetIsTrigger(trigger);
    gameObject.AddComponentInternal(*collider);
    return true;
}

// A 2D collider: a box of a size, a circle of a radius, or an edge chain through points (in the
// object's frame), a trigger or not.
bool SceneBuilder::Collider2DFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject)
{
    // Follows the pattern of ColliderFrom, but reads neither a center nor a material and does not
    // call UsePhysics, so 2D colliders alone do not set m_UsesPhysics here.
    std::string type;
    if (!entry.is_object() || !m_Description.Text(entry, "type", where, type))
        return m_Description.Fail(where, "must be an object with a type");
    Collider2D* collider = nullptr;
    if (type == "box")
    {
        auto* box = SceneObject<BoxCollider2D>(kMemPhysics);
        box->ResetToDefaults();
        float size[2] = {1, 1};
        if (entry.contains("size") && !m_Description.Floats(entry["size"], where + ".size", 2, size))
            return false;
        box->SetSize(Vector2f(size[0], size[1]));
        collider = box;
    }
    else if (type == "circle")
    {
        auto* circle = SceneObject<CircleCollider2D>(kMemPhysics);
        circle->ResetToDefaults();
        float radius = circle->GetRadius();
        if (!OptionalNumber(entry, "radius", where, radius))
            return false;
        circle->SetRadius(radius);
        collider = circle;
    }
    else if (type == "edge")
    {
        auto* edge = SceneObject<EdgeCollider2D>(kMemPhysics);
        edge->ResetToDefaults();
        if (entry.contains("points"))
        {
            const json& points = entry["points"];
            // One point makes no segment, so two are the least an edge can have. Without the
            // points key this check is skipped and the edge keeps the points of its reset.
            if (!points.is_array() || points.size() < 2)
                return m_Description.Fail(where + ".points", "must be a list of at least two points");
            std::vector<Vector2f> path(points.size());
            // Floats writes two numbers from the address of x on, which relies on y lying right
            // behind x in Vector2f. The index goes into the path, so a bad third point is reported
            // at points[2].
            for (size_t i = 0; i < points.size(); ++i)
                if (!m_Description.Floats(points[i], where + ".points[" + std::to_string(i) + "]", 2, &path[i].x))
                    return false;
            // The collider may still turn down a list that was read well, so its answer is checked
            // too.
            if (!edge->SetPoints(path.data(), int(path.size())))
                return m_Description.Fail(where + ".points", "are not a path the edge collider keeps");
        }
        collider = edge;
    }
    else
        return m_Description.Fail(where + ".type", "must be \"box\", \"circle\" or \"edge\", got \"" + type + "\"");
    bool trigger = false;
    if (!OptionalFlag(entry, "isTrigger", where, trigger))
        return false;
    collider->SetIsTrigger(trigger);
    gameObject.AddComponentInternal(*collider);
    return true;
}

// Makes a 2D body with a mass and a gravity scale, both 1 when absent. These fallbacks come from
// here and are written over whatever the reset component held.
bool SceneBuilder::Rigidbody2DFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject)
{
    if (!entry.is_object())
        return m_Description.Fail(where, "must be an object");
    auto* body = SceneObject<Rigidbody2D>(kMemPhysics);
    body->ResetToDefaults();
    float mass = 1, gravityScale = 1;
    if (!OptionalNumber(entry, "mass", where, mass) || !OptionalNumber(entry, "gravityScale", where, gravityScale))
        return false;
    // Zero and negative masses stop here. As a negated comparison the test also refuses NaN, for
    // which mass <= 0 would be false.
    if (!(mass > 0))
        return m_Description.Fail(where + ".mass", "must be above 0");
    body->SetMass(mass);
    body->SetGravityScale(gravityScale);
    gameObject.AddComponentInternal(*body);
    return true;
}

// Makes a 3D body. The fallbacks are set here and written over the reset's own, so a bare {} gives
// mass 1, no drag, angular drag 0.05, gravity on and not kinematic. The body is attached after its
// setters have run, so a bad entry attaches none.
bool SceneBuilder::RigidbodyFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject)
{
    if (!entry.is_object())
        return m_Description.Fail(where, "must be an object");
    UsePhysics();
    auto* body = SceneObject<Rigidbody>(kMemPhysics);
    body->ResetToDefaults();
    float mass = 1, drag = 0, angularDrag = 0.05f;
    bool useGravity = true, kinematic = false;
    int interpolate = 0, constraints = 0, detection = 0;
    // OptionalChoice refuses numbers outside the bounds given here, so the setters for
    // interpolation, constraints and collision detection see only values from 0 to 2, 0 to 126 and
    // 0 to 2.
    if (!OptionalNumber(entry, "mass", where, mass) || !OptionalNumber(entry, "drag", where, drag) ||
        !OptionalNumber(entry, "angularDrag", where, angularDrag) || !OptionalFlag(entry, "useGravity", where, useGravity) ||
        !OptionalFlag(entry, "isKinematic", where, kinematic) ||
        !OptionalChoice(entry, "interpolate", where, 0, 2, interpolate) ||
        !OptionalChoice(entry, "constraints", where, 0, 126, constraints) ||
        !OptionalChoice(entry, "collisionDetection", where, 0, 2, detection))
        return false;
    if (!(mass > 0))
        return m_Description.Fail(where + ".mass", "must be above 0");
    body->SetMass(mass);
    body->SetDrag(drag);
    body->SetAngularDrag(angularDrag);
    body->SetUseGravity(useGravity);
    body->SetIsKinematic(kinematic);
    body->SetInterpolation(interpolate);
    body->SetConstraints(constraints);
    body->SetCollisionDetectionMode(detection);
    gameObject.AddComponentInternal(*body);
    return true;
}

// {"anchor": [x, y, z], "axis": [x, y, z], "limits": [min, max]}: a hinge of the object's body
// to the world (limits in degrees, optional).
bool SceneBuilder::HingeJointFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject)
{
    if (!entry.is_object())
        return m_Description.Fail(where, "must be an object");
    UsePhysics();
    float anchor[3] = {0, 0, 0}, axis[3] = {1, 0, 0}, limits[2] = {0, 0};
    // The three vectors are read before the joint is made, so bad input creates nothing. Without
    // their keys the anchor is the origin and the axis is x.
    if ((entry.contains("anchor") && !m_Description.Floats(entry["anchor"], where + ".anchor", 3, anchor)) ||
        (entry.contains("axis") && !m_Description.Floats(entry["axis"], where + ".axis", 3, axis)) ||
        (entry.contains("limits") && !m_Description.Floats(entry["limits"], where + ".limits", 2, limits)))
        return false;
    auto* hinge = SceneObject<Corva::HingeJoint>(kMemPhysics);
    hinge->ResetToDefaults();
    // The joint is attached before its anchor, axis and limits are set, the other way round from
    // the bodies and colliders above.
    gameObject.AddComponentInternal(*hinge);
    hinge->SetAnchor(Vector3f(anchor[0], anchor[1], anchor[2]));
    hinge->SetAxis(Vector3f(axis[0], axis[1], axis[2]));
    // Limits are switched on by the key being there, not by its numbers: [0, 0] still counts as a
    // limit. In the six-field struct the minimum goes first and the maximum fourth, so [-45, 90]
    // becomes {-45, 0, 0, 90, 0, 0}.
    if (entry.contains("limits"))
    {
        hinge->SetLimits(JointLimits{limits[0], 0, 0, limits[1], 0, 0});
        hinge->SetUseLimits(true);
    }
    return true;
}

// {"side": s, "cells": n, "material": name}: an interactive cloth of an n x n grid of side s,
// level at the object's position and reaching along +x and +z from it, attached to the
// object's own collider (its pole), drawn by a cloth renderer. The kit cloth takes the mesh as
// world positions, so the grid is made where it hangs.
bool SceneBuilder::ClothFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject, const Vector3f& at)
{
    if (!entry.is_object())
        return m_Description.Fail(where, "must be an object");
    UsePhysics();
    float side = 1, cells = 8;
    std::string materialName;
    if (!m_Description.Number(entry, "side", where, side) || !m_Description.Number(entry, "cells", where, cells) ||
        !m_Description.Text(entry, "material", where, materialName))
        return false;
    // The order matters: cells is cast to int only once it is known to lie in 1 to 64, where the
    // cast is defined. The round trip then finds fractions: 2.5 becomes 2 and differs, while 8
    // stays 8. The upper bound also keeps the grid within 16-bit indices, as 65 x 65 points make
    // 4225 vertices.
    if (!(side > 0) || !(cells >= 1 && cells <= 64) || float(int(cells)) != cells)
        return m_Description.Fail(where, "needs a side above 0 and 1 to 64 whole cells");
    auto material = m_Materials.find(materialName);
    if (material == m_Materials.end())
        return m_Description.Fail(where + ".material", "must name a material of the description, got '" + materialName + "'");
    // Here n counts the points along a side, one more than the cells: 2 cells need 3 points. With
    // at least 1 cell, n - 1 is never 0 in the divisions below.
    const int n = int(cells) + 1;
    std::vector<Vector3f> points, normals;
    std::vector<Vector2f> uv;
    std::vector<UInt16> indices;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
        {
            // Rows run along z and columns along x, with the first point on the object's position
            // itself. With side 4 and 2 cells the columns lie at x offsets 0, 2 and 4, and u goes
            // 0, 0.5 and 1 alongside.
            points.push_back(at + Vector3f(side * float(c) / float(n - 1), 0, side * float(r) / float(n - 1)));
            normals.push_back(Vector3f(0, 1, 0));
            uv.push_back(Vector2f(float(c) / float(n - 1), float(r) / float(n - 1)));
        }
    // Splits each cell into two triangles; the loops stop one short because the last row and
    // column start no cell. From corner a, b is the next point along x, d the next along z and e
    // the opposite corner. With n = 3 the first cell has a = 0, b = 1, d = 3, e = 4 and gives 0 3
    // 1 and 1 3 4. Both wind the same way: (d - a) x (b - a) points up, like the normals.
    for (int r = 0; r + 1 < n; ++r)
        for (int c = 0; c + 1 < n; ++c)
        {
            UInt16 a = UInt16(r * n + c), b = UInt16(a + 1), d = UInt16(a + n), e = UInt16(d + 1);
            indices.insert(indices.end(), {a, d, b, b, d, e});
        }
    // Each cloth gets a mesh of its own, not one from m_Meshes, since the vertices hold the world
    // position of this one object.
    Mesh* mesh = Asset<Mesh>(kMemGeometry);
    mesh->SetName((gameObject.GetName() + std::string(" cloth")).c_str());
    mesh->SetVertices(points.data(), UInt32(points.size()));
    mesh->SetNormals(normals.data(), UInt32(normals.size()));
    mesh->SetUVChannel(0, uv.data(), UInt32(uv.size()));
    mesh->SetSubMeshCount(1);
    mesh->SetIndexData(0, UInt32(indices.size()), indices.data(), kTopologyTriangles, kIndices16Bit);
    auto* cloth = SceneObject<Corva::InteractiveCloth>(kMemPhysics);
    cloth->ResetToDefaults();
    cloth->SetMesh(PPtr<Mesh>(mesh));
    // The pole is looked up on the object as it stands now, so its collider has to be attached
    // before the cloth is built. With none found the cloth is still made, only without an
    // attachment.
    if (auto* pole = static_cast<Collider*>(gameObject.GetComponentDerivedFrom(Collider::ClassID)))
        cloth->GetAttachedColliders().push_back(ClothAttachment{PPtr<Collider>(pole), false, false});
    // Without the awake the tool has no behaviour managers for: the application wakes it on load.
    gameObject.AddComponentRaw(*cloth);
    AddRendererWithMaterial(*SceneObject<ClothRenderer>(kMemRenderer), gameObject, *material->second);
    return true;
}

} // namespace SceneBuilding
