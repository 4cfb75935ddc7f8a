#pragma once
// The navigation module's class registration: the layers, the mesh asset, then the settings.

void RegisterNavMeshClasses();
