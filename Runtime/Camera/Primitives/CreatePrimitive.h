#pragma once
// Ready-made game objects of six simple shapes, for scripts: 0 sphere, 1 capsule, 2 cylinder,
// 3 cube, 4 plane, 5 quad.

namespace Corva
{
class GameObject;
}

// The new game object named after its shape with its filter, collider and renderer added in that
// order (a component whose class this build lacks is logged and left out); null for a type above 5.
Corva::GameObject* CreatePrimitive(unsigned type);
