#pragma once
// What the shell's connection delegate calls on the engine request (udata) it serves.

#include <cstddef>
#include <cstdint>

void EngineWWWOnStatusLine(void* udata, int status, const char* statusText);
// headerText null for a response that is not HTTP.
void EngineWWWOnHeaders(void* udata, int status, uint32_t estimatedLength, const char* headerText);
void EngineWWWOnData(void* udata, size_t receivedSoFar, uint32_t estimatedLength);
void EngineWWWOnFail(void* udata, const char* description);
void EngineWWWOnFinish(void* udata);
void EngineWWWOnUploadProgress(void* udata, int64_t sent, int64_t toSend);
