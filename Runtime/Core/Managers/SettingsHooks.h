#pragma once
// What the settings managers hand to subsystems that come later (the shell's cursor, the graphics
// caps, the texture layer, the level-of-detail manager). Each of those installs its hook; until
// then a hook is null and the settings managers skip it.

class Object;
struct Vector2f;

struct SettingsHooks
{
    // True once the graphics device exists; the default cursor is applied only then.
    bool (*graphicsDeviceExists)() = nullptr;
    // The graphics caps' sRGB read/write support; read as false while it is not installed.
    bool (*hasSRGBReadWrite)() = nullptr;
    // The shell's default cursor: the texture and its hotspot in pixels.
    void (*setCursorTexture)(Object* texture, const Vector2f& hotspot) = nullptr;
    // The texture layer's global anisotropic mode and skipped top mip levels.
    void (*setAnisotropicMode)(int mode) = nullptr;
    void (*setMasterTextureLimit)(int limit) = nullptr;
    // The level-of-detail manager's bias and maximum level; installed while that manager exists.
    void (*setLODBias)(float bias) = nullptr;
    void (*setMaximumLODLevel)(int level) = nullptr;
};

// The process's hooks, filled in by the subsystems that provide them.
SettingsHooks& GetSettingsHooks();
