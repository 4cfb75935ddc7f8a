#pragma once
// Tag names and values by ID: one process-wide table numbers each distinct text (exact,
// case-sensitive) 0, 1, 2, ... in order of first use.

namespace Lumacrest
{
int GetShaderTagID(const char* text);
// "<unknown tag>" when no text has the ID.
const char* GetShaderTagName(int id);
// Empties the table (module shutdown); numbering then restarts at 0.
void ClearShaderTags();
// Counts the times the table was emptied, so that callers holding IDs know to intern again.
int GetShaderTagTableGeneration();
} // namespace Lumacrest
