#pragma once
// Handle machines (created with `new` by their _Initialize) hand their address to managed code as an
// opaque handle. Every entry point looks the handle up here before touching it, so a null, disposed,
// made-up or other-game handle is refused with a logged error instead of being dereferenced.

// Whether a new machine of the game `word` may be registered: not when one of that game is live already
// (each game converts into one staging buffer, which a second machine would share and whose _Dispose
// would free it under the other), nor when the table is full. A refusal is logged as "<entry>: ...".
// _Initialize asks before it allocates anything.
bool CanRegisterMachineHandle(const char* entry, const char* word);
// Records a live machine of the game `word` (a string literal, e.g. "Dunvelo"); false, with the refusal
// logged, when CanRegisterMachineHandle says no. The caller then frees the machine: an unregistered handle
// would be refused by every later call and never disposed.
bool RegisterMachineHandle(const char* entry, void* machine, const char* word);
// Forgets it; called by _Dispose before the object is deleted.
void ForgetMachineHandle(const void* machine);

// The machine when `handle` is a live machine of `word`; otherwise logs "<entry>: ..." and answers null.
void* FindMachineHandle(const char* entry, const void* handle, const char* word);

template <class Machine>
Machine* FindMachine(const char* entry, const void* handle, const char* word)
{
    return static_cast<Machine*>(FindMachineHandle(entry, handle, word));
}

// Number of live handles (tests).
int LiveMachineHandleCount();
// The live machine of the game `word`, or null (benchmarks that time the machine a session runs).
void* LiveMachineHandleOf(const char* word);
