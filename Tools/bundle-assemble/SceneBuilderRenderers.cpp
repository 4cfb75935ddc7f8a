/*
 * Turns the visual entries of a JSON scene description into components on a game object: cameras,
 * GUI text and textures, lights, mesh renderers and lines. The builders check the required keys
 * first, so a bad one attaches nothing; after that a component is reset, attached, filled in and
 * enabled. Materials and textures are looked up by name in m_Materials and m_Textures, which must
 * be filled before. Meshes are shared by name through m_Meshes. Mesh renderers, like the cloth
 * renderer, get their single material through AddRendererWithMaterial.
 */
#include "Tools/bundle-assemble/SceneBuilder.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/Renderers/MeshFilter.h"
#include "Runtime/Camera/Renderers/LineRenderer.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/IMGUI/GUILayer.h"
#include "Runtime/IMGUI/GUIText.h"
#include "Runtime/IMGUI/GUITexture.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/VertexLightParams.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Tools/bundle-assemble/SampleMeshes.h"

namespace SceneBuilding
{
// The renderer on the game object, drawing with the one material.
void SceneBuilder::AddRendererWithMaterial(Renderer& renderer, Corva::GameObject& gameObject, Corva::Material& material)
{
    // The reset comes first, as it could undo settings made before it. The count has to be 1
    // before entry 0 is written, so that the slot exists.
    renderer.ResetToDefaults();
    gameObject.AddComponentInternal(renderer);
    renderer.SetMaterialCount(1);
    renderer.SetMaterialEntry(PPtr<Corva::Material>(&material), 0);
    renderer.SetEnabled(true);
}

// The field of view, both clip distances and the clear colour are required, even for an
// orthographic camera; the other keys are optional. A missing and a malformed required key end in
// the same message for the whole entry.
bool SceneBuilder::CameraFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject)
{
    float fov = 0, nearClip = 0, farClip = 0, clear[4];
    if (!m_Description.Number(entry, "fieldOfView", where, fov) || !m_Description.Number(entry, "near", where, nearClip) ||
        !m_Description.Number(entry, "far", where, farClip) || !entry.contains("clearColor") ||
        !m_Description.Floats(entry["clearColor"], where + ".clearColor", 4, clear))
        return m_Description.Fail(where, "needs fieldOfView, near, far and clearColor");
    auto* camera = SceneObject<Camera>(kMemRenderer);
    camera->ResetToDefaults();
    gameObject.AddComponentInternal(*camera);
    // Orthographic when asked, or when only its size is given; the size is half the view's height
    // in world units, and the field of view is then unused.
    bool orthographic = entry.contains("orthographicSize");
    // The key's presence is only the default, and an explicit flag wins. A size alone gives an
    // orthographic camera, true without a size leaves the size to the reset, and false beside a
    // size keeps the perspective view although the size is still stored.
    if (!OptionalFlag(entry, "orthographic", where, orthographic))
        return false;
    camera->SetOrthographic(orthographic);
    if (entry.contains("orthographicSize"))
    {
        float size = 0;
        if (!m_Description.Number(entry, "orthographicSize", where, size) || !(size > 0))
            return m_Description.Fail(where + ".orthographicSize", "must be a number above 0");
        camera->SetOrthographicSize(size);
    }
    camera->SetFov(fov);
    camera->SetNear(nearClip);
    camera->SetFar(farClip);
    camera->SetClearFlags(kCameraClearSolidColor);
    camera->SetBackgroundColor(ColorRGBAf(clear[0], clear[1], clear[2], clear[3]));
    // A camera drawn over another (the room's sprite camera) clears only depth and comes later.
    bool depthOnly = false;
    if (!OptionalFlag(entry, "clearDepthOnly", where, depthOnly))
        return false;
    // This has to come after the solid colour flags set above, or they would overwrite it.
    if (depthOnly)
        camera->SetClearFlags(kCameraClearDepthOnly);
    // Without the key the camera keeps the depth of its reset.
    if (entry.contains("depth"))
    {
        float depth = 0;
        if (!m_Description.Number(entry, "depth", where, depth))
            return false;
        camera->SetDepth(depth);
    }
    camera->SetEnabled(true);
    // A false does the same as leaving the key out; only true adds the GUILayer, on the same
    // object as the camera.
    if (entry.contains("guiLayer"))
    {
        if (!entry["guiLayer"].is_boolean())
            return m_Description.Fail(where + ".guiLayer", "must be true or false");
        if (entry["guiLayer"].get<bool>())
        {
            auto* layer = SceneObject<GUILayer>(kMemBaseObject);
            layer->ResetToDefaults();
            gameObject.AddComponentInternal(*layer);
            layer->SetEnabled(true);
        }
    }
    return true;
}

