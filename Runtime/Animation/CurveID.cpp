/*
 * Hashes the path and attribute texts of a curve's identity and numbers distinct identities
 * through a hash set. InitCurveIDLookup has to run before the first insertion, as the set cannot
 * work without its two reserved keys.
 */
#include "Runtime/Animation/CurveID.h"

#include <cstring>

UInt32 ElfHashString(const char* text)
{
    UInt32 h = 0;
    if (!text)
        return 0;
    for (const char* c = text; *c; ++c)
    {
        // Bytes above 0x7F count as negative, as a signed char widens.
        h = (h << 4) + UInt32(SInt32(SInt8(*c)));
        const UInt32 g = h & 0xF0000000u;
        // Folds the top four bits into bits 4 to 7 before they are cleared, since the next shift
        // would push them out.
        if (g)
            h ^= g >> 24;
        h &= ~g;
    }
    return h;
}

CurveID::CurveID(const char* inPath, int inClassID, const char* inAttribute, MonoScript* inScript, UInt32 inHash)
    : path(inPath ? inPath : ""), classID(inClassID), attribute(inAttribute ? inAttribute : ""), script(inScript),
      hash(inHash ? inHash : ComputeHash(inPath, inAttribute))
{
}

UInt32 CurveID::ComputeHash(const char* path, const char* attribute)
{
    const UInt32 hash = ElfHashString(path) ^ ElfHashString(attribute) ^ 4u;
    return hash < 2 ? 2 : hash;
}

bool CurveIDEqual::operator()(const CurveID& a, const CurveID& b) const
{
    return a.hash == b.hash && a.classID == b.classID && a.script == b.script && std::strcmp(a.path, b.path) == 0 &&
           std::strcmp(a.attribute, b.attribute) == 0;
}

void InitCurveIDLookup(CurveIDLookup& lookup)
{
    CurveID empty;
    empty.hash = 0;
    lookup.set_empty_key(empty);
    CurveID deleted;
    deleted.hash = 1;
    lookup.set_deleted_key(deleted);
    lookup.resize(1024);
}

int InsertCurveIDIntoLookup(CurveIDLookup& lookup, const CurveID& id)
{
    lookup.resize(lookup.size() + 1);
    CurveID entry = id;
    entry.index = int(lookup.size());
    // An equal entry already in the set is left as it is, so its old index comes back and the one
    // just set is dropped.
    return lookup.insert(entry).first->index;
}
