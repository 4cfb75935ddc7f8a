#pragma once
// The engine pieces a mesh read needs, without the test framework: the class registry with
// Mesh and the message handler.

class Mesh;

void InitializeMeshFuzzEngine();
Mesh& ProduceFuzzMesh();
