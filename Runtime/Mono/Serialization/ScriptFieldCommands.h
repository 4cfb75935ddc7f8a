#pragma once
// Which fields of a managed class are serialized and the command lists that move them, built once
// per script class and published on its MonoScriptCache.

#include <string>

#include "Runtime/Mono/Serialization/ScriptFieldCommand.h"

class MonoScriptCache;
struct CommonScriptingClasses;

struct ScriptFieldBuildContext
{
    MonoClass* klass = nullptr;
    const CommonScriptingClasses* common = nullptr;
    int depth = 0;
    ScriptFieldTransferKey key;
};

// One candidate field while a list is built.
struct ScriptFieldDescriptor
{
    MonoClassField* field = nullptr;
    MonoClass* fieldClass = nullptr;
    MonoType* fieldType = nullptr;
    int typeCode = 0;
    int attributeFlags = 0;
    const char* name = nullptr;
    ScriptFieldTransferKey key;
    UInt32 metaFlags = 0;
    int depth = 0;
    const CommonScriptingClasses* common = nullptr;
};

// The published list of the key, building and publishing all four on first use; null without a
// cache.
const ScriptFieldCommandList* GetScriptFieldCommands(MonoScriptCache* cache, ScriptFieldTransferKey key);
// Appends the commands of a class; parentLevel is true when called for a base class.
void BuildScriptFieldCommands(const ScriptFieldBuildContext& context, ScriptFieldCommandList& out, bool parentLevel);
bool IsSerializableScriptField(MonoClass* buildingClass, ScriptFieldDescriptor& descriptor);
bool IsArrayOrListClass(MonoClass* klass);
bool IsSerializableScriptClass(MonoClass* klass);
// "PPtr<$" + class name + ">", the type-tree name of references to script-visible engine objects.
std::string MakeManagedPPtrTypeName(MonoClass* klass);
// The common classes of the scripting manager, or null before the assemblies are loaded.
const CommonScriptingClasses* GetScriptFieldCommonClasses();
