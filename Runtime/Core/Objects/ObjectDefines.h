#pragma once
// Shared small definitions of the object model.

#include "Runtime/Core/BaseTypes.h"

class Object;

enum ObjectCreationMode
{
    // Entered in the instance-ID map under the object-registry lock.
    kCreateAndRegister = 0,
    // The loading thread: an object given an instance ID is not entered (it is integrated later).
    kCreateDeferRegistration = 1,
    // The caller already holds the object-registry lock.
    kCreateRegistryLocked = 2,
};

// Hide flags the engine gives objects it creates for its own use, and objects that survive a level change.
enum
{
    kHideFlagsInternal = 13,
    kHideFlagsDontUnload = 4,
};

typedef Object* (*ObjectFactory)(int memoryLabel, ObjectCreationMode mode);
typedef void (*ClassCallback)();

// The width of the derived-class matrix: every class ID is below it.
constexpr int kClassIDCount = 236;
// Script components: the object model, the loaders and the scripting host all test for them.
constexpr int kMonoBehaviourClassID = 114;
