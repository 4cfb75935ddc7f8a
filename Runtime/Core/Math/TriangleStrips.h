#pragma once
// Conversions between triangle strips and triangle lists. A strip of n indices describes the
// n - 2 triangles (s[i], s[i+1], s[i+2]); odd ones are emitted with their first two indices
// swapped so that all keep one orientation, and degenerate ones (two equal indices) are dropped.
// The parity is that of the position in the strip, so degenerates joining strips keep the
// orientation of what follows.

#include <cstdint>

template <class T>
class dynamic_array;

// Number of non-degenerate triangles; 0 for fewer than 3 indices.
int CountTrianglesInStripUInt16(const uint16_t* strip, int indexCount);
int CountTrianglesInStripUInt32(const uint32_t* strip, int indexCount);

// The destination must hold 3 x the matching count.
void StripToTrianglesUInt16(const uint16_t* strip, int indexCount, uint16_t* outTriangles);
void StripToTrianglesUInt16ToUInt32(const uint16_t* strip, int indexCount, uint32_t* outTriangles);
void StripToTrianglesUInt32(const uint32_t* strip, int indexCount, uint32_t* outTriangles);

// Appends the strip's triangles after the array's contents.
void AppendTrianglesFromStripUInt16(const uint16_t* strip, int indexCount, dynamic_array<uint32_t>& triangles);
void AppendTrianglesFromStripUInt32(const uint32_t* strip, int indexCount, dynamic_array<uint32_t>& triangles);

// Turns a triangle list into one strip. False, with the output empty, for an empty list or when
// the triangles do not form a single strip.
bool Stripify(const uint32_t* triangles, int indexCount, dynamic_array<uint32_t>& outStrip);
