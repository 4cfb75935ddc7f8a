/*
 * Forwards both conversions to one shared resolver pointer, held but not owned, and answers with
 * zeros while none is set.
 */
#include "Runtime/Serialize/Transfers/FileReferences.h"

namespace
{
FileReferenceResolver* g_Resolver = nullptr;
}

void SetFileReferenceResolver(FileReferenceResolver* resolver)
{
    g_Resolver = resolver;
}

FileReferenceResolver* GetFileReferenceResolver()
{
    return g_Resolver;
}

void InstanceIDToFileReference(SInt32 instanceID, SInt32& fileID, SInt32& pathID)
{
    fileID = 0;
    pathID = 0;
    if (g_Resolver && instanceID != 0)
        g_Resolver->InstanceIDToFileReference(instanceID, fileID, pathID);
}

SInt32 FileReferenceToInstanceID(SInt32 fileID, SInt32 pathID)
{
    // Only the pair (0, 0) is null: fileID 0 with pathID 5 still reaches the resolver.
    if (!g_Resolver || (fileID == 0 && pathID == 0))
        return 0;
    return g_Resolver->FileReferenceToInstanceID(fileID, pathID);
}
