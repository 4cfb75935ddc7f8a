/*
 * Supplies the class glue for three test classes and registers them, followed by the engine's
 * class table, before the classes are initialized in one final step.
 */
#include "Runtime/Core/Objects/Tests/ObjectTestClasses.h"

namespace ObjectTesting
{
CORVA_IMPLEMENT_OBJECT_CLASS(TestThing, false)
CORVA_IMPLEMENT_OBJECT_CLASS(TestAsset, false)
CORVA_IMPLEMENT_OBJECT_CLASS(TestAbstractThing, true)

void EnsureClassesInitialized()
{
    static bool done = false;
    if (done)
        return;
    // Set before the work starts, so a call made during registration returns at once instead of
    // registering twice.
    done = true;
    Object::RegisterClassCallbacks(TestThing::ClassID, &TestThing::RegisterClass, nullptr, nullptr, nullptr);
    Object::RegisterClassCallbacks(TestAsset::ClassID, &TestAsset::RegisterClass, nullptr, nullptr, nullptr);
    Object::RegisterClassCallbacks(TestAbstractThing::ClassID, &TestAbstractThing::RegisterClass, nullptr, nullptr,
                                   nullptr);
    RegisterEngineClassCallbacks();
    Object::InitializeAllClasses();
}
} // namespace ObjectTesting
