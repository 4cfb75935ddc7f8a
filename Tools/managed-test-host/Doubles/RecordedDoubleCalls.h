#pragma once
// What the recording doubles of the font and texture-drawing calls were asked, for the test
// calls that read it back: one line per call, and the last texture draw record.

#include <string>
#include <vector>

#include "Runtime/IMGUI/DrawTextureArguments.h"

// The lines since the last take, oldest first; the list is emptied.
std::vector<std::string> TakeRecordedDoubleCalls();
// The last record Graphics.DrawTexture received, its references alive as long as it is the last;
// false when none was received since the start.
bool LastRecordedDrawTexture(DrawTextureArguments& arguments);
