#pragma once
// What is left of a tile polygon once the part inside a hull is taken away: triangles covering
// the polygon minus its (convex) inside part, merged back into convex pieces of at most six
// vertices. Everything happens in x-z; the winding is the tile's own.

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector3.h"

struct CarvePiece
{
    static constexpr int kMaxVertices = 6;
    Vector3f vertices[kMaxVertices];
    int count = 0;
};

// Triangles covering P minus Q, Q convex and inside P. Vertices taken from Q are put on the 0.01
// grid; a triangle is kept only when usable both before and after.
void SubtractConvex(const Vector3f* p, int m, const Vector3f* q, int k, dynamic_array<CarvePiece>& out);

// Two pieces merge across an edge they share (exactly equal vertices) when the result has at most
// six vertices and stays strictly convex at every corner.
bool MergeCarvePieces(const CarvePiece& a, const CarvePiece& b, CarvePiece& merged);
// Greedily: each piece in order takes in the later pieces, last first, that merge with it.
void MergePieces(dynamic_array<CarvePiece>& pieces);
