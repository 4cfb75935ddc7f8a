#pragma once
// Fills the player loop's temporary render-texture pool steps and the devices' three reload steps after
// a context loss, and gives the viewport helper the screen manager's height.

struct PlayerLoopServices;

void InstallRenderTextureHooks(PlayerLoopServices& services);
