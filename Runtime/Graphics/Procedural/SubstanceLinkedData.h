#pragma once
// Linked procedural data shared by every material packed together, with the engine handle opened
// on it; counted by the materials that hold it.

struct SubstanceLinkedData
{
    void* linkedData;
    void* engineHandle;
    int referenceCount;
};
