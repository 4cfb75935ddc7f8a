#pragma once
// The deferred loop's working context and its two geometry passes. RenderLoop::RenderPrepass sorts
// the opaque list once, then the base pass writes normals and the stencil lighting classes, the
// light pass fills the light buffer, and the final pass draws every object again reading it.

#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"

#include <cstddef>

class BatchRenderer;
class RenderTexture;
struct LightLayerStencilTable;
namespace Corva
{
class Material;
}

struct PrepassContext
{
    PrepassContext(RenderLoop& owner, RenderObjectDataContainer& list);

    RenderLoop* loop;
    RenderObjectDataContainer* objects;
    // Indices into the sorted list, shared by the base and final passes.
    dynamic_array<int> drawOrder;
    BatchRenderer* batch = nullptr;
};

// The subshader an entry's deferred passes come from, -1 when its shader has none.
int PrepassSubShader(const RenderObjectData& data);

// Entries without a deferred subshader go to leftOver; receivers within the shadow distance grow
// the bounds. Returns the normals texture (registered with the loop).
RenderTexture* RenderPrepassBasePass(PrepassContext& context, RenderTexture* cameraTarget,
                                     const LightLayerStencilTable& layers, RenderObjectDataContainer& leftOver,
                                     MinMaxAABB& bounds);
void RenderPrepassFinalPass(PrepassContext& context, RenderTexture* cameraTarget, RenderTexture* lightBuffer, bool hdr,
                            bool linear);
// The deferred base-pass order: sorting layer, sorting order, queue, lightmap index, static batch
// index descending, material, then nearest first.
void SortPrepassObjects(RenderObjectDataContainer& objects);

// A material of one of the deferred loop's built-in shaders, made once and kept for the run: the
// game's shader of that name when the script mapper has one, else the engine's own text of it.
// shaderID and materialID remember what was made (made again once they no longer resolve); null
// when the shader does not run here.
Corva::Material* PrepassBuiltinMaterial(const char* shaderName, const unsigned char* text, size_t size, int& shaderID,
                                        int& materialID);
