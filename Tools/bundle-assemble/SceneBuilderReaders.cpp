/*
 * Reads single values of a JSON entry with checks, for the builders that turn entries into
 * components. The Optional readers take an absent key as success and leave out as the caller set
 * it, which is how the builders give defaults. Bad values are reported through m_Description, with
 * a message that names the accepted range where there is one.
 */
#include "Tools/bundle-assemble/SceneBuilder.h"

#include <sstream>

#include "Runtime/Core/Math/FloatConversion.h"
#include "Runtime/Core/GameObjects/GameObject.h"

namespace SceneBuilding
{
// The || skips Number when the key is absent, so out stays as it was.
bool SceneBuilder::OptionalNumber(const json& parent, const char* key, const std::string& where, float& out)
{
    return !parent.contains(key) || m_Description.Number(parent, key, where, out);
}

// A flag that is absent keeps its default.
bool SceneBuilder::OptionalFlag(const json& parent, const char* key, const std::string& where, bool& out)
{
    if (!parent.contains(key))
        return true;
    if (!parent[key].is_boolean())
        return m_Description.Fail(where + "." + key, "must be true or false");
    out = parent[key].get<bool>();
    return true;
}

bool SceneBuilder::OptionalChoice(const json& parent, const char* key, const std::string& where, int lowest, int highest, int& out)
{
    if (!parent.contains(key))
        return true;
    // Goes by the JSON type, so 2.0 is refused where 2 is taken. The type test runs first, as get
    // would throw on a string.
    if (!parent[key].is_number_integer() || parent[key].get<int>() < lowest || parent[key].get<int>() > highest)
        return m_Description.Fail(where + "." + key,
                                  "must be a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest));
    out = parent[key].get<int>();
    return true;
}

// A whole number in [low, high], given as a JSON number.
bool SceneBuilder::WholeNumber(const json& parent, const char* key, const std::string& where, int low, int high, int& out)
{
    float value = 0;
    if (!m_Description.Number(parent, key, where, value))
        return false;
    // The int is compared with the float it came from, so fractions fail: no int equals 2.5.
    const int whole = FloatToIntSaturated(value);
    if ((float)whole != value || whole < low || whole > high)
        return m_Description.Fail(where + "." + key, "must be a whole number from " + std::to_string(low) + " to " +
                                                        std::to_string(high) + ", got " + parent[key].dump());
    out = whole;
    return true;
}

// A number in [low, high] (open at the low end when lowOpen), for the value the entry gives.
bool SceneBuilder::Ranged(const json& parent, const char* key, const std::string& where, double low, bool lowOpen, double high,
                          double& out)
{
    if (!parent.contains(key) || !parent[key].is_number())
        return m_Description.Fail(where + "." + key, "must be a number");
    out = parent[key].get<double>();
    // Both tests are negated so that NaN fails as well. With low 0 and lowOpen set, 0 is refused,
    // while high itself passes. By then out already holds the refused number.
    if (!(lowOpen ? out > low : out >= low) || !(out <= high))
    {
        std::ostringstream range;
        range << "must be " << (lowOpen ? "above " : "from ") << low << (lowOpen ? " and at most " : " to ") << high
              << ", got " << parent[key].dump();
        return m_Description.Fail(where + "." + key, range.str());
    }
    return true;
}

} // namespace SceneBuilding
