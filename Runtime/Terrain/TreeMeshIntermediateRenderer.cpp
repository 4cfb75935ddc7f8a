/*
 * Gives the destructor its one out-of-line definition, with default behaviour.
 */
#include "Runtime/Terrain/TreeMeshIntermediateRenderer.h"

TreeMeshIntermediateRenderer::~TreeMeshIntermediateRenderer() = default;
