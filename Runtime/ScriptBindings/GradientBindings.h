#pragma once
// What the managed gradients hold natively.

// The native gradients made for managed ones and not yet freed; a freed record counts off only
// when the main thread has released it, so a finaliser's release shows here one drain later.
int GetLiveScriptGradientCount();
