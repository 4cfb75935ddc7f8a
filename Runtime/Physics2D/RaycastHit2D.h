#pragma once
// One hit of a 2D query, laid out as the scripts' struct of that name (the collider field holds
// the native collider here and the managed wrapper in the managed copy).

#include "Runtime/Core/Math/Vector2.h"

class Collider2D;

struct RaycastHit2D
{
    Vector2f centroid{0, 0};
    Vector2f point{0, 0};
    Vector2f normal{0, 0};
    float distance = 0;
    float fraction = 0;
    Collider2D* collider = nullptr;
};
