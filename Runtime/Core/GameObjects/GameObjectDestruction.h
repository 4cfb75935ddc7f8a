#pragma once
// Tearing down game object hierarchies, destroying batches of objects under one registry lock,
// and the check that keeps a component while others on its game object depend on it.

#include <string>

namespace Corva
{
class Component;
class GameObject;
} // namespace Corva

// Deactivates, prepares (being-destroyed flags, components told), detaches, then unregisters
// and frees the whole hierarchy children first, as one batch under the object-registry lock.
void DestroyGameObjectHierarchy(Corva::GameObject& gameObject);
// The live objects among the IDs (map lookup only, nothing is loaded), as one locked batch.
void DestroyObjectsByInstanceIDs(const int* instanceIDs, int count);
// True with an empty text when the component may go; replacementClassID is -1 or the class
// that is about to take its place. message may be null.
bool CanRemoveComponent(Corva::Component& component, int replacementClassID, std::string* message);
