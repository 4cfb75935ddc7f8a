#pragma once
// The frames PresentToScreen handed to the test's shell reporter, read from the back buffer then.

#include <cstdint>
#include <vector>

const std::vector<std::vector<uint8_t>>& PresentedFramesGLES20();
