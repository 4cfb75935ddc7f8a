#pragma once
// The index pattern every GL ES quad draw reads: quad q's corners 4q..4q+3 as the two triangles
// (4q+1, 4q+2, 4q) and (4q+2, 4q+3, 4q), so both halves keep the quad's winding.

#include <cstdint>

// Writes 6 * `quads` indices to `indices`.
void FillQuadIndexPatternGLES(uint16_t* indices, uint32_t quads);
