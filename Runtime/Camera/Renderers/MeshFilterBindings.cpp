// CorvaEngine.MeshFilter: the filter's own mesh and the shared one it names.
#include <mono/metadata/object.h>

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/Renderers/MeshFilter.h"
#include "Runtime/ScriptBindings/BuiltinBindings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"

namespace
{
// Dereferences the conversion's result directly, so it relies on the helper raising an error
// instead of returning null.
MeshFilter& Self(MonoObject* self)
{
    return *ScriptingObjectToObjectOrRaise<MeshFilter>(self);
}

// Reading this property can change the filter: a new copy becomes its shared mesh and reaches the
// renderer.
MonoObject* MeshFilter_get_mesh(MonoObject* self)
{
    return ScriptingWrapperFor(Self(self).GetMeshForScript());
}

// Works from the instance ID without resolving the mesh here, and leaves the filter unchanged.
MonoObject* MeshFilter_get_sharedMesh(MonoObject* self)
{
    return ScriptingWrapperForPPtr(Self(self).GetSharedMesh().GetInstanceID());
}

void MeshFilter_set_sharedMesh(MonoObject* self, MonoObject* mesh)
{
    Self(self).SetSharedMesh(PPtrFromScriptingObject<Mesh>(mesh));
}

// Mono finds an internal call by its name, so each string must match the managed class and method.
const InternalCallEntry kMeshFilterCalls[] = {
    {"CorvaEngine.MeshFilter::get_mesh", (const void*)&MeshFilter_get_mesh},
    {"CorvaEngine.MeshFilter::get_sharedMesh", (const void*)&MeshFilter_get_sharedMesh},
    {"CorvaEngine.MeshFilter::set_sharedMesh", (const void*)&MeshFilter_set_sharedMesh},
};
} // namespace

void AddMeshFilterBindings()
{
    AddInternalCallTable(MakeInternalCallTable(kMeshFilterCalls));
}
