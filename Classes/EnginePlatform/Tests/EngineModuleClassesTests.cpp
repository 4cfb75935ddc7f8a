// The engine's own start (runtime, then engine) makes the texture and mesh classes with their
// real factories, so objects of their IDs read from files are textures and meshes.

#include <gtest/gtest.h>

#include "Classes/EnginePlatform/EngineEntryPoints.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/LegacyAnimationManager.h"
#include "Runtime/Animation/Motion.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Effects/FlareLayer.h"
#include "Runtime/Camera/Effects/HaloManager.h"
#include "Runtime/Camera/LOD/LODGroup.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Camera/LOD/LODGroupManager.h"
#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Renderers/MeshFilter.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Modules/AnimationBindingRegistry.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/IMGUI/GUIElementSet.h"
#include "Runtime/IMGUI/GUILayer.h"
#include "Runtime/IMGUI/GUIText.h"
#include "Runtime/IMGUI/GUITexture.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Player/Loop/PlayerLoopHooks.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Player/Engine/EngineInitialization.h"
#include "Runtime/Shaders/GraphicsSettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/FreeTypeLibrary.h"
#include "Runtime/Text/GUITextMeshCache.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Network/MasterServerInterface.h"

namespace
{
template <class T>
bool ProducesItsOwnClass()
{
    Object* object = Object::Produce(T::ClassID, 0, kMemBaseObject, kCreateAndRegister);
    const bool own = dynamic_cast<T*>(object) != nullptr;
    if (object)
        DestroySingleObject(object);
    return own;
}
} // namespace

