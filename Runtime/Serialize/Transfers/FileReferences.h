#pragma once
// The conversion between instance IDs and the file references stored in serialized files.
// The persistent manager installs the resolver; without one every reference is the null one.

#include "Runtime/Core/BaseTypes.h"

class FileReferenceResolver
{
public:
    virtual ~FileReferenceResolver() = default;
    virtual void InstanceIDToFileReference(SInt32 instanceID, SInt32& fileID, SInt32& pathID) = 0;
    virtual SInt32 FileReferenceToInstanceID(SInt32 fileID, SInt32 pathID) = 0;
};

void SetFileReferenceResolver(FileReferenceResolver* resolver);
FileReferenceResolver* GetFileReferenceResolver();
void InstanceIDToFileReference(SInt32 instanceID, SInt32& fileID, SInt32& pathID);
SInt32 FileReferenceToInstanceID(SInt32 fileID, SInt32 pathID);
