#pragma once
// What a light asks of the halo manager (global manager slot 19) and the flare manager: add an
// entry, update it, remove it. The halos and flares code implements them and installs itself;
// while none is installed lights draw no halo and no flare.

#include <cstdint>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector3.h"

class Flare;

class HaloManagerInterface
{
public:
    // A new entry's handle; 0 when none could be made.
    virtual int AddHalo() = 0;
    virtual void UpdateHalo(int handle, const Vector3f& position, const ColorRGBA32& color, float size,
                            uint32_t layers) = 0;
    virtual void DeleteHalo(int handle) = 0;

protected:
    ~HaloManagerInterface() = default;
};

class FlareManagerInterface
{
public:
    virtual int AddFlare() = 0;
    virtual void UpdateFlare(int handle, const Flare* flare, const Vector3f& positionOrDirection, bool directional,
                             float brightness, const ColorRGBAf& color, float fadeSpeed, uint32_t layers,
                             int ignoreLayers) = 0;
    virtual void DeleteFlare(int handle) = 0;

protected:
    ~FlareManagerInterface() = default;
};

HaloManagerInterface* GetHaloManagerInterface();
FlareManagerInterface* GetFlareManagerInterface();
// Installed by the halos and flares code (and tests); null uninstalls.
void SetHaloManagerInterface(HaloManagerInterface* manager);
void SetFlareManagerInterface(FlareManagerInterface* manager);
