#pragma once
// A coroutine waiting on a web request: a delayed call that repeats once per frame until the
// request is done, then calls back once. The wait holds its own reference on the request, which
// its cleanup releases, also when the behaviour is destroyed first and the wait is dropped.

#include "Runtime/Core/Managers/DelayedCallManager.h"

class WWW;

// Calls callback(behaviour, userData) once www is done (or null), then cleanup(userData).
void WaitForWWW(WWW* www, DelayedCallback* callback, Object* behaviour, void* userData, CleanupUserData* cleanup);
void WWWDelayedCallback(Object* object, void* record);
void WWWDelayedCallCleanup(void* record);
