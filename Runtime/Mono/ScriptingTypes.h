#pragma once
// The runtime's opaque handles as the engine names them. Only the runtime layer's own sources
// include the runtime's headers; everyone else sees these forward declarations.

#include <cstdint>

typedef struct _MonoClass MonoClass;
typedef struct _MonoClassField MonoClassField;
typedef struct _MonoMethod MonoMethod;
typedef struct _MonoType MonoType;
typedef struct _MonoImage MonoImage;
typedef struct _MonoDomain MonoDomain;
typedef struct _MonoObject MonoObject;
typedef struct _MonoString MonoString;
typedef struct _MonoArray MonoArray;
typedef struct _MonoException MonoException;
typedef struct MonoVTable MonoVTable;
typedef struct _MonoThread MonoThread;
typedef struct _MonoReflectionType MonoReflectionType;

// The object model's name for a managed object (Runtime/Core/Objects/Object.h).
struct ScriptingObject;

inline MonoObject* ToMonoObject(ScriptingObject* object)
{
    return reinterpret_cast<MonoObject*>(object);
}
inline ScriptingObject* ToScriptingObject(MonoObject* object)
{
    return reinterpret_cast<ScriptingObject*>(object);
}
