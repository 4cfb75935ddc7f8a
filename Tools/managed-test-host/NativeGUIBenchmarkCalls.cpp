// The native halves of the GUI repaint and layout benchmarks: the frame's GUI repaint as the frame
// loop sends it (the scripts' layout and repaint passes through the GUI manager), the layout events
// alone, and the same quads and text meshes drawn by a plain C++ loop, each finished with glFinish,
// timed in the same run.
#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include <mono/metadata/object.h>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Camera/CameraDeviceSetup.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/IMGUI/GUIClipDevice.h"
#include "Runtime/IMGUI/GUIClipStack.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIStyleDrawing.h"
#include "Runtime/IMGUI/GUITextureDrawing.h"
#include "Runtime/IMGUI/InputEvent.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingObjectWithHandle.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/GUITextMeshCache.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"

namespace
{
using Clock = std::chrono::steady_clock;

double Best(int rounds, const std::function<void()>& body)
{
    double best = 1e30;
    for (int round = 0; round < rounds; ++round)
    {
        const Clock::time_point start = Clock::now();
        body();
        glFinish();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

// Seconds of the fastest of the rounds of one GUI repaint, the scripts' passes included.
double TimeGUIRepaints(int rounds)
{
    GUIManager* manager = GetGUIManagerPtr();
    if (!manager)
        return -1.0;
    return Best(rounds, [manager] { manager->SendFrameEvent(); });
}

int PropertyID(const char* name)
{
    ShaderPropertyName property;
    property.Init(name);
    return property.index;
}

// Seconds of the fastest of the rounds of the style's background quad and the label's text mesh
// for each rectangle (x, y, width, height in the array) and label, with the calls the style's
// drawing ends in and nothing around them.
double TimeGUIQuads(MonoObject* styleObject, MonoArray* rects, MonoArray* labels, int rounds)
{
    const GUIStyle* style = static_cast<const GUIStyle*>(GetHandleObjectRecord(styleObject));
    if (!style || !rects || !labels)
        return -1.0;
    const int count = ScriptingArrayLength(labels);
    if (ScriptingArrayLength(rects) != 4 * count)
        return -1.0;
    const float* values = ScriptingArrayElements<float>(rects);
    std::vector<Rectf> areas;
    std::vector<GUIContent> contents((size_t)count);
    for (int i = 0; i < count; ++i)
    {
        areas.emplace_back(values[4 * i], values[4 * i + 1], values[4 * i + 2], values[4 * i + 3]);
        contents[(size_t)i].text.BorrowString(ScriptingArrayElements<MonoString*>(labels)[i]);
    }
    Texture* background = ResolveGUITexture(style->m_States[0].background.instanceID);
    Corva::Material* clip = GetGUIClipMaterial();
    Corva::Material* clipText = GetGUIClipTextMaterial();
    if (!background || !clip || !clipText)
        return -1.0;
    static const int colorID = PropertyID("_Color");
    static const int mainTexID = PropertyID("_MainTex");
    const RectOffset& b = style->m_Border;
    const ColorRGBA32 white(255, 255, 255, 255);
    GfxDevice& device = GetGfxDevice();
    const double seconds = Best(rounds, [&] {
        // The repaint's projection and the whole target as the clip.
        InputEvent repaint;
        repaint.type = 7;
        GUIClipStack stack;
        stack.BeginOnGUI(repaint);
        SetGUIClipRect(stack.GetVisibleRect());
        for (int i = 0; i < count; ++i)
        {
            const Rectf& area = areas[(size_t)i];
            DrawGUITexture(area, background, Rectf(0, 0, 1, 1), b.left, b.right, b.top, b.bottom, white, clip);
            GUITextMeshCache::Entry* mesh = GetGUIStyleTextMesh(*style, area, contents[(size_t)i], ColorRGBAf(1, 1, 1, 1), 0.0f);
            if (!mesh)
                continue;
            clipText->SetColor(colorID, ColorRGBAf(1, 1, 1, 1));
            if (Font* font = GUITextMeshCache::GetFont(*mesh))
                clipText->SetTexture(mainTexID, font->GetTexture());
            const SavedDeviceMatrices saved = SaveDeviceMatrices(device);
            const Rectf content = GUIStyleContentRect(*style, area);
            const Vector2f offset = GUITextMeshCache::GetTextOffset(*mesh, content);
            Matrix4x4f view;
            view.SetTranslate(Vector3f(offset.x, offset.y, 0.0f));
            device.SetViewMatrix(view.m_Data);
            Shader* shader = clipText->GetShader();
            const int subShader = shader ? shader->GetActiveSubShaderIndex() : 0;
            for (int pass = 0; pass < clipText->GetPassCount(); ++pass)
                if (const ShaderChannelBindings* channels = clipText->SetPass(pass, subShader))
                    GUITextMeshCache::DrawImmediate(*mesh, *channels);
            RestoreDeviceMatrices(device, saved);
        }
        stack.EndOnGUI(repaint);
    });
    for (GUIContent& content : contents)
        content.text.BorrowString(nullptr);
    return seconds;
}

// Seconds of the fastest of the rounds of the scripts' layout events with their layout passes alone:
// an event already used reaches no script after the layout the manager runs first.
double TimeGUILayoutEvents(int rounds)
{
    GUIManager* manager = GetGUIManagerPtr();
    if (!manager)
        return -1.0;
    return Best(rounds, [manager] {
        InputEvent used;
        used.type = 12;
        manager->DispatchEvent(used, GUIManager::kDispatchInput);
    });
}

// Whether the behaviour of the instance ID gets a layout event before its other events.
void SetUsesGUILayout(int instanceID, bool uses)
{
    if (MonoBehaviour* behaviour = dynamic_cast<MonoBehaviour*>(FindInstanceID(instanceID)))
        behaviour->SetUsesGUILayout(uses);
}

const InternalCallEntry kNativeGUIBenchmarkCalls[] = {
    {"CorvaTests.Native::TimeGUILayoutEvents", (const void*)&TimeGUILayoutEvents},
    {"CorvaTests.Native::SetUsesGUILayout", (const void*)&SetUsesGUILayout},
    {"CorvaTests.Native::TimeGUIRepaints", (const void*)&TimeGUIRepaints},
    {"CorvaTests.Native::TimeGUIQuads", (const void*)&TimeGUIQuads},
};
} // namespace

void AddNativeGUIBenchmarkCalls()
{
    AddInternalCallTable(MakeInternalCallTable(kNativeGUIBenchmarkCalls));
}
