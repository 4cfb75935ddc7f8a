#pragma once
// Shader properties by stable integer ID: ordinary names are numbered in order of first use;
// names of the graphics layer's built-in tables carry their table in the top two bits.

#include "Runtime/Core/BaseTypes.h"

enum ShaderPropertyKind : UInt32
{
    kShaderPropertyOrdinary = 0x00000000,
    kShaderPropertyBuiltinVector = 0x40000000,
    kShaderPropertyBuiltinMatrix = 0x80000000,
    kShaderPropertyBuiltinTexture = 0xC0000000,
    kShaderPropertyKindMask = 0xC0000000,
};

struct ShaderPropertyName
{
    int index = -1;

    void Init(const char* name);
    // "<noninit>" for -1 and for an ordinary ID no name has.
    const char* GetName() const;
    // The ID of the last name (in name order) whose hash matches, -1 when none does.
    static int FindByHash(UInt32 hash);
    // Whether Init ever answered this ID: an ordinary number already handed out, or a built-in
    // table's index that names an entry. Scripts pass IDs as plain integers.
    static bool IsGivenID(int id);
    // Frees the name table and the graphics layer's built-in tables. The counter keeps counting.
    static void Cleanup();
};

// The lowest 28 bits of the CRC-32 of the name; the hashed names of property animations.
UInt32 ShaderPropertyNameHash(const char* name);

// What the names need of the graphics layer: its built-in parameter tables.
class BuiltinShaderParamNames
{
public:
    virtual ~BuiltinShaderParamNames() = default;
    virtual void Init() = 0;
    virtual void Cleanup() = 0;
    virtual bool FindVectorParam(const char* name, int& outIndex) = 0;
    virtual bool FindMatrixParam(const char* name, int& outIndex) = 0;
    virtual bool FindTexture(const char* name, int& outIndex) = 0;
    virtual const char* GetVectorParamName(int index) = 0;
    virtual const char* GetMatrixParamName(int index) = 0;
    virtual const char* GetTextureName(int index) = 0;
};
// Without tables every name is an ordinary one.
void SetBuiltinShaderParamNames(BuiltinShaderParamNames* tables);
