#pragma once
// Linking a batch of procedural materials through the kit: each package's assembly pushed once,
// each output texture's channels and format arranged, the outputs selected, one linked data
// shared by every material of the batch, and each input's place in it looked up.

#include <vector>

#include "Runtime/Core/BaseTypes.h"

class ProceduralMaterial;
class ProceduralTexture;
struct ProceduralKitChannelArrangement;
struct SubstanceInput;

// Failures are logged and mark the materials they concern broken. The caller holds the substance
// mutex.
void PackSubstances(const std::vector<ProceduralMaterial*>& batch);
// The first nonzero kit error, else 0.
int ShuffleOutputs(void* linkerHandle, const std::vector<ProceduralTexture*>& textures,
                   std::vector<SubstanceInput>& inputs);
// The linker reports renamed identifiers of the material being packed.
void OnLinkerIdentifierCollision(void* unused, int kind, UInt32 previous, UInt32 renamed);

// The arrangement and output format code handed to the kit for a texture.
ProceduralKitChannelArrangement MakeChannelArrangement(const ProceduralTexture& texture);
int OutputFormatCode(int uploadFormat);
