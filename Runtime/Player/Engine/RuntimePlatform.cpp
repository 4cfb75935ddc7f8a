/*
 * Answers with one fixed platform code, whatever the machine or settings.
 */
#include "Runtime/Player/Engine/RuntimePlatform.h"

int32_t GetRuntimePlatform()
{
    return 8;
}
