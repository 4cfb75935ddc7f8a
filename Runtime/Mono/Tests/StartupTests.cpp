/*
 * Tests the assembly manager: what start-up prints and loads, how classes are looked up, its
 * serialized form, bad assembly files, a second load and the script references. Many tests share
 * the one Manager() of the host, so they compare against counts taken beforehand and remove what
 * they registered. Tests that need another list of assemblies load a manager of their own and
 * destroy it at the end. Console lines and log entries are captured for the whole process, so a
 * test that counts them calls ClearCaptured first.
 */
#include <gtest/gtest.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/object.h>

#include <algorithm>
#include <thread>

#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "Runtime/Mono/ScriptingThreads.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"
#include "Runtime/Serialize/SerializedFile/Tests/SerializedFileWriter.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"
#include "Runtime/Serialize/Transfers/BinaryReadTransfer.h"
#include "Runtime/Serialize/Transfers/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTree/TypeTree.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

namespace
{
using namespace MonoTesting;

// Writes one line per node, parents before children and two spaces per level, so a whole tree can
// be compared as one string; a node at depth 2 is indented by four.
void Dump(const TypeTree& node, int depth, std::string& out)
{
    out += std::string((size_t)depth * 2, ' ') + node.m_Type + " " + node.m_Name + "\n";
    for (const auto& child : node.m_Children)
        Dump(*child, depth + 1, out);
}

// The lines start-up printed, as the host captured them before the first test ran.
std::vector<std::string> StartupLines()
{
    // Copied on the first call and kept, because later tests empty the capture. The first call
    // therefore has to come before any ClearCaptured.
    static const std::vector<std::string> lines = ConsoleLines();
    return lines;
}

TEST(MonoStartup, PrintsPathsModeAndLoadLinesInOrder)
{
    const std::vector<std::string> lines = StartupLines();
    const std::string managed = ManagedFolder();
    const std::string absoluteEngine = AppendPathName(managed, "CorvaEngine.dll");
    const std::string absoluteScripts = AppendPathName(managed, "Assembly-CSharp.dll");
    const std::vector<std::string> expected = {
        "Mono path[0] = '" + managed + "'\n",
        "Mono config path = '" + managed + "'\n",
        std::string("Mono thread-suspend mode = '") + GetScriptingThreadSuspendMode() + "'\n",
        "Begin MonoManager ReloadAssembly\n",
        "Loading " + absoluteEngine + " into Corva Child Domain\n",
        "Loading " + absoluteScripts + " into Corva Child Domain\n",
    };
    std::vector<std::string> seen;
    for (const std::string& line : lines)
    {
        // rfind with position 0 tests for a prefix. Other start-up output may stand between the
        // expected lines, but an extra, missing or reordered line with one of these prefixes fails
        // the test.
        if (line.rfind("Mono ", 0) == 0 || line.rfind("Begin ", 0) == 0 || line.rfind("Loading ", 0) == 0)
            seen.push_back(line);
    }
    EXPECT_EQ(seen, expected);
    // Ends the test on an empty list, on which back() below would be undefined.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("- Completed reload, in ", 0), 0u) << lines.back();
    // The time differs from run to run, so only the length is compared. The number fills six
    // characters: 0.125 with a leading space and 12.345 give lines of equal length.
    EXPECT_EQ(lines.back().size(), std::string("- Completed reload, in  0.000 seconds\n").size());
}

TEST(MonoStartup, LoadsEngineAndScriptsButNeverIndexOne)
{
    MonoManager* manager = Manager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetLastLoadResult(), 0);
    ASSERT_NE(manager->GetImage(0), nullptr);
    EXPECT_STREQ(mono_image_get_name(manager->GetImage(0)), "CorvaEngine");
    EXPECT_EQ(manager->GetImage(1), nullptr);  // its file exists, but index 1 never loads
    ASSERT_NE(manager->GetImage(2), nullptr);
    EXPECT_STREQ(mono_image_get_name(manager->GetImage(2)), "Assembly-CSharp");
    // An index is the position in the list of names, not a count of loaded images: the entry at 1
    // keeps its place although it has no image, so the scripts stay at 2.
    EXPECT_EQ(manager->GetAssemblyIndex("Assembly-CSharp.dll"), 2);
    EXPECT_EQ(manager->GetImageIndex(manager->GetImage(2)), 2);
    EXPECT_EQ(manager->GetAssemblyIndex("Missing.dll"), -1);
    // The managed handler for unhandled exceptions was installed after the engine assembly loaded,
    // once however often the assemblies were loaded.
    MonoObject* registrations = CallStatic(EngineClass("UnhandledExceptionProbe"), "Registrations", nullptr);
    ASSERT_NE(registrations, nullptr);
    // The managed method returns its int boxed, and unboxing gives a pointer to the value inside
    // the object.
    EXPECT_EQ(*static_cast<int*>(mono_object_unbox(registrations)), 1);
    EXPECT_TRUE(IsScriptingThreadAttached());
}

