#pragma once
// Every internal-call table of the shell: the engine's own tables cannot name the shell, so the
// application, the managed test host and the tests that check the registration add these.

// Adds the game-center, display, screen, input, keyboard, notification and device tables to the
// start-up registration; before the scripting runtime starts. Adding them twice adds them once.
void AddShellBindings();
