/*
 * Keeps shader diagnostics in a sorted set, where one comparison decides order, duplicates and how
 * HasErrors finds its answer.
 */
#include "Runtime/Core/Shaders/ShaderErrors.h"

namespace Lumacrest
{
bool ShaderError::operator<(const ShaderError& other) const
{
    if (warning != other.warning)
        return !warning;
    if (line != other.line)
        return line < other.line;
    // Entries that match in all three fields compare equivalent, so the set keeps only the first.
    return message < other.message;
}

void ShaderErrors::Add(const char* message, int line, bool warning)
{
    ShaderError error;
    error.message = message ? message : "";
    error.line = line;
    error.warning = warning;
    m_Errors.insert(std::move(error));
}

bool ShaderErrors::HasErrors() const
{
    // Errors sort first, so the first entry decides.
    return !m_Errors.empty() && !m_Errors.begin()->warning;
}
} // namespace Lumacrest
