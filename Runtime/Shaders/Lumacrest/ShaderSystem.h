#pragma once
// The module state of the shader runtime: the global property sheet, the six default texture
// environments (one per texture dimension 0-5) and the maximum shader level of detail.

namespace Lumacrest
{
class PropertySheet;
class TexEnv;

// First call only; later calls do nothing until CleanupShaderSystem.
void InitShaderSystem();
// Releases the global sheet, destroys the default environments and clears the property-name, tag
// and keyword maps and the current shader name.
void CleanupShaderSystem();

// Null before InitShaderSystem.
PropertySheet* GetGlobalProperties();
// Null before InitShaderSystem or for a dimension outside 0-5.
const TexEnv* GetDefaultTexEnv(int dimension);
int GetMaximumShaderLOD();
void SetMaximumShaderLOD(int lod);
} // namespace Lumacrest
