#pragma once
// Lets script components' OnRenderImage methods register with the camera of their game object;
// installed when the camera class is initialised.

void InstallCameraScriptImageFilters();
