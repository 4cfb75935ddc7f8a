#pragma once
// Handle machines (created with `new` by their _Initialize) hand their address to managed code as an
// opaque handle. Every entry point looks the handle up here before touching it, so a null, disposed,
// made-up or other-game handle is refused with a logged error instead of being dereferenced.

// Records a live machine of the game `word` (a string literal, e.g. "Dunvelo").
void RegisterMachineHandle(void* machine, const char* word);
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
