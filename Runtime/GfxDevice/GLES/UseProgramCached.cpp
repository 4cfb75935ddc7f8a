/*
 * Compares with the caller's record and updates it after binding; a glUseProgram call made
 * elsewhere would leave that record stale.
 */
#include "Runtime/GfxDevice/GLES/UseProgramCached.h"

#include "Runtime/GfxDevice/GLES/GLFunctions.h"

void UseProgramCached(unsigned& currentProgram, unsigned program)
{
    if (program == currentProgram)
        return;
    GL().UseProgram(program);
    currentProgram = program;
}