TEST(MonoStartup, FindsClassesThroughAssemblyNamesAndLoadedAssemblies)
{
    MonoManager* manager = Manager();
    EXPECT_NE(manager->FindClassInAssembly("mscorlib.dll", "System", "String"), nullptr);
    EXPECT_NE(manager->FindClassInAssembly("CorvaEngine.dll", "CorvaEngine", "MonoBehaviour"), nullptr);
    EXPECT_EQ(manager->FindClassInAssembly("CorvaEngine.dll", "CorvaEngine", "NoSuchClass"), nullptr);
    EXPECT_EQ(manager->FindClassInAssembly("NoSuchAssembly.dll", "System", "String"), nullptr);
    // Listed but never loaded: no image, so nothing is found.
    EXPECT_EQ(manager->FindClassInAssembly("NeverLoaded.dll", "", "Player"), nullptr);
    EXPECT_NE(manager->FindClassInLoadedImages("", "", "Player"), nullptr);
    EXPECT_EQ(manager->FindEngineStaticMethod("Thrower", "Throw"), nullptr);  // not an engine namespace
    EXPECT_NE(manager->FindEngineStaticMethod("StackTraceUtility", "ExtractStackTrace"), nullptr);
    ClearCaptured();
    EXPECT_EQ(manager->FindEngineClass("NoSuchClass", false), nullptr);
    EXPECT_EQ(CountLog("Mono Class NoSuchClass couldn't be found! This might lead to random crashes later on!"), 1);
    EXPECT_EQ(manager->FindEngineClass("NoSuchClass", true), nullptr);
    // The capture now holds the longer message as well, which starts with these same words. The
    // count is 1 only because CountLog compares whole messages.
    EXPECT_EQ(CountLog("Mono Class NoSuchClass couldn't be found!"), 1);
}

TEST(MonoStartup, CompleteStandInFillsEveryRequiredCommonEntrySilently)
{
    // The host's own load logged no "Unable to find" line; check the record directly.
    const CommonScriptingClasses& common = Manager()->GetCommonClasses();
    EXPECT_NE(common.guiStyle, nullptr);
    EXPECT_NE(common.engineObject, nullptr);
    EXPECT_NE(common.extractStringFromExceptionInternal, nullptr);
    EXPECT_NE(common.setProjectFolder, nullptr);
    EXPECT_NE(common.iEnumeratorMoveNext, nullptr);
    EXPECT_NE(common.gcUserProfileData, nullptr);
    EXPECT_NE(common.floatSingleArray, nullptr);
    EXPECT_NE(common.enumClass, nullptr);
    EXPECT_NE(common.raycastHit, nullptr);  // optional, and now in the engine assembly
    EXPECT_NE(common.raycastHit2D, nullptr);
    EXPECT_EQ(common.terrain, nullptr);  // optional and absent from the engine assembly
    ExpectEveryRequiredCommonEntry();
    for (const std::string& line : StartupLines())
        EXPECT_EQ(line.find("Unable to find"), std::string::npos) << line;
}

