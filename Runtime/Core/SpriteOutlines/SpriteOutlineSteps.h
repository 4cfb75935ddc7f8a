/*
 * Declares the steps of outline generation so that each can be called alone. BuildCornerGrid marks
 * the solid corners of a pixel block, and TraceNextOutline then takes one closed outline per call
 * from the set's workGrid, which the tests first fill with a copy of solidGrid. SimplifyOutline
 * works from savedPoints, so it can be run again with another detail or mode.
 */
#pragma once
// The steps of outline generation and simplification, for the generator's own files and tests.

#include <vector>

#include "Runtime/Core/SpriteOutlines/SpriteOutline.h"

struct OutlineSpan
{
    int from;
    int to;
    int split;
    int length;
};

// Tracing.
CornerGrid BuildCornerGrid(const UInt8* pixels, int width, int height, unsigned tolerance, unsigned extrude);
// Distance from each cell to the nearest set one, in steps along x and y: with cell (0, 0) set,
// (2, 2) gets 4.
std::vector<int> ManhattanDistanceMap(const std::vector<UInt8>& mask, int width, int height);
int ContourDirectionIndex(const Vector2f& a, const Vector2f& b);
bool NextContourPoint(const CornerGrid& work, const Vector2f& previous, const Vector2f& current, Vector2f& next);
bool TraceNextOutline(SpriteOutlineSet& set, std::vector<OutlinePoint>& points, int& kind, float& area);
void EraseTracedOutline(CornerGrid& work, const std::vector<OutlinePoint>& points);

// Shaping.
void MakeOutline(SpriteOutline& outline, std::vector<OutlinePoint> points, int width, int height, int kind, float area,
                 float offset);
void StraightenOutline(std::vector<OutlinePoint>& points, float offset);
void SplitSpanByDeviation(const std::vector<OutlinePoint>& points, int a, int b, std::vector<int>& kept);
void ComputeVertexNormal(std::vector<OutlinePoint>& points, int i);
void ComputeVertexSide(std::vector<OutlinePoint>& points, int i);
void UpdateOutlineBounds(SpriteOutline& outline);
float ComputeAutoDetail(const SpriteOutlineSet& set, float k, float areaSum);

// Simplification.
void SimplifyOutline(SpriteOutline& outline, float detail, int mode);
int FarthestPointIndex(const std::vector<OutlinePoint>& points, int i);
OutlineSpan MakeOutlineSpan(const std::vector<OutlinePoint>& points, int from, int to);
void ComputeConvexRemovalCost(std::vector<OutlinePoint>& points, int i);
void ComputeReflexRemovalCost(std::vector<OutlinePoint>& points, int i);
int CheapestRemovableVertex(const std::vector<OutlinePoint>& points);
bool RemoveCheapestVertex(SpriteOutline& outline);
bool SegmentCrossesOutline(const std::vector<OutlinePoint>& points, const Vector2f& a, const Vector2f& b);
void ClipOutlineToBounds(SpriteOutline& outline);
void RemoveDegenerateOutlinePoints(std::vector<OutlinePoint>& points);
// x is the tested point. Being near the infinite line is not enough: (11, 0) fails against the
// segment from (0, 0) to (10, 0).
bool IsPointNearSegment(const Vector2f& x, const Vector2f& a, const Vector2f& b);
