/*
 * Normalizes orientation numbers and computes the 2-D transforms that turn a view. Matrices act on
 * row vectors, so AffineConcat applies its first argument first, and the relative turns are built
 * as the inverse of the old transform followed by the new one.
 */
#include "Classes/UI/OrientationTransforms.h"

#include <cmath>

int ConvertToCorvaScreenOrientation(int interfaceOrientation)
{
    return interfaceOrientation >= 1 && interfaceOrientation <= 4 ? interfaceOrientation : 1;
}

int ConvertToCorvaScreenOrientationWithMask(int interfaceOrientation, int* mask)
{
    const int orientation = ConvertToCorvaScreenOrientation(interfaceOrientation);
    if (mask != nullptr)
        *mask = 1 << (orientation - 1);
    return orientation;
}

AffineTransform2D AffineRotation(float radians)
{
    AffineTransform2D t;
    t.a = std::cos(radians);
    t.b = std::sin(radians);
    t.c = -t.b;
    t.d = t.a;
    return t;
}

AffineTransform2D AffineConcat(const AffineTransform2D& t1, const AffineTransform2D& t2)
{
    // Row vectors: a point p goes to p * t1 * t2.
    AffineTransform2D r;
    r.a = t1.a * t2.a + t1.b * t2.c;
    r.b = t1.a * t2.b + t1.b * t2.d;
    r.c = t1.c * t2.a + t1.d * t2.c;
    r.d = t1.c * t2.b + t1.d * t2.d;
    // The first translation is itself turned by t2 before t2's own translation is added.
    r.tx = t1.tx * t2.a + t1.ty * t2.c + t2.tx;
    r.ty = t1.tx * t2.b + t1.ty * t2.d + t2.ty;
    return r;
}

AffineTransform2D AffineInvert(const AffineTransform2D& t)
{
    const float determinant = t.a * t.d - t.b * t.c;
    // A matrix with a zero determinant has no inverse and comes back unchanged, which avoids a
    // division by zero.
    if (determinant == 0.0f)
        return t;
    AffineTransform2D r;
    r.a = t.d / determinant;
    r.b = -t.b / determinant;
    r.c = -t.c / determinant;
    r.d = t.a / determinant;
    // Uses the inverted r.a to r.d, so these must be computed first.
    r.tx = -(t.tx * r.a + t.ty * r.c);
    r.ty = -(t.tx * r.b + t.ty * r.d);
    return r;
}

AffineTransform2D TransformForOrientation(int orientation)
{
    const float pi = 3.14159265358979f;
    switch (orientation)
    {
    case 2:
        return AffineRotation(pi);
    case 3:
        return AffineRotation(pi / 2);
    case 4:
        return AffineRotation(-pi / 2);
    default:
        return AffineTransform2D();
    }
}

AffineTransform2D TransformBetweenOrientations(int from, int to)
{
    // From 3 to 4 this undoes the quarter turn pi/2 and then applies -pi/2, a half turn in all.
    return AffineConcat(AffineInvert(TransformForOrientation(from)), TransformForOrientation(to));
}

void OrientViewForOrientation(int controllerOrientation, OrientedViewGeometry& view, int orientation, bool atLeastOS8)
{
    const int current = ConvertToCorvaScreenOrientation(controllerOrientation);
    const AffineTransform2D target =
        atLeastOS8 ? TransformBetweenOrientations(current, orientation) : TransformForOrientation(orientation);
    // The part of the turn still to be made: if the view already has the target transform, m is
    // the identity and the size stays as it is.
    const AffineTransform2D m = AffineConcat(AffineInvert(view.transform), target);
    const float w = view.width, h = view.height;
    view.transform = target;
    // For a quarter turn a and d are about 0 and b and c are 1 and -1 in some order, so 320x480
    // becomes 480x320 up to float rounding. The absolute value drops the sign the turn brings in.
    view.width = std::fabs(w * m.a + h * m.c);
    view.height = std::fabs(w * m.b + h * m.d);
}
