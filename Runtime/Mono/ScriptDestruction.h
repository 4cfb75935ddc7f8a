#pragma once
// Destroying objects from scripts.

class Object;

// An object (or a game object's behaviours and its direct children's) stops running at once for
// a delay of 0 or less; the destruction follows after the delay.
void DestroyObjectFromScript(int instanceID, float delay);
void DestroyImmediateFromScript(Object* object);
// The object when it is a Behaviour, else null.
Object* GetBehaviourComponent(int instanceID);
