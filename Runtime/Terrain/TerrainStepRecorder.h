#pragma once
// The run-time steps of the splat and detail databases are filled in by the renderer and
// vegetation work; until then each reports its name here so that the order in which the asset
// calls them can be watched. Null (the default) records nothing.

typedef void (*TerrainStepRecorder)(const char* step);
void SetTerrainStepRecorder(TerrainStepRecorder recorder);
void RecordTerrainStep(const char* step);
