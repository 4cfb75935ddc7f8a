#pragma once
// The bridges' native entry points: plain C functions exported from the application under their own
// names, which the managed bindings reach by name (DllImport of the executable itself). A managed bool
// crosses as a 32-bit 0 or 1, strings as NUL-terminated UTF-8 valid for the call.

#define NATIVE_BRIDGE_ENTRY extern "C" __attribute__((visibility("default"), used))
