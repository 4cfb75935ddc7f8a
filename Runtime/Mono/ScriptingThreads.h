#pragma once
// Which threads may run managed code. Asking the runtime from a thread it does not know aborts
// the process, so attachment is kept in a thread-local flag: set for the main thread at start,
// by the four-slot table of foreign threads, and for life by AttachScriptingThreadForLife.

#include "Runtime/Mono/ScriptingTypes.h"

bool IsScriptingThreadAttached();
// The thread that starts the runtime.
void MarkMainScriptingThreadAttached();
// "Thread is not attached to scripting runtime" (error, mode flags 0x40001).
void LogThreadNotAttached();

constexpr int kScriptingThreadSlots = 4;
// Counted attachment of foreign threads; null when all four slots belong to other threads.
MonoThread* AttachScriptingThread(MonoDomain* domain);
// True when the calling thread had a slot; the last detach detaches it from the runtime.
bool DetachScriptingThread();
// Detaches every foreign thread still in the table (cleanup at quit).
void DetachAllScriptingThreads();

// For callbacks a platform framework may deliver on any thread: the attachment is set to none on
// the main thread, else to the calling thread's counted attachment (AttachScriptingThread in the
// root domain), which the caller gives back with DetachScriptingThread.
void AttachScriptingThreadIfNotMain(MonoThread*& attachment);

// A thread that stays attached until it ends (the preload manager's loading thread); not one
// of the four slots.
bool AttachScriptingThreadForLife(MonoDomain* domain);
// Called by that thread as it ends; does nothing on a thread not attached by the call above.
void DetachScriptingThreadForLife();
