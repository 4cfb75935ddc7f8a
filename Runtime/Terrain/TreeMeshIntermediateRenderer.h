#pragma once
// The renderer of one sub mesh of one mesh tree. Its storage belongs to the tree renderer's
// block allocator, which gives it back all at once: destroying one runs the renderer's teardown
// and frees nothing (the base class's delete would hand the block to its own pool).

#include <cstddef>

#include "Runtime/Camera/MeshIntermediateRenderer.h"

class TreeMeshIntermediateRenderer : public MeshIntermediateRenderer
{
public:
    TreeMeshIntermediateRenderer() = default;
    ~TreeMeshIntermediateRenderer() override;

    static void* operator new(size_t, void* storage) { return storage; }
    static void operator delete(void*) {}
};
