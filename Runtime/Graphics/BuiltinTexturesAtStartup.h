#pragma once
// Graphics start-up sits below the textures: the builtin textures are made through its device-created
// hook, which this installs (once the device and its capabilities exist, before the first frame).

void InstallBuiltinTexturesAtGfxStartup();
