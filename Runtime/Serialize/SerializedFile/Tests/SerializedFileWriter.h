#pragma once
// Test-only: lays out serialized files (header, metadata, object table, external references,
// object data) so that tests, the benchmark and the fuzzer can make the files the reader takes.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Core/BaseTypes.h"

class Object;
class TypeTree;

namespace SerializeTesting
{
struct FixtureObject
{
    SInt64 localID = 0;
    int classID = 0;
    SInt32 typeID = -1;  // -1: the class ID
    UInt16 destroyed = 0;
    std::vector<UInt8> bytes;
    // Overrides of the table's start and size (relative to the data area); -1 keeps the real ones.
    SInt64 byteStartOverride = -1;
    SInt64 byteSizeOverride = -1;
};

struct FixtureExternal
{
    std::string path;
    SInt32 type = 0;
    UInt32 guid[4] = {0, 0, 0, 0};
};

// A class's type tree as an older writer stored it (not owned).
struct FixtureTypeTree
{
    int classID = 0;
    const TypeTree* tree = nullptr;
};

struct FixtureFile
{
    UInt32 version = 9;
    bool bigEndian = false;
    std::string versionText = "4.5.5p5";
    SInt32 targetPlatform = 9;
    // Written as the count; the trees below follow it (the count may claim more than are given).
    SInt32 typeTreeCount = 0;
    std::vector<FixtureTypeTree> typeTrees;
    bool longIDs = false;
    std::vector<FixtureObject> objects;
    std::vector<FixtureExternal> externals;
    std::string trailingText;
};

// The whole file. Version 9 puts the metadata after the header and the data (aligned to 16,
// each object to 8) after it; older versions put the objects first and the metadata last.
std::vector<UInt8> WriteFixtureFile(const FixtureFile& file);

// An object's bytes as its write transfer makes them. References are written as file
// references through the table {instance ID -> (local file ID, local ID)}; others as null.
typedef std::map<int, std::pair<SInt32, SInt32>> FixtureReferenceTable;
std::vector<UInt8> SerializeObjectBytes(Object& object, const FixtureReferenceTable& references = {});

bool WriteFileBytes(const std::string& path, const std::vector<UInt8>& bytes);

// The seed generators' command line: the one argument is the folder the seeds go into. False, with
// the usage on stderr, for any other arguments (the generator then exits with status 2).
bool SeedFolderArgument(int argc, char** argv, std::string& folder);
typedef std::vector<std::pair<std::string, FixtureFile>> FixtureSeeds;
// The file under `name` as made and under "name-big" in big-endian byte order.
FixtureSeeds InBothByteOrders(const std::string& name, const FixtureFile& file);
// Each file written as FOLDER/NAME.assets; false, naming the folder on stderr, at the first that
// cannot be written.
bool WriteFixtureSeeds(const std::string& folder, const FixtureSeeds& seeds);
std::vector<UInt8> HexToBytes(const char* hex);
} // namespace SerializeTesting
