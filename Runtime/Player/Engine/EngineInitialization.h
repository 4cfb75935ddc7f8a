#pragma once
// The fixed sequences that bring the engine up (without and with graphics) and take it down.

// Both always answer true. The graphics one runs once per process; a second call does nothing.
bool InitializeEngine();
bool InitializeEngineGraphics();
void CleanupEngine();
// Destroys every scene object, then every other object and the global managers but slot 0.
void CleanupAllObjects();

// The processor count the job scheduler is sized from; tests replace it. Null restores the
// machine's count.
using ProcessorCountSource = int (*)();
void SetEngineProcessorCountSource(ProcessorCountSource source);
// min(processor count - 1, 128), never below 0.
int GetEngineJobWorkerCount();
