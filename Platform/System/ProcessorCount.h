#pragma once
// The number of processor cores the engine may use; the job scheduler sizes its pool from it.

// Always at least 1.
int GetProcessorCount();
