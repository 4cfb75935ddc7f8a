/*
 * Checks that the entries of a constant index inside the matching groups of a value array, and
 * returns an empty string or a message about the first entry that does not.
 */
#include "Runtime/Animator/Tarvolo/Values.h"

namespace tarvolo
{
std::string CheckValueIndices(const ValueArrayConstant& constant, const ValueArray& values)
{
    const ValueConstant* entries = constant.m_ValueArray.Get();
    if (constant.m_Count > 0 && !entries)
        return "'m_ValueArray': entries missing";
    for (UInt32 i = 0; i < constant.m_Count; ++i)
    {
        // A negative count exempts the entry from the check.
        const long long group = values.GroupCount(entries[i].m_Type);
        if (group >= 0 && entries[i].m_Index >= group)
            return "'m_Index' " + std::to_string(entries[i].m_Index) + " of value " + std::to_string(i) + " (type " +
                   std::to_string(entries[i].m_Type) + ") is not one of the " + std::to_string(group) +
                   " values of its type";
    }
    return std::string();
}
} // namespace tarvolo
