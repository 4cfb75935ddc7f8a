#pragma once
// The project's shaders that are always included with the player (global manager slot 6); its
// class registration also carries the render manager's start-up and shut-down hooks.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/PPtr.h"

class Shader;

class GraphicsSettings : public GlobalGameManager
{
    CORVA_OBJECT_CLASS(GraphicsSettings, GlobalGameManager, 30)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    GraphicsSettings(int memoryLabel, ObjectCreationMode mode);
    ~GraphicsSettings() override;

    void ResetToDefaults() override {}

    dynamic_array<PPtr<Shader>>& GetAlwaysIncludedShaders() { return m_AlwaysIncludedShaders; }

    // The class's initialisation and clean-up hooks: they create and destroy the render manager
    // through the entry points installed here (none before the render manager exists).
    static void InitializeClass();
    static void CleanupClass();
    typedef void (*RenderManagerHook)();
    static void SetRenderManagerHooks(RenderManagerHook create, RenderManagerHook destroy);

private:
    dynamic_array<PPtr<Shader>> m_AlwaysIncludedShaders;
};

GraphicsSettings* GetGraphicsSettings();
