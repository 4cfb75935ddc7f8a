#pragma once
// The fixed sequences that bring the engine up (without and with graphics) and take it down.

#include <string>

// Both always answer true. The graphics one runs once per process; a second call does nothing.
bool InitializeEngine();
bool InitializeEngineGraphics();
void CleanupEngine();
// The engine's version with the commit the build was configured from, as the start-up line names it:
// "4.5.5p5 (9bf8596de4d4)".
std::string EngineVersionText();
// Destroys every scene object, then every other object and the global managers but slot 0.
void CleanupAllObjects();

// The processor count the job scheduler is sized from; tests replace it. Null restores the
// machine's count.
using ProcessorCountSource = int (*)();
void SetEngineProcessorCountSource(ProcessorCountSource source);
// min(processor count - 1, 128), never below 0.
int GetEngineJobWorkerCount();
