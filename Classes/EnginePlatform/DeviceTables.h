#pragma once
// The device answers that follow from the hardware model, the language text and the player's
// target-resolution setting.

#include <string>

// 0 when the model is not known.
int DeviceGenerationForModel(const std::string& model);
// -1 for a generation without a known screen.
float ScreenDPIForGeneration(int generation);
// The scripts' language enumeration from the first two characters; 40 when nothing matches.
int LanguageCodeForText(const std::string& language);
// The rendering size for "targetResolution" on a main display of the given size in pixels.
void TargetRenderingResolution(int targetResolution, int generation, int displayWidth, int displayHeight,
                               int& width, int& height);
