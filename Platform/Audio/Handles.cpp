// The handles' operations: each forwards to its kit, and a handle without one answers 36.
#include "Platform/Audio/Kit.h"

namespace AudioKit
{
#define AUDIOKIT_FORWARD(Class, name, params, ...)                                                                     \
    int Class::name params                                                                                             \
    {                                                                                                                  \
        return m_Kit ? m_Kit->Class##_##name(*this __VA_OPT__(, ) __VA_ARGS__) : RESULT_INVALID_HANDLE;                \
    }
AUDIOKIT_OPERATIONS(AUDIOKIT_FORWARD)
#undef AUDIOKIT_FORWARD
} // namespace AudioKit
