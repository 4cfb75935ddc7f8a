/*
 * Turns the untyped udata pointer back into an iPhoneWWW and forwards each connection event to it.
 * The casts are unchecked, so udata must point to a live iPhoneWWW.
 */
#include "Classes/WWW/EngineWWWCallbacks.h"

#include "Classes/WWW/iPhoneWWW.h"

void EngineWWWOnStatusLine(void* udata, int status, const char* statusText)
{
    static_cast<iPhoneWWW*>(udata)->OnStatusLine(status, statusText);
}

// The status is left unnamed and dropped here, since OnHeaders takes none; EngineWWWOnStatusLine
// is the call that passes it on.
void EngineWWWOnHeaders(void* udata, int, uint32_t estimatedLength, const char* headerText)
{
    static_cast<iPhoneWWW*>(udata)->OnHeaders(estimatedLength, headerText);
}

void EngineWWWOnData(void* udata, size_t receivedSoFar, uint32_t estimatedLength)
{
    static_cast<iPhoneWWW*>(udata)->OnData(receivedSoFar, estimatedLength);
}

void EngineWWWOnFail(void* udata, const char* description)
{
    static_cast<iPhoneWWW*>(udata)->OnFail(description);
}

void EngineWWWOnFinish(void* udata)
{
    static_cast<iPhoneWWW*>(udata)->OnFinish();
}

void EngineWWWOnUploadProgress(void* udata, int64_t sent, int64_t toSend)
{
    static_cast<iPhoneWWW*>(udata)->OnUploadProgress(sent, toSend);
}
