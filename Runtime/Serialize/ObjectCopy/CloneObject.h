#pragma once
// Cloning an object with its whole game-object hierarchy: every source object is written into
// scratch blocks and read into a freshly produced object of its class, then every reference into
// the cloned set is rewritten to point at the matching clone; references to anything else
// (assets, other scene objects) stay. The clones are then awakened like freshly loaded objects.
// Object::Instantiate and Object::InstantiateAt (Object.h) are the entry points.

class Object;
class TempRemapTable;
class Transform;
namespace Corva
{
class GameObject;
}

// Produces the clones (collected into table) and copies the sources' state into them; returns
// the clone of source, or null when it could not be produced.
Object* CloneObjectImpl(Object& source, TempRemapTable& table);
// The game object of object (itself, or a component's) cloned with its hierarchy, or the object alone.
void CollectAndProduceClonedIsland(Object& object, TempRemapTable& table);
// An object of the same class with a new runtime instance ID; a script component first takes the
// source's script. Null when the class cannot be produced.
Object* ProduceClone(Object& object);
// Clones the game object, its components and its children's game objects; returns the clone of
// transform (null when transform is null).
Transform* ProduceClonedGameObject(Corva::GameObject& gameObject, Transform* transform, TempRemapTable& table);
// The after-load step of every clone, bucket by bucket (mode 4), which activates them.
void AwakeAndActivateClonedObjects(const TempRemapTable& table);
