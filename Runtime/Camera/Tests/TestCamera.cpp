/*
 * Turns the render manager's calls on a fake camera into lines of text in one static log, so a
 * test can check their order across several cameras. Class registration has to run before a camera
 * is produced, since production goes by class ID. The log is never cleared here, so a test that
 * compares it whole has to empty it first.
 */
#include "Runtime/Camera/Tests/TestCamera.h"

#include "Runtime/Camera/Tests/TestSceneRenderer.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Memory/MemoryLabels.h"

namespace RenderManagerTesting
{
CORVA_IMPLEMENT_OBJECT_CLASS(TestCamera, false)

std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

void TestCamera::CullDefault(CullResults&)
{
    Log().push_back(m_Name + ":cull");
    // Runs after the entry is logged, so lines a hook adds come behind this one; calling an unset
    // hook would throw.
    if (m_OnCull)
        m_OnCull(*this);
}

void TestCamera::Render(CullResults&, int renderFlags)
{
    Log().push_back(m_Name + ":render:" + std::to_string(renderFlags));
    if (m_OnRender)
        m_OnRender(*this);
}

void TestCamera::RenderMultiEye(int renderFlags)
{
    Log().push_back(m_Name + ":multieye:" + std::to_string(renderFlags));
}

void TestCamera::OnWindowResized()
{
    Log().push_back(m_Name + ":resized");
}

void TestCamera::GetWorldToCameraMatrix(Matrix4x4f& outMatrix) const
{
    outMatrix.SetIdentity();
    // Zero in a plain identity matrix, so distinct marks tell the matrices of two cameras apart.
    outMatrix.Get(0, 3) = m_MatrixMark;
}

void TestCamera::GetScreenViewportRect(Rectf& outRect) const
{
    outRect = Rectf(0.5f, 0.0f, m_ViewportWidth, 50.0f);
}

void EnsureTestCameraClass()
{
    static bool done = false;
    if (!done)
    {
        done = true;
        Object::RegisterClassCallbacks(TestCamera::ClassID, &TestCamera::RegisterClass, nullptr, nullptr, nullptr);
    }
    SceneRendererTesting::RegisterSceneRendererClasses();
    GameObjectTesting::EnsureEngineInitialized();
}

TestCamera& MakeCamera(const char* name, float depth, bool offscreen)
{
    auto* camera = static_cast<TestCamera*>(Object::Produce(TestCamera::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    camera->m_Name = name;
    camera->m_Depth = depth;
    camera->m_Offscreen = offscreen;
    return *camera;
}
} // namespace RenderManagerTesting
