// Writes the seeds of ScriptFieldReadFuzzer into a folder: the script fields of the all-kinds script
// as a new instance has them and after Fill, which gives every kind of field a value, and those of
// a GUI skin, new and with custom styles and settings.
// Usage: ScriptFieldFuzzSeeds FOLDER

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/Serialization/Tests/ScriptSerializationTestSupport.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"

namespace
{
bool WriteSeed(const std::vector<UInt8>& bytes, const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
    {
        std::fprintf(stderr, "ScriptFieldFuzzSeeds: cannot create %s\n", path.c_str());
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    setenv("MONO_DEBUG", "no-gdb-backtrace", 0);
    setenv("MONO_CRASH_NOFILE", "1", 0);
    if (!MonoTesting::StartHost())
    {
        std::fprintf(stderr, "ScriptFieldFuzzSeeds: the scripting runtime did not start\n");
        return 1;
    }
    MonoBehaviour& target = ScriptSerializationTesting::MakeScriptBehaviour("ReferenceTarget");
    MonoBehaviour& behaviour = ScriptSerializationTesting::MakeScriptBehaviour("AllKinds");
    if (!target.GetInstance() || !behaviour.GetInstance())
    {
        std::fprintf(stderr, "ScriptFieldFuzzSeeds: the test scripts did not load\n");
        return 1;
    }
    if (!WriteSeed(ScriptSerializationTesting::WriteScriptFields(behaviour), folder + "/new.fields"))
        return 1;
    void* arguments[] = {target.GetInstance()};
    ScriptSerializationTesting::CallMethod(behaviour.GetInstance(), "Fill", arguments);
    if (!WriteSeed(ScriptSerializationTesting::WriteScriptFields(behaviour), folder + "/filled.fields"))
        return 1;
    MonoBehaviour& skin = ScriptSerializationTesting::MakeEngineScriptBehaviour("GUISkin");
    if (!skin.GetInstance())
    {
        std::fprintf(stderr, "ScriptFieldFuzzSeeds: the skin did not load\n");
        return 1;
    }
    if (!WriteSeed(ScriptSerializationTesting::WriteScriptFields(skin), folder + "/skin-new.fields"))
        return 1;
    void* skinArguments[] = {skin.GetInstance()};
    MonoTesting::CallStatic(ScriptSerializationTesting::ClassOf("SkinFill"), "Fill", skinArguments);
    if (!WriteSeed(ScriptSerializationTesting::WriteScriptFields(skin), folder + "/skin-filled.fields"))
        return 1;
    return 0;
}