TEST(EngineModuleClasses, TheEnginesStartMakesTexturesAndMeshesWithTheirOwnFactories)
{
    const char* argv[] = {"player"};
    ASSERT_EQ(EngineInitRuntime(1, argv), 1);
    ASSERT_TRUE(InitializeEngine());

    // The animation binding registry came first (the runtime's start), so the classes that start
    // with the engine found it and registered their custom bindings.
    const AnimationBindingRegistry* animationBindings = GetAnimationBindingRegistry();
    ASSERT_NE(animationBindings, nullptr);
    EXPECT_NE(animationBindings->GetBinding(20), nullptr) << "blend-shape weights";
    EXPECT_NE(animationBindings->GetBinding(21), nullptr) << "renderer material slots";
    EXPECT_NE(animationBindings->GetBinding(22), nullptr) << "renderer material properties";
    EXPECT_TRUE(ProducesItsOwnClass<Texture2D>()) << "class 28";
    EXPECT_TRUE(ProducesItsOwnClass<Cubemap>()) << "class 89";
    EXPECT_TRUE(ProducesItsOwnClass<Texture3D>()) << "class 117";
    EXPECT_TRUE(ProducesItsOwnClass<RenderTexture>()) << "class 84";
    EXPECT_TRUE(Object::IsDerivedFrom(RenderTexture::ClassID, Texture::ClassID));
    EXPECT_TRUE(ProducesItsOwnClass<Mesh>()) << "class 43";
    EXPECT_TRUE(ProducesItsOwnClass<LODGroup>()) << "class 205";
    EXPECT_TRUE(ProducesItsOwnClass<Camera>()) << "class 20";
    EXPECT_TRUE(ProducesItsOwnClass<Light>()) << "class 108";
    EXPECT_TRUE(ProducesItsOwnClass<RenderSettings>()) << "class 104";
    EXPECT_TRUE(ProducesItsOwnClass<MeshFilter>()) << "class 33";
    EXPECT_TRUE(ProducesItsOwnClass<MeshRenderer>()) << "class 23";
    EXPECT_TRUE(ProducesItsOwnClass<SkinnedMeshRenderer>()) << "class 137";
    EXPECT_TRUE(ProducesItsOwnClass<Corva::Material>()) << "class 21";
    // The shader asset classes, whose objects main data holds.
    EXPECT_TRUE(ProducesItsOwnClass<GraphicsSettings>()) << "class 30";
    EXPECT_TRUE(ProducesItsOwnClass<Shader>()) << "class 48";
    EXPECT_TRUE(ProducesItsOwnClass<ScriptMapper>()) << "class 94";
    EXPECT_TRUE(ProducesItsOwnClass<HaloManager>()) << "class 127";
    EXPECT_TRUE(Object::IsDerivedFrom(HaloManager::ClassID, LevelGameManager::ClassID));
    EXPECT_TRUE(ProducesItsOwnClass<FlareLayer>()) << "class 124";
    EXPECT_TRUE(Object::IsDerivedFrom(FlareLayer::ClassID, Behaviour::ClassID));
    // Fonts, with FreeType started as the font class's initialisation.
    EXPECT_TRUE(ProducesItsOwnClass<Font>()) << "class 128";
    EXPECT_NE(GetFreeTypeLibrary(), nullptr);
    // The screen-space GUI: the layer, the texture and text elements on their abstract base, and
    // the element set the layer class's start made.
    EXPECT_TRUE(ProducesItsOwnClass<GUILayer>()) << "class 92";
    EXPECT_TRUE(ProducesItsOwnClass<GUITexture>()) << "class 131";
    EXPECT_TRUE(ProducesItsOwnClass<GUIText>()) << "class 132";
    EXPECT_EQ(Object::Produce(GUIElement::ClassID, 0, kMemBaseObject, kCreateAndRegister), nullptr) << "class 133 is abstract";
    EXPECT_TRUE(Object::IsDerivedFrom(GUIText::ClassID, GUIElement::ClassID));
    EXPECT_TRUE(Object::IsDerivedFrom(GUIElement::ClassID, Behaviour::ClassID));
    EXPECT_NE(GUIElementSet::Get(), nullptr);
    // The GUI's text-mesh cache: trimmed by the loop, cleared at level loads and cleanup.
    EXPECT_EQ(GetPlayerLoopServices().textMeshCacheTrim, &GUITextMeshCache::Cleanup);
    EXPECT_EQ(GetPlayerLoopServices().textMeshCacheClear, &GUITextMeshCache::Clear);
    // Legacy animation: the component with its manager and the loop's hook, clips, avatars and
    // motions with their own factories, and the state network provider.
    EXPECT_TRUE(ProducesItsOwnClass<Animation>()) << "class 111";
    EXPECT_TRUE(Object::IsDerivedFrom(Animation::ClassID, Behaviour::ClassID));
    EXPECT_TRUE(ProducesItsOwnClass<AnimationClip>()) << "class 74";
    EXPECT_TRUE(ProducesItsOwnClass<Avatar>()) << "class 90";
    EXPECT_EQ(Object::Produce(Motion::ClassID, 0, kMemBaseObject, kCreateAndRegister), nullptr) << "class 207 is abstract";
    EXPECT_TRUE(Object::IsDerivedFrom(AnimationClip::ClassID, Motion::ClassID));
    EXPECT_NE(GetLegacyAnimationManager(), nullptr);
    EXPECT_EQ(GetPlayerLoopHooks().legacyAnimationUpdate, &LegacyAnimationManager::UpdateHook);
    EXPECT_NE(GetIAnimationStateNetworkProvider(), nullptr);
    // The master-server client is a manager of slot 14, made when main data does not hold one.
    EXPECT_TRUE(ProducesItsOwnClass<MasterServerInterface>()) << "class 155";
    EXPECT_EQ(GetGlobalManagerSlots().classIDs[kMasterServerInterfaceSlot], MasterServerInterface::ClassID);
    // The LOD group class's start made the manager with its reserved record.
    ASSERT_NE(GetLODGroupManager(), nullptr);
    EXPECT_EQ(GetLODGroupManager()->GetRecordCount(), 1);
    EXPECT_TRUE(Object::IsDerivedFrom(Cubemap::ClassID, Texture2D::ClassID));
    EXPECT_TRUE(Object::IsDerivedFrom(Texture3D::ClassID, Texture::ClassID));
    // The mesh class's own initialisation ran: loaded meshes draw distinct IDs from its pool.
    Mesh* meshes[2];
    for (Mesh*& mesh : meshes)
    {
        mesh = static_cast<Mesh*>(Object::Produce(Mesh::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        ASSERT_NE(mesh, nullptr);
        mesh->OnAfterLoad(4);
    }
    EXPECT_NE(meshes[0]->GetInternalMeshID(), meshes[1]->GetInternalMeshID());
    for (Mesh* mesh : meshes)
        DestroySingleObject(mesh);
    // The graphics settings' class start made the render manager; the size the shell renders at
    // becomes its window rectangle.
    ASSERT_NE(GetRenderManagerPtr(), nullptr);
    EngineSetRenderingSize(320, 200);
    EXPECT_EQ(GetRenderManager().GetWindowRect(), Rectf(0.0f, 0.0f, 320.0f, 200.0f));
}

TEST(EngineModuleClasses, TheEnginesStartMakesTheTemporaryTexturePoolThePlayerLoopCollects)
{
    const char* argv[] = {"player"};
    ASSERT_EQ(EngineInitRuntime(1, argv), 1);
    ASSERT_TRUE(InitializeEngine());
    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    ASSERT_NE(pool, nullptr);
    RenderTexture* texture = pool->GetTempBuffer(16, 16, 2, 0, 0, 1, 1);
    ASSERT_NE(texture, nullptr);
    const int id = texture->GetInstanceID();
    pool->ReleaseTempBuffer(texture);
    // The player loop's per-frame step with 15: the texture goes with the 16th.
    const PlayerLoopServices& services = GetPlayerLoopServices();
    ASSERT_NE(services.renderBufferGarbageCollect, nullptr);
    for (int frame = 0; frame < 15; ++frame)
        services.renderBufferGarbageCollect(15);
    EXPECT_NE((RenderTexture*)PPtr<RenderTexture>(id), nullptr);
    services.renderBufferGarbageCollect(15);
    EXPECT_EQ((RenderTexture*)PPtr<RenderTexture>(id), nullptr);
}

TEST(EngineModuleClasses, TheEnginesStartFillsEveryStepOfTheDevicesReloadAfterAContextLoss)
{
    const char* argv[] = {"player"};
    ASSERT_EQ(EngineInitRuntime(1, argv), 1);
    ASSERT_TRUE(InitializeEngine());
    const GraphicsReloadSteps& steps = GetGraphicsReloadSteps();
    EXPECT_NE(steps.reloadTextures, nullptr);
    EXPECT_EQ(steps.reloadShadersAndMaterials, &Shader::ReloadAllShaders);
    EXPECT_EQ(steps.releaseRenderTextures, &RenderTexture::ReleaseAll);
}
