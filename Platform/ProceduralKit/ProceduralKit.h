#pragma once
// The procedural texture kit's linker and engine, as the procedural materials use them. Every call
// answers an error code, 0 for success. This engine ships no kit: its one backend answers
// kProceduralKitUnavailable to every call.

#include <cstddef>
#include <cstdint>

constexpr int kProceduralKitUnavailable = 1;

struct ProceduralKitChannel
{
    uint32_t sourceOutput;
    uint32_t sourceChannel;
    float a;
    float b;
};

// One entry per destination channel, then a flag.
struct ProceduralKitChannelArrangement
{
    ProceduralKitChannel channels[4];
    uint32_t flag;
};
static_assert(sizeof(ProceduralKitChannel) == 16, "the kit reads 16-byte channel entries");

// The first word is the input's identifier in the linked data.
struct ProceduralKitInputDescription
{
    uint32_t identifier;
    uint32_t type;
};

// kind 0: an output, 1: an input; previous and renamed identifiers.
typedef void (*ProceduralKitCollisionCallback)(void* context, int kind, uint32_t previous, uint32_t renamed);

class ProceduralKit
{
public:
    virtual ~ProceduralKit() = default;

    virtual int CreateLinkerContext(void** context, uint32_t version, int value) = 0;
    virtual int SetLinkerCallback(void* context, int kind, ProceduralKitCollisionCallback callback) = 0;
    virtual int CreateLinkerHandle(void** handle, void* context) = 0;
    virtual int PushAssemblyMemory(void* handle, const void* data, uint32_t size) = 0;
    virtual int CreateOutput(void* handle, uint32_t* newIdentifier, int formatCode, int mipmaps, int mode,
                             const ProceduralKitChannelArrangement& arrangement) = 0;
    virtual int SetConstantInput(void* handle, uint32_t identifier, const int32_t values[4]) = 0;
    virtual int SelectOutputs(void* handle, int mode, uint32_t identifier) = 0;
    // The data stays valid until the handle is released.
    virtual int Link(void* handle, const void** data, size_t* length) = 0;
    virtual int ReleaseLinkerHandle(void* handle) = 0;
    virtual int ReleaseLinkerContext(void* context) = 0;
    virtual int InitEngineHandle(void** engine, void* engineContext, const void* data, size_t length,
                                 void* reserved) = 0;
    // Nonzero past the last input.
    virtual int GetInputDescription(void* engine, uint32_t index, ProceduralKitInputDescription* description) = 0;
    virtual int ReleaseEngineHandle(void* engine) = 0;
};

// The kit in use: the unavailable one unless another is installed.
ProceduralKit& GetProceduralKit();
// Null restores the unavailable kit.
void SetProceduralKit(ProceduralKit* kit);
