/*
 * Holds a serialized list of shader references and passes class start-up and shut-down on to two
 * function pointers. The pointers are shared by the whole class, not kept per object, and stay
 * null until SetRenderManagerHooks stores them. The object itself is reached through its global
 * manager slot.
 */
#include "Runtime/Shaders/GraphicsSettings.h"

#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"
#include "Runtime/Shaders/Shader.h"

CORVA_IMPLEMENT_OBJECT_CLASS(GraphicsSettings, false)
CORVA_IMPLEMENT_OBJECT_SERIALIZE(GraphicsSettings)

namespace
{
// The render manager's entry points, installed by the library that has it.
GraphicsSettings::RenderManagerHook s_CreateRenderManager = nullptr;
GraphicsSettings::RenderManagerHook s_DestroyRenderManager = nullptr;
} // namespace

GraphicsSettings::GraphicsSettings(int memoryLabel, ObjectCreationMode mode)
    : GlobalGameManager(memoryLabel, mode), m_AlwaysIncludedShaders(kMemRenderer)
{
}

GraphicsSettings::~GraphicsSettings() = default;

void GraphicsSettings::InitializeClass()
{
    if (s_CreateRenderManager)
        s_CreateRenderManager();
}

void GraphicsSettings::CleanupClass()
{
    if (s_DestroyRenderManager)
        s_DestroyRenderManager();
}

// Only stores the pointers: a create hook installed after InitializeClass has run is not called
// late. Passing null turns that step off.
void GraphicsSettings::SetRenderManagerHooks(RenderManagerHook create, RenderManagerHook destroy)
{
    s_CreateRenderManager = create;
    s_DestroyRenderManager = destroy;
}

template <class TransferFunction>
void GraphicsSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_AlwaysIncludedShaders, "m_AlwaysIncludedShaders");
}

GraphicsSettings* GetGraphicsSettings()
{
    return static_cast<GraphicsSettings*>(GetGlobalManager(kGraphicsSettingsSlot));
}