// The text element: its text in the built-in font at a size, with a colour (0-1 per channel),
// an anchor (0-8), an alignment (0-2) and a pixel offset from the object's viewport position.
bool SceneBuilder::GUITextFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject)
{
    if (!entry.is_object())
        return m_Description.Fail(where, "must be an object");
    std::string text;
    int fontSize = 0, anchor = 0, alignment = 0;
    float color[4] = {1, 1, 1, 1}, offset[2] = {0, 0};
    // The two GUI builders differ in how strict they are: here no key is optional, so an entry has
    // to spell out even an anchor or alignment of 0.
    if (!m_Description.Text(entry, "text", where, text) ||
        !WholeNumber(entry, "fontSize", where, 0, 500, fontSize) ||
        !WholeNumber(entry, "anchor", where, 0, 8, anchor) || !WholeNumber(entry, "alignment", where, 0, 2, alignment))
        return false;
    // The contains test also guards the operator[] behind it, which must not be given a missing
    // key on a const object. As the list is required, the initial white does not reach the
    // element.
    if (!entry.contains("color") || !m_Description.Floats(entry["color"], where + ".color", 4, color))
        return m_Description.Fail(where + ".color", "must be a list of 4 numbers");
    if (!entry.contains("pixelOffset") || !m_Description.Floats(entry["pixelOffset"], where + ".pixelOffset", 2, offset))
        return m_Description.Fail(where + ".pixelOffset", "must be a list of 2 numbers");
    auto* element = SceneObject<GUIText>(kMemBaseObject);
    element->ResetToDefaults();
    gameObject.AddComponentInternal(*element);
    element->SetText(text);
    element->SetFontSize(fontSize);
    // The text element takes its colour packed as RGBA32, so the four floats are converted;
    // GUITextureFrom hands its floats on as they are.
    element->SetColor(ColorRGBAfToRGBA32(ColorRGBAf(color[0], color[1], color[2], color[3])));
    element->SetAnchor(anchor);
    element->SetAlignment(alignment);
    element->SetPixelOffset(Vector2f(offset[0], offset[1]));
    element->SetEnabled(true);
    return true;
}

// The texture element: a texture of the description drawn at the pixel inset (x, y, width,
// height) from the object's viewport position, tinted by a colour (0.5 shows it as it is).
bool SceneBuilder::GUITextureFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject)
{
    if (!entry.is_object())
        return m_Description.Fail(where, "must be an object");
    std::string textureName;
    // Only the colour has a fallback that can reach the element, the neutral 0.5 tint. The zero
    // inset is just a starting value, since pixelInset must be given.
    float color[4] = {0.5f, 0.5f, 0.5f, 0.5f}, inset[4] = {0, 0, 0, 0};
    if (!m_Description.Text(entry, "texture", where, textureName))
        return false;
    // Finds a texture that was made earlier; two elements that name the same one share it.
    auto texture = m_Textures.find(textureName);
    if (texture == m_Textures.end())
        return m_Description.Fail(where + ".texture", "must name a texture of the description, got '" + textureName + "'");
    if (entry.contains("color") && !m_Description.Floats(entry["color"], where + ".color", 4, color))
        return false;
    if (!entry.contains("pixelInset") || !m_Description.Floats(entry["pixelInset"], where + ".pixelInset", 4, inset))
        return m_Description.Fail(where + ".pixelInset", "must be a list of 4 numbers");
    auto* element = SceneObject<GUITexture>(kMemBaseObject);
    element->ResetToDefaults();
    gameObject.AddComponentInternal(*element);
    element->SetTexture(texture->second);
    element->SetColor(ColorRGBAf(color[0], color[1], color[2], color[3]));
    element->SetPixelInset(Rectf(inset[0], inset[1], inset[2], inset[3]));
    element->SetEnabled(true);
    return true;
}

bool SceneBuilder::LightFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject)
{
    std::string type;
    float color[4], intensity = 0;
    // An absent color is handed on as a null json, so that Floats judges and reports it under the
    // color path like a malformed one. The array has no starting values and is read only after
    // this chain has passed.
    if (!m_Description.Text(entry, "type", where, type) ||
        !m_Description.Floats(entry.contains("color") ? entry["color"] : json(), where + ".color", 4, color) ||
        !m_Description.Number(entry, "intensity", where, intensity))
        return false;
    // Other types are turned down before the light is made, so an entry of type "point" puts
    // nothing on the object.
    if (type != "directional")
        return m_Description.Fail(where + ".type", "must be \"directional\", got \"" + type + "\"");
    auto* light = SceneObject<Light>(kMemRenderer);
    light->ResetToDefaults();
    gameObject.AddComponentInternal(*light);
    light->SetType(kLightDirectional);
    light->SetColor(ColorRGBAf(color[0], color[1], color[2], color[3]));
    light->SetIntensity(intensity);
    light->SetEnabled(true);
    return true;
}

