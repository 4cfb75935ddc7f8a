// The built-in value names and their identifiers, the CRC-32 of each name. The table is built on
// first use under a guarded function-local static, so concurrent first calls wait for one build.
#include <cstring>

#include "Runtime/Animator/Tarvolo/PathHash.h"
#include "Runtime/Animator/Tarvolo/Values.h"

namespace tarvolo
{
namespace
{
// The position in this list is the index GetBuiltinValueID takes, so inserting or reordering names
// shifts the identifiers callers get: index 0 is "T" and index 8 is "X". The table keeps pointers
// to these literals, which live as long as the program.
const char* const kNames[kBuiltinValueNameCount] = {
    "T", "Q", "S", "A", "B", "C", "D", "E", "X", "Y", "Z", "W", "Result", "Min", "Max", "Value", "MinMin", "MinMax",
    "MaxMin", "MaxMax", "In", "Out", "RangeA", "RangeB", "RangeC", "RangeD", "RangeE", "WeightA", "WeightB",
    "WeightC", "WeightD", "WeightE", "OutA", "OutB", "OutC", "OutD", "OutE", "Num", "Den", "Rem", "DampTime",
    "DeltaTime", "PreviousValue", "GravityWeight", "SrcRefX", "DstRefX", "SrcPivotX", "DstPivotX", "RefWeight",
    "PivotWeight", "XI", "XO", "Condition", "StateTime", "StateSpeed", "StateExitTime", "DoTransition",
    "NextStateStartTime", "TransitionDuration", "TransitionOffset", "TransitionStartTime", "StateMachineWeight",
    "TransitionTime", "BlendWeight", "StateWeight", "StabilizeFeet", "RootX", "LeftFoot.WeightT",
    "LeftFoot.WeightR", "RightFoot.WeightT", "RightFoot.WeightR", "ComputeSource", "LookAt", "LeftFootX",
    "RightFootX", "LeftFootSpeedT", "LeftFootSpeedQ", "RightFootSpeedT", "RightFootSpeedQ", "LeftFootStableT",
    "LeftFootStableQ", "RightFootStableT", "RightFootStableQ", "RootSpeedT", "RootSpeedQ", "RootStableT",
    "RootStableQ", "LeftFootProjX", "RightFootProjX", "PlantFeet", "LeftFootSafeX", "RightFootSafeX", "PositionX",
    "PositionY", "PositionZ", "QuaternionX", "QuaternionY", "QuaternionZ", "QuaternionW", "ScaleX", "ScaleY",
    "ScaleZ", "DynamicCurve"};

struct Table
{
    ValueName entries[kBuiltinValueNameCount];
};

Table& ClearedTable()
{
    static Table table;
    // The static initialiser limits the clearing to one run, ahead of the first entry written.
    // Clearing on each call would wipe a table already built. memset also zeroes any padding
    // bytes.
    static const bool cleared = [] {
        std::memset(table.entries, 0, sizeof(table.entries));
        return true;
    }();
    (void)cleared;
    return table;
}

Table& BuildTable()
{
    Table& table = ClearedTable();
    // Entries stay in list order, not sorted by identifier, so finding a name from its identifier
    // takes a scan.
    for (int i = 0; i < kBuiltinValueNameCount; ++i)
        table.entries[i] = ValueName{CRC32String(kNames[i]), kNames[i]};
    return table;
}
} // namespace

const ValueName* GetBuiltinValueNames()
{
    // Binding the static reference runs BuildTable once; later calls only return the pointer. The
    // table is shared and is not the caller's to free.
    static Table& table = BuildTable();
    return table.entries;
}

UInt32 GetBuiltinValueID(int index)
{
    // The index is not range-checked: it must lie from 0 to kBuiltinValueNameCount - 1.
    return GetBuiltinValueNames()[index].id;
}
} // namespace tarvolo
