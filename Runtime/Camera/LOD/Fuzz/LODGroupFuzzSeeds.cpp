// Writes serialized files holding LOD groups into a folder, as more of the starting corpus of
// the serialized-file fuzzer: level and renderer counts for it to push past the stream.
// Usage: LODGroupFuzzSeeds FOLDER

#include <cstdio>
#include <string>

#include "Runtime/Camera/LOD/LODGroup.h"
#include "Runtime/Serialize/SerializedFile/Tests/SerializedFileWriter.h"

using namespace SerializeTesting;

namespace
{
constexpr int kGameObjectID = 901;
constexpr int kFirstRendererID = 1001;

FixtureObject Group(SInt64 localID, int levels, float transitionHeight)
{
    LODGroup group(0, kCreateDeferRegistration);
    group.ResetToDefaults();
    group.SetSize(2.0f);
    group.SetLocalReferencePoint(Vector3f(0.5f, 1.0f, -0.5f));
    group.SetScreenRelativeTransitionHeight(transitionHeight);
    for (int i = 0; i < levels; ++i)
    {
        LOD level;
        level.screenRelativeHeight = 0.8f / (float)(i + 1);
        for (int r = 0; r <= i % 3; ++r)
            level.renderers.push_back(LODRenderer{PPtr<Renderer>(kFirstRendererID + r)});
        group.GetLODs().push_back(level);
    }
    const FixtureReferenceTable references = {{kGameObjectID, {0, 1}},
                                              {kFirstRendererID, {0, 10}},
                                              {kFirstRendererID + 1, {0, 11}},
                                              {kFirstRendererID + 2, {0, 12}}};
    FixtureObject object;
    object.localID = localID;
    object.classID = LODGroup::ClassID;
    object.bytes = SerializeObjectBytes(group, references);
    return object;
}
} // namespace

int main(int argc, char** argv)
{
    std::string folder;
    if (!SeedFolderArgument(argc, argv, folder))
        return 2;
    FixtureFile groups;
    groups.objects = {Group(2, 3, 0.0f), Group(3, 8, 0.05f), Group(4, 0, 0.0f)};
    return WriteFixtureSeeds(folder, InBothByteOrders("lodgroups", groups)) ? 0 : 1;
}
