#pragma once
// Modules whose globals must come from the labelled memory manager register a create/destroy
// pair from their static constructors; the runtime start runs the creators once the memory
// manager is up and the final tear-down runs the destroyers in reverse.

using StaticInitFunction = void (*)();

class StaticInitList
{
public:
    static constexpr int kMaxEntries = 40;

    // Refuses (reporting on standard error) a registration past the table's capacity.
    bool Register(StaticInitFunction init, StaticInitFunction cleanup, int order);
    // Sorted by order, then every non-null init; an init may register further entries.
    void RunInitializers();
    // Every non-null cleanup from the last entry to the first.
    void RunCleanups();
    int GetCount() const { return m_Count; }

private:
    struct Entry
    {
        int order;
        StaticInitFunction init;
        StaticInitFunction cleanup;
    };
    Entry m_Entries[kMaxEntries] = {};
    int m_Count = 0;
};

// The engine's list. Returns value unchanged, so that a static variable can be initialised with the call.
int RegisterStaticInitCleanup(int value, StaticInitFunction init, StaticInitFunction cleanup, int order);
void RunStaticInitializers();
void RunStaticCleanups();

// Registers a pair under a unique static in the including translation unit.
#define CORVA_REGISTER_STATIC_INIT(init, cleanup, order)                                                        \
    static const int CORVA_STATIC_INIT_NAME(__LINE__) = RegisterStaticInitCleanup(0, (init), (cleanup), (order))
#define CORVA_STATIC_INIT_NAME(line) CORVA_STATIC_INIT_NAME2(line)
#define CORVA_STATIC_INIT_NAME2(line) s_StaticInitRegistration##line
