#pragma once
// UI objects built from code for the canvas tests: the classes registered once before the engine
// starts (with their handlers registered again once the harness numbers the messages), game
// objects with rect transforms, UI renderers of axis-aligned quads, canvases and materials.

#include <string>
#include <vector>

#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/IMGUI/Canvas/Canvas.h"
#include "Runtime/IMGUI/Canvas/RectTransform.h"
#include "Runtime/IMGUI/Canvas/UIRenderer.h"

class Shader;
namespace Corva
{
class Material;
}

namespace CanvasTesting
{
void EnsureCanvasWorld();

class CanvasScene
{
public:
    CanvasScene();
    ~CanvasScene();
    CanvasScene(const CanvasScene&) = delete;
    CanvasScene& operator=(const CanvasScene&) = delete;

    // A game object with a Transform and a RectTransform under parent (or at the root).
    Corva::GameObject& MakeUI(const char* name, Corva::GameObject* parent = nullptr);
    UI::Canvas& AddCanvas(Corva::GameObject& gameObject, int renderMode = UI::Canvas::kScreenSpaceCamera);
    // A renderer of one quad from (x0, y0) to (x1, y1) in its local space, its vertices coloured.
    UI::UIRenderer& AddQuad(Corva::GameObject& gameObject, float x0, float y0, float x1, float y1,
                            Corva::Material* material, ColorRGBA32 vertexColor = ColorRGBA32(255, 255, 255, 255));
    Shader& MakeShader(const std::string& text);
    Corva::Material& MakeMaterial(Shader& shader);

private:
    std::vector<Corva::GameObject*> m_Roots;
    std::vector<Object*> m_Assets;
};

// A shader with the stencil properties the mask copies set, and one without "_Stencil".
extern const char* const kStencilShader;
extern const char* const kPlainShader;
// Four vertices of the quad (x0, y0)-(x1, y1), counter-clockwise from the lower left.
std::vector<UIVertex> Quad(float x0, float y0, float x1, float y1, ColorRGBA32 color);
} // namespace CanvasTesting
