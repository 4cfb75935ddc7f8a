/*
 * Keeps one list of canvases in descending sort-key order and walks it for each frame step. Insert
 * and Sort maintain that order, so a draw pass only has to pick canvases by their root's render
 * mode. Each draw pass sets the global depth-test float before its first canvas. GetCanvasManager
 * creates the manager when there is none, while GetCanvasManagerPtr may return null.
 */
#include "Runtime/IMGUI/Canvas/CanvasManager.h"

#include <algorithm>

#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/IMGUI/Canvas/Canvas.h"
#include "Runtime/Shaders/Lumacrest/PropertySheet.h"
#include "Runtime/Shaders/Lumacrest/ShaderSystem.h"

namespace UI
{
namespace
{
CanvasManager* g_Manager = nullptr;
constexpr float kZTestAlways = 8.0f;
constexpr float kZTestLessEqual = 4.0f;
} // namespace

CanvasManager* GetCanvasManagerPtr()
{
    return g_Manager;
}

CanvasManager& GetCanvasManager()
{
    if (g_Manager == nullptr)
        CreateCanvasManager();
    return *g_Manager;
}

void CreateCanvasManager()
{
    if (g_Manager == nullptr)
        g_Manager = NewObjectWithLabel<CanvasManager>(kMemRenderer);
}

void DestroyCanvasManager()
{
    if (g_Manager != nullptr)
        DeleteObjectWithLabel(g_Manager, kMemRenderer);
    // Cleared so that a later GetCanvasManager makes a new manager instead of returning the
    // deleted one.
    g_Manager = nullptr;
}

void SetGUIZTestMode(float mode)
{
    static const int id = [] {
        ShaderPropertyName name;
        name.Init("corva_GUIZTestMode");
        return name.index;
    }();
    if (Lumacrest::PropertySheet* globals = Lumacrest::GetGlobalProperties())
        globals->SetFloat(id, mode);
}

void CanvasManager::Insert(Canvas& canvas)
{
    if (std::find(m_Canvases.begin(), m_Canvases.end(), &canvas) != m_Canvases.end())
        return;
    // Equal keys don't stop the search, so a newcomer lands behind its equals: adding 3 to 5, 3, 1
    // puts it third, before the 1.
    auto at = std::find_if(m_Canvases.begin(), m_Canvases.end(),
                           [&](Canvas* listed) { return listed->GetSortKey() < canvas.GetSortKey(); });
    m_Canvases.insert(at, &canvas);
}

void CanvasManager::Remove(Canvas& canvas)
{
    m_Canvases.erase(std::remove(m_Canvases.begin(), m_Canvases.end(), &canvas), m_Canvases.end());
}

void CanvasManager::Sort()
{
    // Insert never moves a canvas already listed, so a changed key needs this; equal keys keep
    // their relative order.
    std::stable_sort(m_Canvases.begin(), m_Canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->GetSortKey() > b->GetSortKey(); });
}

void CanvasManager::RenderOverlayCanvases()
{
    SetGUIZTestMode(kZTestAlways);
    // Walks a copy, so a canvas added or removed during a draw can't invalidate the loop's
    // iterators.
    const std::vector<Canvas*> canvases = m_Canvases;
    for (Canvas* canvas : canvases)
        if (canvas->GetRootCanvas().GetRenderMode() == Canvas::kScreenSpaceOverlay)
            canvas->RenderOverlay();
}

void CanvasManager::RenderCameraCanvases()
{
    SetGUIZTestMode(kZTestLessEqual);
    const std::vector<Canvas*> canvases = m_Canvases;
    for (Canvas* canvas : canvases)
        if (canvas->GetRootCanvas().GetRenderMode() == Canvas::kScreenSpaceCamera)
            canvas->QueueCameraDraws(nullptr);
}

void CanvasManager::UpdateRootRects()
{
    const std::vector<Canvas*> canvases = m_Canvases;
    for (Canvas* canvas : canvases)
        canvas->UpdateRootRect();
}
} // namespace UI
