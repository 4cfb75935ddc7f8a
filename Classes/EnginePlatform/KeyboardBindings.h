#pragma once
// The internal calls of the managed TouchScreenKeyboard and iPhoneKeyboard over the shell's
// keyboard requests.

#include <cstdint>

// What the managed keyboard's constructor packs by reference: five int32, the last four flags
// that any non-zero value raises.
struct KeyboardArguments
{
    int32_t keyboardType;
    int32_t autocorrection;
    int32_t multiline;
    int32_t secure;
    int32_t alert;
};
static_assert(sizeof(KeyboardArguments) == 20, "the managed keyboard arguments are 20 bytes");

// Requests freed by Destroy since start-up, and how many of those were freed on a thread other
// than the main one (none should be: a finaliser's Destroy hands the free to the main thread).
int GetKeyboardRequestsFreed();
int GetKeyboardRequestsFreedOffMainThread();

// Adds both classes' tables to the start-up registration; before the scripting runtime starts.
void AddKeyboardBindings();
