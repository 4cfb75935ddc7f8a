#pragma once
// The terrain module's class registration: the terrain asset, then the tree component.

void RegisterTerrainClasses();
