#pragma once
// Binds a GL program only when it differs from the one the device recorded as current.

void UseProgramCached(unsigned& currentProgram, unsigned program);
