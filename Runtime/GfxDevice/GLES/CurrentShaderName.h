#pragma once
// The name of the shader whose GPU programs are being created: the shader loader sets it around program
// creation and empties it after; the graphics layer only reads it for its messages.

#include <string>

const std::string& GetCurrentShaderName();
void SetCurrentShaderName(const std::string& name);
