#pragma once
// Stands in front of the ES 3.0 table the way GLCallRecorder stands in front of the shared one, logging
// into the active GLCallRecorder; attachment and draw-buffer lists are written out as "[a, b]".

#include "Runtime/GfxDevice/GLES30/GLES30Functions.h"

class GLES30CallRecorder
{
public:
    GLES30CallRecorder();  // installs itself; a GLCallRecorder must be active while calls are made
    ~GLES30CallRecorder(); // restores the loaded table

private:
    GLES30Functions table;
    const GLES30Functions* previous = nullptr;
};
