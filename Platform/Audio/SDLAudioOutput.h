#pragma once
// The SDL2 device output: float stereo at 44,100 Hz (SDL converts to the device), SDL's output
// devices as the drivers, and device-added and removed events caught with an event watch, which
// become the system callback's type 0 inside System::update.

namespace AudioKit
{
// Systems created afterwards use SDL for OUTPUTTYPE_AUTODETECT (when SDL lists a device) and
// OUTPUTTYPE_DEVICE. An SDL that cannot start, or lists no device, gives 0 drivers.
void RegisterSDLOutput();
} // namespace AudioKit
