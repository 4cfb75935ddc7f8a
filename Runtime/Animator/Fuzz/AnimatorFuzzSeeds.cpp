// Writes the seeds of the animator read fuzzer into the folder given as the argument: the test
// writer's humanoid avatar constant, controller constant and curves, each behind its kind byte.

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/Animator/Tarvolo/Tests/TarvoloTestSupport.h"
#include "Runtime/Core/Math/AnimationCurveSerialize.h"
#include "Runtime/Serialize/SerializedFile/Tests/SerializedFileWriter.h"

namespace
{
// The kind goes in front because the fuzzer picks its reader by data[0] % 5 and hands it only the
// bytes after that one. A record of 40 bytes with kind 1 therefore becomes a file of 41 bytes.
bool WriteSeed(const std::string& folder, const char* name, UInt8 kind, const std::vector<UInt8>& bytes)
{
    std::vector<UInt8> seed;
    seed.reserve(bytes.size() + 1);
    seed.push_back(kind);
    seed.insert(seed.end(), bytes.begin(), bytes.end());
    return SerializeTesting::WriteFileBytes(folder + "/" + name, seed);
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
    using namespace tarvolo;
    memory::ChainedAllocator allocator;
    bool ok = WriteSeed(folder, "humanoid-avatar", 0, testdata::WriteRecord(testdata::BuildHumanoidAvatar(allocator)));
    // All counts are zero and the root-motion bone index is -1, so this seed covers arrays without
    // entries.
    AvatarConstant empty;
    // From here on the first failure stops the rest: later records are neither serialized nor
    // written, files already written stay in the folder, and the exit code is 1.
    ok = ok && WriteSeed(folder, "empty-avatar", 0, testdata::WriteRecord(empty));
    ok = ok && WriteSeed(folder, "controller", 1, testdata::WriteRecord(testdata::BuildController(allocator)));
    ControllerConstant emptyController;
    ok = ok && WriteSeed(folder, "empty-controller", 1, testdata::WriteRecord(emptyController));

    AnimationCurve curve;
    // Six keys in ascending time, 0 to 2.5. Key 3, at 1.5, has an infinite in-slope; the others
    // have finite ones.
    for (int i = 0; i < 6; ++i)
    {
        Keyframe key((float)i * 0.5f, std::sin((float)i));
        key.inSlope = i == 3 ? INFINITY : 0.5f * i;
        key.outSlope = -0.25f * i;
        curve.AddKey(key);
    }
    curve.SetPreInfinity(2);
    curve.SetPostInfinity(4);
    ok = ok && WriteSeed(folder, "float-curve", 2, testdata::WriteRecord(curve));
    AnimationCurveVector3 vectors;
    vectors.AddKey(KeyframeTpl<Vector3f>(0.0f, Vector3f(1, 2, 3)));
    vectors.AddKey(KeyframeTpl<Vector3f>(1.0f, Vector3f(-1, 0, 4)));
    ok = ok && WriteSeed(folder, "vector-curve", 3, testdata::WriteRecord(vectors));
    AnimationCurveQuaternion rotations;
    rotations.AddKey(KeyframeTpl<Quaternionf>(0.0f, Quaternionf(0, 0, 0, 1)));
    // Half a turn about y away from the identity key at 0; the fuzzer's fixed times 0.5 and 1.0
    // fall between the two.
    rotations.AddKey(KeyframeTpl<Quaternionf>(2.0f, Quaternionf(0, 1, 0, 0)));
    ok = ok && WriteSeed(folder, "quaternion-curve", 4, testdata::WriteRecord(rotations));
    return ok ? 0 : 1;
}
