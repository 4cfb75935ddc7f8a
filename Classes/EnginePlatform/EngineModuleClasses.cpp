#include "Classes/EnginePlatform/EngineModuleClasses.h"

#include "Runtime/Animation/AnimationModuleRegistration.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Effects/FlareLayer.h"
#include "Runtime/Camera/Effects/HaloManager.h"
#include "Runtime/Camera/LOD/LODGroup.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Renderers/MeshFilter.h"
#include "Runtime/Camera/Renderers/LineRenderer.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Physics/PhysicsModuleRegistration.h"
#include "Runtime/Physics2D/Physics2DModuleRegistration.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/IMGUI/Canvas/CanvasModule.h"
#include "Runtime/IMGUI/GUIElementClasses.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/Player/Loop/PlayerLoopHooks.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Particles/ParticleSystemPasses.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/GUITextMeshCache.h"

void RegisterEngineModuleClasses()
{
    // Without these the table's stand-ins would take the IDs: files would load textures and
    // meshes as empty placeholder objects.
    RegisterTextureClasses();
    RegisterRenderTextureClass();
    Mesh::RegisterClassCallbacks();
    // The render manager is made by the graphics settings' class start and renders the frame.
    InstallRenderManager();
    // The particle passes run every frame (the render manager synchronises their jobs); no particle
    // class is registered, so their list stays empty.
    InstallParticleSystemPasses();
    // LOD groups read from files get their own class and the manager of their records.
    RegisterLODGroupClass();
    // Cameras read from scene files are cameras, registered with the render manager when enabled.
    RegisterCameraClass();
    // Lights and the scene's render settings (ambient, fog, the default spot cookie).
    RegisterLightClass();
    RegisterRenderSettingsClass();
    // The components that show a mesh.
    MeshFilter::RegisterMeshFilterClass();
    MeshRenderer::RegisterMeshRendererClass();
    SkinnedMeshRenderer::RegisterSkinnedMeshRendererClass();
    LineRenderer::RegisterLineRendererClass();
    // Materials read from files, and the copy material a smaller target reaches the screen through.
    RegisterMaterialClass();
    // The level's halo manager and the flare layer of cameras that draw lens flares.
    RegisterHaloManagerClass();
    RegisterFlareLayerClass();
    // Fonts read from files, with FreeType started and stopped as the font class's own.
    RegisterFontClass();
    // The screen-space GUI elements and the layer that draws them for its camera.
    RegisterGUIElementClasses();
    // The UI canvas: its classes, its frame-loop hooks and the rect transform's part in reparenting.
    UI::RegisterCanvasModule();
    // The GUI's laid-out text meshes: trimmed every frame, cleared at level loads and cleanup.
    GUITextMeshCache::InstallPlayerLoopServices();
    // The scripts' OnGUI passes: the manager made at start-up, input and repaints each frame.
    GUIManager::InstallPlayerLoopServices(GetPlayerLoopServices());
    // The master-server client of global slot 14, idle until asked.
    RegisterMasterServerInterfaceClass();
    // 3D physics: the manager, materials, rigid bodies and colliders. Scripting's start puts the
    // same registration into the runtime init table; tools that never start scripting get it here.
    RegisterPhysicsClasses();
    // 2D physics: the settings (whose class start makes the world), bodies, colliders, materials.
    RegisterPhysics2DClasses();
    // Legacy animation: the Animation component with its manager, clips, avatars and motions.
    RegisterAnimationClasses();
}
