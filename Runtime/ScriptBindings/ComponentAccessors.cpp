/*
 * Turns an accessor into a component by using the enum value as an index into a table of class ID
 * and match mode, so the rows must keep the order of ComponentAccessor: kAccessCamera is 3 and
 * picks {20, true}, an exact match on class ID 20.
 */
#include "Runtime/ScriptBindings/ComponentAccessors.h"

#include "Runtime/Core/GameObjects/GameObject.h"

namespace
{
// Class ID and match per accessor; 88, 148 and 198 name classes no class of this build has.
const ComponentAccessorRow kRows[kComponentAccessorCount] = {
    {4, true},     {54, false},  {50, true},   {20, true},   {108, true},  {111, true},
    {75, false},   {25, false},  {82, false},  {132, false}, {148, false}, {133, false},
    {131, false},  {56, false},  {53, false},  {59, false},  {88, false},  {198, false},
};

bool IsUnregisteredInThisBuild(int classID)
{
    return classID == 88 || classID == 148 || classID == 198;
}
} // namespace

const ComponentAccessorRow& GetComponentAccessorRow(ComponentAccessor accessor)
{
    return kRows[accessor];
}

Corva::Component* FindAccessorComponent(Corva::GameObject& gameObject, ComponentAccessor accessor)
{
    const ComponentAccessorRow& row = kRows[accessor];
    // Answered before the game object is asked, so these three IDs never reach its lookups.
    if (IsUnregisteredInThisBuild(row.classID))
        return nullptr;
    return row.exact ? gameObject.GetComponentExactClass(row.classID) : gameObject.GetComponentDerivedFrom(row.classID);
}
