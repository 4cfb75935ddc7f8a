#pragma once
// The text-named identity of one property a legacy clip animates (path below the animated root,
// class, attribute and, for scripts, the script) and the set that gives each distinct one a dense
// index. The strings and the script are the clip's: an ID owns nothing.

#include <sparsehash/dense_hash_set>

#include "Runtime/Core/BaseTypes.h"

class MonoScript;

// The ELF hash of the text, bytes taken as signed; 0 for an empty text.
UInt32 ElfHashString(const char* text);

struct CurveID
{
    const char* path = "";
    int classID = -1;
    const char* attribute = "";
    MonoScript* script = nullptr;
    // hash(path) ^ hash(attribute) ^ 4, never below 2 (0 and 1 mark the set's empty and deleted
    // buckets); class and script do not enter it.
    UInt32 hash = 0;
    int index = -1;

    CurveID() = default;
    CurveID(const char* inPath, int inClassID, const char* inAttribute, MonoScript* inScript, UInt32 inHash);
    // The hash, computed now when cachedHash is 0; the clip's curve records cache it.
    static UInt32 ComputeHash(const char* path, const char* attribute);
};

struct CurveIDHasher
{
    size_t operator()(const CurveID& id) const { return id.hash; }
};

// Same hash, class and script, and the same path and attribute texts.
struct CurveIDEqual
{
    bool operator()(const CurveID& a, const CurveID& b) const;
};

typedef google::dense_hash_set<CurveID, CurveIDHasher, CurveIDEqual> CurveIDLookup;

// An empty lookup with its empty key (hash 0) and deleted key (hash 1), sized for 1024 IDs.
void InitCurveIDLookup(CurveIDLookup& lookup);
// The index of the ID in the lookup: a new one gets the number of entries before it, a duplicate
// the index it was first given.
int InsertCurveIDIntoLookup(CurveIDLookup& lookup, const CurveID& id);