// The mesh name chooses between three outcomes: "none" adds a renderer without a filter, "empty" a
// filter that is given no mesh, and other names a filter that shares a mesh from m_Meshes. The
// material is looked up first, so all three need a valid one.
bool SceneBuilder::RendererFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject)
{
    std::string kind, materialName;
    if (!m_Description.Text(entry, "mesh", where, kind) || !m_Description.Text(entry, "material", where, materialName))
        return false;
    auto material = m_Materials.find(materialName);
    if (material == m_Materials.end())
        return m_Description.Fail(where + ".material", "must name a material of the description, got '" + materialName + "'");
    if (kind == "none")
    {
        // A sprite makes its own mesh and destroys the one its filter held at start: it gets the
        // renderer and the material only, so that no shared mesh is lost with it.
        AddRendererWithMaterial(*SceneObject<MeshRenderer>(kMemRenderer), gameObject, *material->second);
        return true;
    }
    if (kind == "empty")
    {
        // A sprite text fills the filter it finds with a mesh of its own.
        gameObject.AddComponentInternal(*SceneObject<MeshFilter>(kMemRenderer));
        AddRendererWithMaterial(*SceneObject<MeshRenderer>(kMemRenderer), gameObject, *material->second);
        return true;
    }
    // This is a reference into the map, so the assignment below also stores the mesh there. A name
    // met for the first time is inserted as null and then filled; with two "cube" entries the
    // second finds the mesh of the first. A mesh already filed under a name is taken before the
    // sample shapes are tried.
    Mesh*& mesh = m_Meshes[kind];
    if (mesh == nullptr)
    {
        mesh = Asset<Mesh>(kMemGeometry);
        mesh->SetName(kind.c_str());
        // The result tells whether the name is a known sample shape, so a misspelt mesh name comes
        // to light here and not at the lookup.
        if (!FillSampleMesh(*mesh, kind))
            return m_Description.Fail(where + ".mesh", "must be \"cube\", \"sphere\", \"quad\", \"capsule\", \"none\", \"empty\" or a mesh of \"meshes\", got \"" + kind + "\"");
    }
    auto* filter = SceneObject<MeshFilter>(kMemRenderer);
    gameObject.AddComponentInternal(*filter);
    filter->SetSharedMesh(PPtr<Mesh>(mesh));
    AddRendererWithMaterial(*SceneObject<MeshRenderer>(kMemRenderer), gameObject, *material->second);
    return true;
}

bool SceneBuilder::LineRendererFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject)
{
    if (!entry.is_object())
        return m_Description.Fail(where, "must be an object");
    std::string materialName;
    float startWidth = 0, endWidth = 0, startColor[4], endColor[4];
    // Both widths and both colours are required. Absent colours go on as a null json, as in
    // LightFrom, so the arrays without starting values are read only after Floats has filled them.
    if (!m_Description.Text(entry, "material", where, materialName) ||
        !m_Description.Number(entry, "startWidth", where, startWidth) ||
        !m_Description.Number(entry, "endWidth", where, endWidth) ||
        !m_Description.Floats(entry.contains("startColor") ? entry["startColor"] : json(), where + ".startColor", 4,
                              startColor) ||
        !m_Description.Floats(entry.contains("endColor") ? entry["endColor"] : json(), where + ".endColor", 4,
                              endColor))
        return false;
    auto material = m_Materials.find(materialName);
    if (material == m_Materials.end())
        return m_Description.Fail(where + ".material", "must name a material of the description, got '" + materialName + "'");
    // An absent list becomes a null json, which is no array, so it fails with the same message as
    // a wrong type. An empty list passes and gives a line of zero points.
    const json positions = entry.contains("positions") ? entry["positions"] : json();
    if (!positions.is_array())
        return m_Description.Fail(where + ".positions", "must be a list of [x, y, z] points");
    std::vector<Vector3f> points;
    for (size_t i = 0; i < positions.size(); ++i)
    {
        // Each point is checked on its own, and its index goes into the path: a bad second point
        // is reported at positions[1].
        float p[3];
        if (!m_Description.Floats(positions[i], where + ".positions[" + std::to_string(i) + "]", 3, p))
            return false;
        points.push_back(Vector3f(p[0], p[1], p[2]));
    }
    // Positions count as world space unless the entry says otherwise. The flag is read before the
    // line is made, so a bad one attaches nothing.
    bool worldSpace = true;
    if (!OptionalFlag(entry, "useWorldSpace", where, worldSpace))
        return false;
    auto* line = SceneObject<LineRenderer>(kMemRenderer);
    line->ResetToDefaults();
    gameObject.AddComponentInternal(*line);
    // Comes after the line is on its object and before its material, positions and widths, so that
    // those are applied to a line already reset.
    line->ResetWithContext();
    line->SetMaterialCount(1);
    line->SetMaterialEntry(PPtr<Corva::Material>(material->second), 0);
    line->SetPositions(points.data(), points.size());
    line->SetUseWorldSpace(worldSpace);
    // This is a reference into the component, so the assignments below change the line itself; a
    // copy taken here would lose them.
    LineParameters& parameters = line->GetParameters();
    parameters.startWidth = startWidth;
    parameters.endWidth = endWidth;
    parameters.startColor = ColorRGBAfToRGBA32(ColorRGBAf(startColor[0], startColor[1], startColor[2], startColor[3]));
    parameters.endColor = ColorRGBAfToRGBA32(ColorRGBAf(endColor[0], endColor[1], endColor[2], endColor[3]));
    line->SetEnabled(true);
    return true;
}

} // namespace SceneBuilding
