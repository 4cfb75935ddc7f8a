#include "Classes/EnginePlatform/EngineModuleClasses.h"

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"

void RegisterEngineModuleClasses()
{
    // Without these the table's stand-ins would take the IDs: files would load textures and
    // meshes as empty placeholder objects.
    RegisterTextureClasses();
    RegisterRenderTextureClass();
    Mesh::RegisterClassCallbacks();
}
