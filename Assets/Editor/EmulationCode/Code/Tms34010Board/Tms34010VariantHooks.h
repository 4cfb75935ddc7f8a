#pragma once
// The variant hooks of the TMS34010 boards this system runs, by variant number (0-6): what the board
// installs into the processor before it is initialized.

#include <cstdint>

struct Tms34010BoardHooks;

// The hooks of `variant`; an unknown variant gets those without anything special.
const Tms34010BoardHooks& Tms34010VariantHooks(uint32_t variant);
