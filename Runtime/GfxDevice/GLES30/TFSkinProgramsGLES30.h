#pragma once
// The generated skinning programs of transform feedback, one per key, cached until the device goes.

#include <cstdint>
#include <string>

struct TFSkinProgramKey
{
    uint32_t channelMask = 0;
    int bonesPerVertex = 0;
    int methodKind = 0;
    int roundedBoneCount = 0;

    bool operator<(const TFSkinProgramKey& other) const;
};

struct TFSkinProgram
{
    unsigned program = 0;
    unsigned vertexShader = 0;
    // Uniform location (uniform and texture methods) or block index (uniform-buffer method).
    int boneLocation = -1;
    int vertexLocation = -1;
    int normalLocation = -1;
    int tangentLocation = -1;
    int boneIndicesLocation = -1;
    int boneWeightsLocation = -1;
};

// The vertex shader text of a key.
std::string BuildTFSkinVertexShaderText(const TFSkinProgramKey& key);

// The cached program of the key, built on first use; null when it could not be built (the messages
// are printed once: a failed key stays failed). `boundProgram`: the device's current-program record.
const TFSkinProgram* GetTFSkinProgram(const TFSkinProgramKey& key, unsigned& boundProgram);

// Deletes every cached program, its vertex shader and the shared fragment shader.
void DeleteTFSkinPrograms();
