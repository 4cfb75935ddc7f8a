#pragma once
// The rules of which components go together on one game object: what a class requires, what it
// cannot share a game object with, and which classes may appear more than once. The rules are
// written as rows of class names and expanded through the class registry on first lookup to
// every class derived from the named one. Unregistered class IDs answer empty sets.

#include <vector>

// Sorted class IDs, no duplicates.
const std::vector<int>& FindComponentRequirements(int classID);
const std::vector<int>& FindConflictingComponentClasses(int classID);
// True only for a class named in the multiple-instance set itself (derived classes do not inherit it).
bool AllowsMultipleComponents(int classID);
// Builds the three tables once (later calls return at once); run after the class registry is complete.
void InitializeComponentRequirementTables();
