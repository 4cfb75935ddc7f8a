// Writes shared-assets files with preload lists into a folder, as the starting corpus of the
// serialized-file fuzzer that reads them. Usage: PreloadDataFuzzSeeds FOLDER

#include <cstdio>
#include <string>

#include "Runtime/Player/Preload/PreloadData.h"
#include "Runtime/Serialize/SerializedFile/Tests/SerializedFileWriter.h"

using namespace SerializeTesting;

namespace
{
// Serializes a preload list with the given number of references into a fixture object. The table
// must hold an entry for each instance ID put into the list, so both are filled in the same loop.
FixtureObject Preload(SInt64 localID, const char* name, int references)
{
    PreloadData list(0, kCreateDeferRegistration);
    list.SetName(name);
    FixtureReferenceTable table;
    for (int i = 0; i < references; ++i)
    {
        PPtr<Object> reference;
        // For three references the IDs are 1000001, 1000003 and 1000005, mapped to the pairs {0,
        // 2}, {1, 3} and {0, 4}.
        reference.SetInstanceID(1000001 + 2 * i);
        list.m_Assets.push_back(reference);
        table[1000001 + 2 * i] = {i % 2, 2 + i};
    }
    FixtureObject object;
    object.localID = localID;
    object.classID = PreloadData::ClassID;
    object.bytes = SerializeObjectBytes(list, table);
    return object;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    FixtureFile shared;
    shared.objects.push_back(Preload(1, "preload", 3));
    shared.objects.push_back(Preload(2, "empty", 0));
    FixtureExternal external;
    external.path = "library/corva default resources";
    shared.externals.push_back(external);
    // Copied after the objects and the external are in place, so the two seeds differ in their
    // version alone.
    FixtureFile old = shared;
    old.version = 8;
    // The second file is not attempted when the first cannot be written; either failure gives exit
    // code 1.
    const bool written = WriteFileBytes(folder + "/preload-v9", WriteFixtureFile(shared)) &&
                         WriteFileBytes(folder + "/preload-v8", WriteFixtureFile(old));
    return written ? 0 : 1;
}