TEST(MonoStartup, SerializedFormRoundTripsWithItsNodeNames)
{
    MonoManager written(kMemManager, kCreateDeferRegistration);
    written.GetAssemblyNames() = {"CorvaEngine.dll", "X.dll", "Assembly-CSharp.dll"};
    written.GetScripts().insert(MonoScriptReference{0});
    const std::vector<UInt8> bytes = SerializeTesting::SerializeObjectBytes(written);
    // count 1, one null reference (file 0, path 0), count 3, then the three strings padded to 4.
    ASSERT_GE(bytes.size(), 12u);
    // The count is stored low byte first, so a set of one begins with the byte 1. The twelve bytes
    // required above are that count plus the two four-byte halves of the reference.
    EXPECT_EQ(bytes[0], 1);
    TypeTree tree;
    BuildTypeTreeForObject(written, tree, 0);
    std::string dump;
    Dump(tree, 0, dump);
    // The tree describes types and not contents: each container shows a single data node, so the
    // three assembly names still give one string node.
    const std::string expected = "MonoManager Base\n"
                                 "  set m_Scripts\n"
                                 "    Array Array\n"
                                 "      int size\n"
                                 "      PPtr<MonoScript> data\n"
                                 "        int m_FileID\n"
                                 "        int m_PathID\n"
                                 "  vector m_AssemblyNames\n"
                                 "    Array Array\n"
                                 "      int size\n"
                                 "      string data\n"
                                 "        Array Array\n"
                                 "          int size\n"
                                 "          char data\n";
    EXPECT_EQ(dump, expected);
    EXPECT_EQ(tree.m_Version, 2);

    // The read pass gives back what the write pass wrote.
    MonoManager read(kMemManager, kCreateDeferRegistration);
    dynamic_array<UInt8> buffer;
    buffer.assign(bytes.data(), bytes.data() + bytes.size());
    MemoryCacheReader reader(buffer);
    BinaryReadTransfer transfer(0);
    transfer.GetStream().Init(reader, 0, bytes.size());
    read.SerializeRead(transfer);
    EXPECT_FALSE(transfer.HasFailed());

    // The remap pass hands every script reference to the functor and takes the answers back.
    MonoManager remapped(kMemManager, kCreateDeferRegistration);
    remapped.GetScripts() = {MonoScriptReference{6}, MonoScriptReference{8}};
    TempRemapTable table;
    // The answers reverse the order: 6 becomes 60 and 8 becomes 4. The set is ordered by ID, so 4
    // has to come out before 60, which would not hold if the elements were changed in place.
    table.Insert(6, 60);
    table.Insert(8, 4);
    RemapFunctorTempRemapTable functor(table);
    PPtrRemapTransfer remap(0, true);
    remap.SetIDFunctor(&functor);
    remapped.RemapReferences(remap);
    std::vector<int> ids;
    for (const MonoScriptReference& reference : remapped.GetScripts())
        ids.push_back(reference.instanceID);
    EXPECT_EQ(ids, (std::vector<int>{4, 60}));
    EXPECT_EQ(read.GetAssemblyNames(), written.GetAssemblyNames());
    // The null reference is kept as an element and not dropped while reading.
    EXPECT_EQ(read.GetScripts().size(), 1u);
}

TEST(MonoStartup, AssemblyNamesOutsideTheManagedFolderAreRefused)
{
    // Covers an absolute path, a step upwards with either kind of slash, and a subfolder, which is
    // refused although it lies inside the managed folder.
    for (const char* name : {"/etc/passwd", "../mainData", "sub/CorvaEngine.dll", "..\\x.dll"})
        EXPECT_FALSE(IsSafeAssemblyName(name)) << name;
    EXPECT_TRUE(IsSafeAssemblyName("Assembly-CSharp.dll"));
    EXPECT_FALSE(IsSafeAssemblyName(""));
}

TEST(MonoStartup, IsPlatformAssemblyComparesTheFolder)
{
    ClearCaptured();
    EXPECT_TRUE(IsPlatformAssembly((ManagedFolder() + "/CorvaEngine.dll").c_str()));
    EXPECT_FALSE(IsPlatformAssembly("/tmp/CorvaEngine.dll"));
    // A bare file name is not resolved against the managed folder, so it does not count as a
    // platform assembly even though a file of that name exists there.
    EXPECT_FALSE(IsPlatformAssembly("CorvaEngine.dll"));
    // Each of the three calls prints one line, whatever its answer. The assertion also protects
    // the indexing below.
    ASSERT_EQ(ConsoleLines().size(), 3u);
    EXPECT_EQ(ConsoleLines()[0], "Platform assembly: " + ManagedFolder() + "/CorvaEngine.dll (this message is harmless)\n");
    EXPECT_EQ(ConsoleLines()[1], "Non platform assembly: /tmp/CorvaEngine.dll (this message is harmless)\n");
}
} // namespace

namespace
{
using namespace MonoTesting;

// Puts the file beside the real assemblies, where the loader looks for listed names. A failed
// write ends only this helper; the calling test goes on with the failure recorded.
void WriteManagedFile(const std::string& name, const std::vector<char>& bytes)
{
    ASSERT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), AppendPathName(ManagedFolder(), name)));
}

void DestroyManager(MonoManager* manager)
{
    // The host's manager is shared by the other tests and must survive; on a match the assertion
    // returns before anything is changed.
    ASSERT_NE(manager, Manager());
    manager->SetIsPersistent(false);
    DestroySingleObject(manager);
}

