#pragma once
// A small scene for the render-loop tests: shaders from texts in the script mapper, materials, quad
// mesh renderers at chosen positions, a camera, and visible nodes taken from the renderers as the
// cull takes them. Everything made is destroyed by Clear.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector3.h"

class Camera;
class GfxDevice;
class RenderTexture;
class MeshRenderer;
class Mesh;
class Object;
class ScriptMapper;
class Shader;
namespace Corva
{
class GameObject;
class Material;
} // namespace Corva

namespace RenderLoopTesting
{
// Registers every class the tests use, then starts the test engine (once per process).
void EnsureWorld();

class TestScene
{
public:
    TestScene();
    ~TestScene();
    TestScene(const TestScene&) = delete;
    TestScene& operator=(const TestScene&) = delete;

    // Parsed and entered in the script mapper under its own name.
    Shader& MakeShader(const std::string& text);
    Corva::Material& MakeMaterial(Shader& shader);
    // A game object at the position with a mesh of one quad per material slot (quad k from (x0, y0)
    // to (x1, y1) in its own plane z = 0, all quads the same), the slots holding the materials
    // (null stays an empty slot).
    MeshRenderer& MakeRenderer(const char* name, const Vector3f& position,
                               const std::vector<Corva::Material*>& materials, float x0 = -0.5f, float y0 = -0.5f,
                               float x1 = 0.5f, float y1 = 0.5f,
                               const ColorRGBA32& color = ColorRGBA32(255, 255, 255, 255));
    // An active camera at the position looking down +z (its default orientation).
    Camera& MakeCamera(const char* name, const Vector3f& position);
    // The renderer's transform snapshot as the cull records it.
    static VisibleNode NodeOf(MeshRenderer& renderer);
    // Nodes of the renderers in order.
    static void FillNodes(CullResults& results, const std::vector<MeshRenderer*>& renderers);

    void Clear();

    ScriptMapper* mapper = nullptr;

private:
    std::vector<Object*> m_Objects;
    // By instance ID: a test's script may have destroyed some.
    std::vector<int> m_GameObjects;
};

// A size x size target of colour format 0 with depth format 2 and point filtering, made and
// registered; the caller destroys it.
RenderTexture* MakeTarget(int size);
// The same width x height.
RenderTexture* MakeTarget(int width, int height);
// The texture's pixels into out, RGBA bottom row first, read once it is made active (an empty
// clear applies the pending target first); false when the device could not read them.
bool ReadPixels(GfxDevice& device, RenderTexture* texture, std::vector<uint8_t>& out);
// The RGBA bytes of pixel (x, y) of an image `width` pixels wide.
std::vector<int> PixelAt(const std::vector<uint8_t>& pixels, int width, int x, int y);
} // namespace RenderLoopTesting
