// The rendering tests' native calls: materials over shaders made from text, what a material keeps
// for a texture property, a renderer's slot count, a skinned renderer's local bounds written and
// read on the native side, and a mesh made unreadable as an imported one is; for the frames the
// tests read back, a light's type and the scene's ambient colour, which scripts cannot set through
// the engine's calls, and the default shader the player's resource file would bring; and what
// scripts asked of the gizmo calls while a capture ran.
#include <cstring>
#include <string>
#include <vector>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/ScriptBindings/GizmosBindings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"
#include "Runtime/ScriptBindings/ShaderPropertyIDFromScriptingString.h"
#include "Runtime/Serialize/BuiltinResources/BuiltinResourceManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tools/managed-test-host/NativeTestCalls.h"

using Corva::Material;

extern "C" const unsigned char corva_internal_error_shader[];
extern "C" const size_t corva_internal_error_shader_size;

namespace
{
// A new shader parsed from the text and a new material on it, named after the shader.
MonoObject* MakeMaterial(MonoString* shaderText)
{
    auto* shader = static_cast<Shader*>(Object::Produce(Shader::ClassID, 0, kMemShader, kCreateAndRegister));
    shader->SetScriptText(ScriptingStringToStd(shaderText), true);
    return ObjectToScriptingObject(Material::CreateMaterial(*shader, 0));
}

// The scale and offset the material keeps for the texture property; false when it keeps none.
unsigned char MaterialTextureScaleOffset(MonoObject* material, MonoString* name, Vector2f* scale, Vector2f* offset)
{
    Material& native = *ScriptingObjectToObjectOrRaise<Material>(material);
    const auto& envs = native.GetSavedProperties().m_TexEnvs;
    const auto found = envs.find(ShaderPropertyIDFromScriptingString(name));
    if (found == envs.end())
        return 0;
    *scale = found->second.m_Scale;
    *offset = found->second.m_Offset;
    return 1;
}

int RendererMaterialCount(MonoObject* renderer)
{
    return ScriptingObjectToObjectOrRaise<Renderer>(renderer)->GetMaterialCount();
}

void SetRendererMaterialCount(MonoObject* renderer, int count)
{
    ScriptingObjectToObjectOrRaise<Renderer>(renderer)->SetMaterialCount(count);
}

// A slot past slot 0, which no script member sets; and the ID a slot holds, unresolved.
void SetRendererMaterial(MonoObject* renderer, int index, MonoObject* material)
{
    ScriptingObjectToObjectOrRaise<Renderer>(renderer)->SetMaterialEntry(
        PPtr<Corva::Material>(InstanceIDFromScriptingObject(material)), index);
}

int RendererMaterialID(MonoObject* renderer, int index)
{
    Renderer& native = *ScriptingObjectToObjectOrRaise<Renderer>(renderer);
    return index >= 0 && index < native.GetMaterialCount() ? native.GetMaterial(index).GetInstanceID() : 0;
}

void WriteSkinnedLocalBounds(MonoObject* renderer, const AABB* bounds)
{
    ScriptingObjectToObjectOrRaise<SkinnedMeshRenderer>(renderer)->SetLocalAABB(*bounds);
}

void ReadSkinnedLocalBounds(MonoObject* renderer, AABB* bounds)
{
    *bounds = ScriptingObjectToObjectOrRaise<SkinnedMeshRenderer>(renderer)->GetLocalAABB();
}

void SetMeshReadable(MonoObject* mesh, int readable)
{
    ScriptingObjectToObjectOrRaise<Mesh>(mesh)->SetIsReadable(ScriptingBoolToBool(readable));
}

void SetLightType(MonoObject* light, int type)
{
    ScriptingObjectToObjectOrRaise<Light>(light)->SetType(type);
}

void SetAmbientLight(const ColorRGBAf* color)
{
    if (RenderSettings* settings = GetRenderSettings())
        settings->SetAmbientLight(*color);
}

// The default shader is the resource table's error shader, which the player loads from its resource
// file; no bundle of this project carries that file, so the table's entry is given its object here,
// under the entry's instance ID as a load would, parsed from the error shader's text the engine
// carries. Null when the table has no such entry.
MonoObject* ProvideDefaultShader()
{
    for (const BuiltinResource& entry : GetBuiltinResourceManager().GetEntries())
    {
        if (entry.classID != Shader::ClassID || std::strcmp(entry.name, Shader::kErrorShaderFileName) != 0)
            continue;
        Object* existing = FindInstanceID(entry.instanceID);
        if (existing == nullptr)
        {
            auto* shader = static_cast<Shader*>(
                Object::Produce(Shader::ClassID, entry.instanceID, kMemShader, kCreateAndRegister));
            shader->SetScriptText(std::string(reinterpret_cast<const char*>(corva_internal_error_shader),
                                              corva_internal_error_shader_size),
                                  true);
            existing = shader;
        }
        return ObjectToScriptingObject(existing);
    }
    return nullptr;
}

// The draw calls and triangles the device counted for the last presented frame, as the host kept
// them when the frame was presented (the player loop resets the counts before the next frame's
// scripts run); 0 without a presented frame.
const int* g_FrameDrawCalls = nullptr;
const int* g_FrameTriangles = nullptr;

void DeviceDrawCounts(int* calls, int* triangles)
{
    *calls = g_FrameDrawCalls ? *g_FrameDrawCalls : 0;
    *triangles = g_FrameTriangles ? *g_FrameTriangles : 0;
}

std::vector<GizmoCall> g_GizmoCalls;

void KeepGizmoCall(const GizmoCall& call)
{
    g_GizmoCalls.push_back(call);
}

void BeginGizmoCapture()
{
    g_GizmoCalls.clear();
    SetGizmoCallObserver(&KeepGizmoCall);
}

// Seven floats a call, in order: the kind (0 colour, 1 line, 2 wire cube), then the colour's r, g,
// b, a and two zeros, or the two vectors; the capture ends.
MonoArray* TakeGizmoCalls()
{
    SetGizmoCallObserver(nullptr);
    MonoArray* values = ScriptingArrayNew(mono_get_single_class(), int(g_GizmoCalls.size() * 7));
    float* out = ScriptingArrayElements<float>(values);
    for (const GizmoCall& call : g_GizmoCalls)
    {
        *out++ = float(call.kind);
        if (call.kind == GizmoCall::kSetColor)
        {
            const float c[6] = {call.color.r, call.color.g, call.color.b, call.color.a, 0.0f, 0.0f};
            for (float v : c)
                *out++ = v;
            continue;
        }
        const float v6[6] = {call.a.x, call.a.y, call.a.z, call.b.x, call.b.y, call.b.z};
        for (float v : v6)
            *out++ = v;
    }
    g_GizmoCalls.clear();
    return values;
}

const InternalCallEntry kNativeRenderingCalls[] = {
    {"CorvaTests.Native::BeginGizmoCapture", (const void*)&BeginGizmoCapture},
    {"CorvaTests.Native::TakeGizmoCalls", (const void*)&TakeGizmoCalls},
    {"CorvaTests.Native::MakeMaterial", (const void*)&MakeMaterial},
    {"CorvaTests.Native::MaterialTextureScaleOffset", (const void*)&MaterialTextureScaleOffset},
    {"CorvaTests.Native::RendererMaterialCount", (const void*)&RendererMaterialCount},
    {"CorvaTests.Native::SetRendererMaterialCount", (const void*)&SetRendererMaterialCount},
    {"CorvaTests.Native::SetRendererMaterial", (const void*)&SetRendererMaterial},
    {"CorvaTests.Native::RendererMaterialID", (const void*)&RendererMaterialID},
    {"CorvaTests.Native::WriteSkinnedLocalBounds", (const void*)&WriteSkinnedLocalBounds},
    {"CorvaTests.Native::ReadSkinnedLocalBounds", (const void*)&ReadSkinnedLocalBounds},
    {"CorvaTests.Native::SetMeshReadable", (const void*)&SetMeshReadable},
    {"CorvaTests.Native::SetLightType", (const void*)&SetLightType},
    {"CorvaTests.Native::SetAmbientLight", (const void*)&SetAmbientLight},
    {"CorvaTests.Native::ProvideDefaultShader", (const void*)&ProvideDefaultShader},
    {"CorvaTests.Native::DeviceDrawCounts", (const void*)&DeviceDrawCounts},
};
} // namespace

void SetNativeTestLastFrameDrawCounts(const int* calls, const int* triangles)
{
    g_FrameDrawCalls = calls;
    g_FrameTriangles = triangles;
}

void AddNativeRenderingCalls()
{
    AddInternalCallTable(MakeInternalCallTable(kNativeRenderingCalls));
}