TEST(MonoLoading, BadAssemblyFilesAreRefusedAndLoadingGoesOn)
{
    const std::string engine = AppendPathName(ManagedFolder(), "CorvaEngine.dll");
    std::vector<char> engineBytes((size_t)GetFileLength(engine));
    ASSERT_TRUE(ReadFileBytes(engine, engineBytes.data(), engineBytes.size()));
    WriteManagedFile("Empty.dll", {});
    // Begins like a real assembly but breaks off after 300 bytes, so it fails differently from the
    // empty file and from the noise.
    WriteManagedFile("Truncated.dll", std::vector<char>(engineBytes.begin(), engineBytes.begin() + 300));
    std::vector<char> noise(4096);
    unsigned seed = 12345;
    // A fixed seed gives the same bytes on every run. The unsigned arithmetic wraps by definition,
    // and the shift skips the low bits, which repeat quickly in a generator of this kind.
    for (char& c : noise)
        c = (char)((seed = seed * 1103515245u + 12345u) >> 16);
    // Nothing here deletes the file again, and the next test lists it as its engine assembly.
    WriteManagedFile("Random.dll", noise);

    ClearCaptured();
    // The positions matter: 0 is the engine, 1 is never loaded, 2 to 4 are the files written
    // above, 5 does not exist, 6 and 7 are refused by name, and 8 is a good assembly that has to
    // load after all of them.
    MonoManager* other = LoadMonoManagerFromMainData(
        {"CorvaEngine.dll", "NeverLoaded.dll", "Empty.dll", "Truncated.dll", "Random.dll", "Absent.dll", "../mainData",
         "/etc/passwd", "Assembly-CSharp.dll"},
        "badAssemblies");
    ASSERT_NE(other, nullptr);
    // 1 stands for a load that reached the end although script assemblies failed; a load without
    // failures gives 0, and a failed engine gives 2.
    EXPECT_EQ(other->GetLastLoadResult(), 1);
    for (const char* name : {"Empty.dll", "Truncated.dll", "Random.dll"})
    {
        // Each bad file is reported in two places, once as a console line and once as a log entry,
        // both with the path relative to the data folder.
        const std::string relative = std::string("Managed/") + name;
        EXPECT_EQ(std::count(ConsoleLines().begin(), ConsoleLines().end(), "Failed loading assembly " + relative + "\n"), 1)
            << name;
        EXPECT_EQ(CountLog("Loading script assembly \"" + relative + "\" failed!"), 1) << name;
    }
    // An absent script assembly is left out without a message.
    EXPECT_EQ(CountLog("Absent.dll"), 0);
    // CountLog finds only a message that equals the name, so this loop also looks for the name
    // inside longer messages.
    for (const LogEntry& entry : LogEntries())
        EXPECT_EQ(entry.message.find("Absent.dll"), std::string::npos);
    EXPECT_EQ(CountLog("Refusing to load assembly \"../mainData\""), 1);
    EXPECT_EQ(CountLog("Refusing to load assembly \"/etc/passwd\""), 1);
    // Loading went on past the failures.
    ASSERT_NE(other->GetImage(8), nullptr);
    EXPECT_STREQ(mono_image_get_name(other->GetImage(8)), "Assembly-CSharp");
    for (int index = 2; index <= 7; ++index)
        EXPECT_EQ(other->GetImage(index), nullptr) << index;
    for (const LogEntry& entry : LogEntries())
    {
        // The failures are logged against the manager that was loading, here other, and not
        // against the shared one.
        if (entry.message.rfind("Loading script assembly", 0) == 0)
        {
            EXPECT_EQ(entry.file, "Runtime/Mono/MonoManager");
            EXPECT_EQ(entry.context, other->GetInstanceID());
        }
    }
    DestroyManager(other);
}

TEST(MonoLoading, OneNameLoadsTheEngineOnlyAndAFailingEngineStopsWithTwo)
{
    MonoManager* engineOnly = LoadMonoManagerFromMainData({"CorvaEngine.dll"}, "engineOnly");
    ASSERT_NE(engineOnly, nullptr);
    EXPECT_EQ(engineOnly->GetLastLoadResult(), 0);
    EXPECT_NE(engineOnly->GetImage(0), nullptr);
    // The list has one entry, so index 2 lies beyond it; the answer is null, as for an entry
    // without an image.
    EXPECT_EQ(engineOnly->GetImage(2), nullptr);
    DestroyManager(engineOnly);

    ClearCaptured();
    // The noise file takes the engine's place at index 0. Assembly-CSharp.dll is good and loads
    // elsewhere, so its missing image below shows that loading stopped.
    MonoManager* broken = LoadMonoManagerFromMainData({"Random.dll", "x", "Assembly-CSharp.dll"}, "brokenEngine");
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->GetLastLoadResult(), 2);
    EXPECT_EQ(broken->GetImage(0), nullptr);
    EXPECT_EQ(broken->GetImage(2), nullptr);  // nothing further loads
    EXPECT_EQ(CountLog("Loading script assembly \"Managed/Random.dll\" failed!"), 1);
    DestroyManager(broken);
}

