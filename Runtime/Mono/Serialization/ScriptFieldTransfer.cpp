/*
 * Picks the command list for a script instance and runs it over that instance's fields. The four
 * public overloads differ only in the key they pass to RunOverInstance, which takes the cached
 * list when there is one and otherwise builds a list for this one call.
 */
#include "Runtime/Mono/Serialization/ScriptFieldTransfer.h"

#include "Runtime/Mono/ScriptingThreads.h"
#include "Runtime/Mono/Serialization/ScriptFieldCommands.h"
#include "Runtime/Mono/Serialization/ScriptFieldRoutines.h"

namespace
{
// The transfer arrives as a bare pointer, so the key is all that tells which transfer it is; each
// overload must pass the key of its own type.
void RunOverInstance(void* transfer, MonoObject* instance, MonoClass* klass, MonoScriptCache* cache,
                     ScriptFieldTransferKey key)
{
    // A null instance or class transfers nothing and logs nothing, whereas an unattached thread is
    // logged.
    if (!instance || !klass)
        return;
    if (!IsScriptingThreadAttached())
    {
        LogThreadNotAttached();
        return;
    }
    ScriptFieldInstance record;
    record.isObject = true;
    record.base = instance;
    if (const ScriptFieldCommandList* list = GetScriptFieldCommands(cache, key))
    {
        RunScriptFieldCommands(list->begin(), list->end(), transfer, record);
        return;
    }
    const CommonScriptingClasses* common = GetScriptFieldCommonClasses();
    if (!common)
        return;
    // Lives until the function returns, so the run below must finish before then.
    ScriptFieldCommandList temporary(kMemTempAlloc);
    ScriptFieldBuildContext context;
    context.klass = klass;
    context.common = common;
    context.key = key;
    BuildScriptFieldCommands(context, temporary, false);
    RunScriptFieldCommands(temporary.begin(), temporary.end(), transfer, record);
}
} // namespace

void TransferScriptFields(BinaryWriteTransfer& transfer, MonoObject* instance, MonoClass* klass, MonoScriptCache* cache)
{
    RunOverInstance(&transfer, instance, klass, cache, kScriptFieldWriteKey);
}

void TransferScriptFields(BinaryReadTransfer& transfer, MonoObject* instance, MonoClass* klass, MonoScriptCache* cache)
{
    RunOverInstance(&transfer, instance, klass, cache, kScriptFieldReadKey);
}

void TransferScriptFields(PPtrRemapTransfer& transfer, MonoObject* instance, MonoClass* klass, MonoScriptCache* cache)
{
    RunOverInstance(&transfer, instance, klass, cache, kScriptFieldRemapKey);
}

void TransferScriptFields(TypeTreeBuilder& transfer, MonoObject* instance, MonoClass* klass, MonoScriptCache* cache)
{
    RunOverInstance(&transfer, instance, klass, cache, kScriptFieldTypeTreeKey);
}
