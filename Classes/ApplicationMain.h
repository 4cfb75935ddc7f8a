#pragma once
// The application's whole run: its options, the shell's start, the engine runtime, then the
// application loop with the application delegate. Programs that run the application with a little
// of their own (the particle frames program) pass hooks; the application passes none.

struct ApplicationMainHooks
{
    // The name messages, help and the version line give.
    const char* programName = "corva-arcade";
    // After the shell's calls are added, before the engine runtime starts (class registrations).
    void (*beforeRuntime)() = nullptr;
    // After every presented frame, on the main thread.
    void (*framePresented)() = nullptr;
};

// Answers the process's exit status.
int RunApplicationMain(int argc, char** argv, const ApplicationMainHooks& hooks);