TEST(MonoLoading, ASecondLoadIsReportedAndReloadsOverClearedState)
{
    MonoManager* manager = Manager();
    Object* transform = Object::Produce(4, 0, kMemBaseObject, kCreateAndRegister);
    // Made before the reload so that there is a cached wrapper to detach. Afterwards the transform
    // has none, and asking again has to create a new one from the refilled class table.
    MonoObject* wrapper = ScriptingWrapperFor(transform);
    ASSERT_NE(wrapper, nullptr);
    ClearCaptured();
    // What is cached of the old assemblies' classes (the GUI's content fields) keys on the count.
    const unsigned reloadsBefore = GetDomainReloadCount();
    // The reload is reported as an error but still carried out, on the manager that the other
    // tests share. Classes, images and wrappers obtained earlier belong to the old assemblies and
    // have to be looked up again, so wrapper is not used past this point.
    EXPECT_EQ(manager->ReloadAssemblies(), 0);
    EXPECT_NE(GetDomainReloadCount(), reloadsBefore);
    EXPECT_EQ(CountLog("Reload Assembly may not be called multiple times in the player"), 1);
    // Wrappers were detached; the tables and common classes are back.
    EXPECT_EQ(transform->GetCachedScriptingObject(), nullptr);
    EXPECT_NE(manager->GetImage(0), nullptr);
    EXPECT_NE(manager->GetImage(2), nullptr);
    EXPECT_NE(manager->GetCommonClasses().engineObject, nullptr);
    EXPECT_NE(manager->ClassIDToScriptingClass(4), nullptr);
    EXPECT_NE(ScriptingWrapperFor(transform), nullptr);
    DestroySingleObject(transform);
}
} // namespace

namespace
{
using namespace MonoTesting;

TEST(MonoScripts, LookupsByClassAndNameDropReferencesThatNoLongerResolve)
{
    MonoManager* manager = Manager();
    // The shared manager may already hold scripts, so the sizes below are relative to this one:
    // two new scripts give before + 2, although three registrations are made.
    const size_t before = manager->GetScripts().size();
    Object* player = MakeTestScriptAsset(ScriptClass("", "Player"), "Player");
    Object* base = MakeTestScriptAsset(ScriptClass("", "BaseBehaviour"), "BaseBehaviour");
    manager->RegisterMonoScript(player);
    manager->RegisterMonoScript(base);
    manager->RegisterMonoScript(base);  // a set: once
    EXPECT_EQ(manager->GetScripts().size(), before + 2);
    EXPECT_EQ(manager->FindMonoScriptForClass(ScriptClass("", "Player")), player);
    EXPECT_EQ(manager->FindMonoScriptByClassName("BaseBehaviour"), base);
    // A null class matches nothing, not even a script that has no class.
    EXPECT_EQ(manager->FindMonoScriptForClass(nullptr), nullptr);
    EXPECT_EQ(manager->FindMonoScriptByClassName("Missing"), nullptr);

    DestroySingleObject(player);
    // The lookup comes before the size check because searching is what drops references that no
    // longer resolve. This one goes by class and the one after the second destruction by name, so
    // both searches are shown to do it.
    EXPECT_EQ(manager->FindMonoScriptForClass(ScriptClass("", "Player")), nullptr);
    EXPECT_EQ(manager->GetScripts().size(), before + 1);
    DestroySingleObject(base);
    EXPECT_EQ(manager->FindMonoScriptByClassName("BaseBehaviour"), nullptr);
    EXPECT_EQ(manager->GetScripts().size(), before);
}

TEST(MonoScripts, PostprocessingOnAnUnattachedThreadRunsNothing)
{
    std::string out = "kept";
    Manager()->PostprocessStacktrace("A:B () (at x:1)", out);
    // On the attached thread the old content is replaced, and the line gets the newline that the
    // input lacked.
    EXPECT_EQ(out, "A:B () (at x:1)\n");
    ClearCaptured();
    std::thread foreign([&] { Manager()->PostprocessStacktrace("A:B () (at x:1)", out); });
    // The thread writes out by reference, so it has to finish before out is read.
    foreign.join();
    // The earlier result is cleared and not left in place, so a caller on an unattached thread
    // gets an empty text instead of a stale one.
    EXPECT_EQ(out, "");
    EXPECT_EQ(CountLog("Thread is not attached to scripting runtime"), 1);
}
} // namespace
