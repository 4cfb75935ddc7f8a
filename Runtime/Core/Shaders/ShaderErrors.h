#pragma once
// The diagnostics of one shader parse: an ordered set in which each distinct message is kept
// once. Errors come before warnings, then by line, then by message text.

#include <set>
#include <string>

namespace Lumacrest
{
struct ShaderError
{
    std::string message;
    int line = 0;
    bool warning = false;

    bool operator<(const ShaderError& other) const;
};

class ShaderErrors
{
public:
    typedef std::set<ShaderError> Container;

    void Add(const char* message, int line, bool warning);
    bool HasErrors() const;
    void Clear() { m_Errors.clear(); }

    const Container& GetErrors() const { return m_Errors; }
    bool IsEmpty() const { return m_Errors.empty(); }

private:
    Container m_Errors;
};
} // namespace Lumacrest
