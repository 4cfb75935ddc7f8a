#pragma once
// The process-wide copy-buffer text behind the GUI's copy and paste.

#include <string>

const std::string& GetCopyBuffer();
void SetCopyBuffer(const std::string& text);
