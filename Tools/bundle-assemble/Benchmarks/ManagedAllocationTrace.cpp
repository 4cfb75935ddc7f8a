/*
 * Counts managed allocations by the place that made them and prints the totals to stderr.
 * Installing registers a Mono profiler callback, which returns early unless tracing is on and it
 * runs on the thread that turned it on. Otherwise it builds a text key from the object's class and
 * its managed stack, and adds to that key's entry in a shared map. Turning tracing off prints the
 * map. Installation has to come before the runtime starts, and without it the switch does nothing.
 */
#include "Tools/bundle-assemble/Benchmarks/ManagedAllocationTrace.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <mono/metadata/class.h>
#include <mono/metadata/debug-helpers.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/object.h>
#include <mono/metadata/profiler.h>

struct _MonoProfiler
{
    int unused;
};

namespace
{
constexpr int kMostFrames = 10;

struct Site
{
    long count = 0;
    long bytes = 0;
    // The value of g_Counted when this place was first seen, so 0 for the first allocation's
    // place; the report sorts on it.
    long first = 0;
};

_MonoProfiler g_Profiler{};
bool g_Installed = false;
std::atomic<bool> g_On{false};
pthread_t g_Thread{};
long g_Counted = 0;
// Each place that allocated (the class and the methods it was made in), with its count and bytes.
std::map<std::string, Site>* g_Sites = nullptr;

struct Walk
{
    std::string where;
    int frames = 0;
};

mono_bool AddFrame(MonoMethod* method, int32_t nativeOffset, int32_t, mono_bool managed, void* data)
{
    Walk& walk = *static_cast<Walk*>(data);
    if (method == nullptr)
        return false;
    char* name = mono_method_full_name(method, true);
    char offset[16];
    std::snprintf(offset, sizeof offset, " +0x%x", unsigned(nativeOffset));
    walk.where += std::string("    ") + (managed ? "" : "[native] ") + (name ? name : "?") + offset + "\n";
    mono_free(name);
    // Returning true stops the walk, here at the tenth frame. A null method returns false above,
    // so it is passed over without being counted.
    return ++walk.frames >= kMostFrames;
}

void OnAllocation(MonoProfiler*, MonoObject* object)
{
    if (!g_On.load(std::memory_order_relaxed) || !pthread_equal(pthread_self(), g_Thread))
        return;
    MonoClass* klass = mono_object_get_class(object);
    Walk walk;
    walk.where = std::string(mono_class_get_namespace(klass)) + "." + mono_class_get_name(klass) + ", made in:\n";
    mono_stack_walk_no_il(&AddFrame, &walk);
    if (walk.frames == 0)
        walk.where += "    (no managed frame: made by the runtime for native code)\n";
    // The whole text is the key, native offsets included, so two allocations in one method at
    // different offsets are two places.
    Site& site = (*g_Sites)[walk.where];
    if (site.count++ == 0)
        site.first = g_Counted;
    site.bytes += long(mono_object_get_size(object));
    ++g_Counted;
}
} // namespace

bool InstallManagedAllocationTrace()
{
    const char* wanted = std::getenv("CORVA_BENCH_TRACE_ALLOCATIONS");
    // Once installed, a further call returns true without making a second profiler.
    if (wanted == nullptr || std::strcmp(wanted, "1") != 0 || g_Installed)
        return g_Installed;
    MonoProfilerHandle handle = mono_profiler_create(&g_Profiler);
    if (!mono_profiler_enable_allocations())
    {
        std::fprintf(stderr, "managed allocation trace: the runtime had started, allocations cannot be reported\n");
        return false;
    }
    mono_profiler_set_gc_allocation_callback(handle, &OnAllocation);
    g_Installed = true;
    return true;
}

void TraceManagedAllocations(bool on)
{
    if (!g_Installed)
        return;
    if (on)
    {
        g_Thread = pthread_self();
        if (g_Sites == nullptr)
            g_Sites = new std::map<std::string, Site>();
        g_Sites->clear();
        g_Counted = 0;
        g_On = true;
        // Printed after the map and the counter are reset, so each report covers one on-to-off
        // span.
        std::fprintf(stderr, "managed allocation trace: on\n");
    }
    else if (g_On.exchange(false))
    {
        std::fprintf(stderr, "managed allocation trace: off, %ld allocations on the traced thread, by place (in the "
                             "order each was first seen):\n", g_Counted);
        std::vector<std::pair<long, const std::string*>> order;
        // No two places share a first value, because g_Counted grows with each counted allocation,
        // so the sort never falls back on comparing the pointers.
        for (const auto& [where, site] : *g_Sites)
            order.emplace_back(site.first, &where);
        std::sort(order.begin(), order.end());
        for (const auto& [first, where] : order)
        {
            const Site& site = g_Sites->at(*where);
            std::fprintf(stderr, "%ld allocations, %ld bytes, of %s", site.count, site.bytes, where->c_str());
        }
    }
}
