#pragma once
// The navigation module's class registration: the layers, the mesh asset, the agent, then the settings.

void RegisterNavMeshClasses();
