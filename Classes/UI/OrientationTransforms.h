#pragma once
// Screen orientations as the engine numbers them (1 portrait, 2 upside down, 3 landscape left,
// 4 landscape right), their mask bits, and the 2-D rotations that turn a view between them.

struct AffineTransform2D
{
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};

// The view geometry an orientation change acts on: its transform and its bounds size.
struct OrientedViewGeometry
{
    AffineTransform2D transform;
    float width = 0;
    float height = 0;
};

// 1..4 keep their number; anything else is 1. The mask bit is 1, 2, 4 or 8 (1 for anything else).
int ConvertToCorvaScreenOrientation(int interfaceOrientation);
int ConvertToCorvaScreenOrientationWithMask(int interfaceOrientation, int* mask);

AffineTransform2D AffineRotation(float radians);
// First `first`, then `second`.
AffineTransform2D AffineConcat(const AffineTransform2D& first, const AffineTransform2D& second);
AffineTransform2D AffineInvert(const AffineTransform2D& t);

// 2 a half turn, 3 a quarter turn (pi/2), 4 the other quarter turn (-pi/2), anything else none.
AffineTransform2D TransformForOrientation(int orientation);
AffineTransform2D TransformBetweenOrientations(int from, int to);
// Turns the view from the controller's orientation to `orientation` (from the upright one before OS
// 8): a quarter turn swaps its width and height.
void OrientViewForOrientation(int controllerOrientation, OrientedViewGeometry& view, int orientation, bool atLeastOS8);
