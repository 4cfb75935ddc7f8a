#pragma once
// A kit that records every call with its arguments and plays scripted answers: the identifiers of
// new outputs, renames reported through the collision callback during a push, the input
// descriptions of an engine handle, and a failure at a chosen call.

#include <map>
#include <string>
#include <vector>

#include "Platform/ProceduralKit/ProceduralKit.h"

class FakeProceduralKit final : public ProceduralKit
{
public:
    struct Rename
    {
        int kind;
        uint32_t previous, renamed;
    };

    FakeProceduralKit() { SetProceduralKit(this); }
    ~FakeProceduralKit() override { SetProceduralKit(nullptr); }

    // Calls by name, in order, with their arguments.
    std::vector<std::string> calls;
    std::vector<ProceduralKitChannelArrangement> arrangements;
    // The call named fails with the code on its n-th occurrence (1-based).
    std::string failCall;
    int failOccurrence = 1;
    int failCode = 7;
    uint32_t nextOutputIdentifier = 100;
    // Reported during the push of the given occurrence (1-based).
    std::map<int, std::vector<Rename>> renamesOnPush;
    std::vector<ProceduralKitInputDescription> descriptions;
    std::vector<uint8_t> linkedBytes{1, 2, 3, 4, 5, 6, 7, 8};
    int openContexts = 0;
    int openHandles = 0;
    int openEngines = 0;

    size_t Count(const std::string& prefix) const;

    int CreateLinkerContext(void** context, uint32_t version, int value) override;
    int SetLinkerCallback(void* context, int kind, ProceduralKitCollisionCallback callback) override;
    int CreateLinkerHandle(void** handle, void* context) override;
    int PushAssemblyMemory(void* handle, const void* data, uint32_t size) override;
    int CreateOutput(void* handle, uint32_t* newIdentifier, int formatCode, int mipmaps, int mode,
                     const ProceduralKitChannelArrangement& arrangement) override;
    int SetConstantInput(void* handle, uint32_t identifier, const int32_t values[4]) override;
    int SelectOutputs(void* handle, int mode, uint32_t identifier) override;
    int Link(void* handle, const void** data, size_t* length) override;
    int ReleaseLinkerHandle(void* handle) override;
    int ReleaseLinkerContext(void* context) override;
    int InitEngineHandle(void** engine, void* engineContext, const void* data, size_t length, void* reserved) override;
    int GetInputDescription(void* engine, uint32_t index, ProceduralKitInputDescription* description) override;
    int ReleaseEngineHandle(void* engine) override;

private:
    int Record(const std::string& name, const std::string& arguments);

    std::map<std::string, int> m_Occurrences;
    ProceduralKitCollisionCallback m_Callback = nullptr;
    int m_Pushes = 0;
    int m_Context = 0, m_Handle = 0, m_Engine = 0;
};
