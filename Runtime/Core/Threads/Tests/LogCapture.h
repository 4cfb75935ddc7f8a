#pragma once

#include "Runtime/Core/Logging/Tests/LogCapture.h"

namespace ThreadTesting
{
using CoreTesting::LogCapture;
} // namespace ThreadTesting
