// CorvaEngine.TextAsset: the asset's text and its bytes.
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Objects/TextAsset.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/ScriptBindings/BuiltinBindings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"

namespace
{
// Up to the first NUL byte.
MonoString* TextAsset_get_text(MonoObject* self)
{
    // Raises for a wrapper without a native TextAsset, so the pointer needs no null check below.
    TextAsset* asset = ScriptingObjectToObjectOrRaise<TextAsset>(self);
    // c_str() drops the stored length: a five-byte text "ab", NUL, "cd" becomes "ab" here, while
    // get_bytes returns all five bytes.
    return CreateScriptingStringFromCString(asset->GetScript().c_str());
}

// Every byte of the text, NULs included.
MonoArray* TextAsset_get_bytes(MonoObject* self)
{
    TextAsset* asset = ScriptingObjectToObjectOrRaise<TextAsset>(self);
    ScriptingManager* manager = GetScriptingManagerIfExists();
    // Mono's own byte class steps in when there is no scripting manager yet or its byteClass is
    // null.
    MonoClass* byteClass = manager && manager->GetCommonClasses().byteClass ? manager->GetCommonClasses().byteClass
                                                                             : mono_get_byte_class();
    const std::string& text = asset->GetScript();
    // The element size is 1, so the element count equals the byte count.
    return CreateScriptingArrayFromData(byteClass, text.data(), (int)text.size(), 1);
}

// The casts to void* drop the signatures, so the compiler cannot check them against the managed
// declarations.
const InternalCallEntry kTextAssetCalls[] = {
    {"CorvaEngine.TextAsset::get_text", (const void*)&TextAsset_get_text},
    {"CorvaEngine.TextAsset::get_bytes", (const void*)&TextAsset_get_bytes},
};
} // namespace

void AddTextAssetBindings()
{
    AddInternalCallTable(MakeInternalCallTable(kTextAssetCalls));
}
