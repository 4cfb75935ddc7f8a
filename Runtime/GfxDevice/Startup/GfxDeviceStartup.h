#pragma once
// Graphics start-up: the one device of the process, made for the GL ES version of the context the shell
// created for the main display, and published through the device global.

class GfxDevice;
struct MainDisplayContextInfo;

// The steps start-up takes, each replaceable (tests count and order them); DefaultGfxDeviceStartupSteps
// holds the real ones.
struct GfxDeviceStartupSteps
{
    bool (*createMainDisplayContext)(MainDisplayContextInfo& info) = nullptr;
    GfxDevice* (*createGLES20)() = nullptr;
    GfxDevice* (*createGLES30)() = nullptr;
    void (*setGfxDevice)(GfxDevice* device) = nullptr;
};
const GfxDeviceStartupSteps& DefaultGfxDeviceStartupSteps();

// Null when the shell made no context or its API is neither 2 nor 3; never falls back from one
// version to the other. The render manager's window rectangle is set before the device is made.
GfxDevice* CreateGLESGfxDevice(const GfxDeviceStartupSteps& steps);
GfxDevice* CreateGLESGfxDevice();
// Stores the device (null too: exactly one store), lets the capabilities draw their conclusions and
// answers whether a device exists.
bool InitializeGfxDevice(const GfxDeviceStartupSteps& steps);
bool InitializeGfxDevice();
// Runs once, after the first device is stored and the capabilities are final: the layers above
// start-up (the built-in textures) install what needs a device here. Null removes it.
void SetGfxDeviceCreatedHook(void (*hook)());
