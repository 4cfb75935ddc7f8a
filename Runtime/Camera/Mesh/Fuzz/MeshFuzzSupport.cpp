/*
 * Brings up the class registry and the message handler once per process, then hands out a newly
 * registered Mesh on each call. Mesh registers its callbacks before the classes are initialised,
 * and the caller destroys the mesh it gets.
 */
#include "Runtime/Camera/Mesh/Fuzz/MeshFuzzSupport.h"

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/EngineClassTable.h"

void InitializeMeshFuzzEngine()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    Mesh::RegisterClassCallbacks();
    RegisterEngineClassCallbacks();
    Object::InitializeAllClasses();
    Object::CallClassInitCallbacks();
    MessageHandler::StaticInitialize();
    GetMessageHandler()->Initialize();
}

Mesh& ProduceFuzzMesh()
{
    InitializeMeshFuzzEngine();
    return *static_cast<Mesh*>(Object::Produce(Mesh::ClassID, 0, kMemBaseObject, kCreateAndRegister));
}
