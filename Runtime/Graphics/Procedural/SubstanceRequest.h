#pragma once
// What moves through the procedural system's queues: a material, the input changes to apply
// before generating it, and the images generated for its output textures.

#include <map>
#include <string>

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Graphics/Procedural/SubstanceValue.h"

class ProceduralMaterial;
class ProceduralTexture;

// Pixels owned by the request, allocated under the procedural memory label. mipCount 0: the
// whole chain down to 1 x 1.
struct GeneratedImage
{
    UInt8* pixels = nullptr;
    UInt16 width = 0;
    UInt16 height = 0;
    UInt8 mipCount = 0;
};

struct SubstanceRequest
{
    explicit SubstanceRequest(ProceduralMaterial* owner) : material(owner) {}

    ProceduralMaterial* material;
    std::map<std::string, SubstanceValue> inputValues;
    std::map<ProceduralTexture*, GeneratedImage> outputImages;
};

// Frees the request with the pixels of every image in it.
void FreeSubstanceRequest(SubstanceRequest* request);
