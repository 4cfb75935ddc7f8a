#pragma once
// The terrain module's class registration: the terrain collider, the terrain asset, then the tree
// component.

void RegisterClass_TerrainCollider();
void RegisterTerrainClasses();
