#pragma once
// The vertex attribute naming every GLSL program of the engine follows: the row index is the order in
// which attributes are bound; texture coordinate set k sits at GL location 3 + k.

struct VertexAttributeRow
{
    const char* glslName;
    int glLocation;  // -1: never bound
    const char* semantic;
    int shaderInputTarget;
};

constexpr int kVertexAttributeRowCount = 12;
extern const VertexAttributeRow kVertexAttributeTable[kVertexAttributeRowCount];
