#pragma once
// The world box of what a game object shows, for scripts' renderer bounds and the particle code
// that shapes emitters to a game object: one function, so both agree on which source wins.

struct AABB;
namespace Corva
{
class GameObject;
}

// The first renderer's world box when the game object is active in the hierarchy and that
// renderer is enabled; else the mesh filter's mesh bounds carried through the local-to-world
// matrix (a sprite renderer's sprite would come next: this build has none); else the zero box
// and false. out is written in every case.
bool CalculateObjectWorldBounds(Corva::GameObject& gameObject, AABB& out);
