/*
 * Keeps a fixed table of init and cleanup pairs and runs it forwards in ascending order, then
 * backwards. The free functions pass their calls to one list private to this file, which static
 * constructors fill before RunStaticInitializers sorts and runs it.
 */
#include "Runtime/Core/Startup/StaticInitList.h"

#include <algorithm>
#include <cstdio>

namespace
{
// Constant-initialised, so it is ready before any static constructor registers into it.
constinit StaticInitList g_StaticInitList;
} // namespace

bool StaticInitList::Register(StaticInitFunction init, StaticInitFunction cleanup, int order)
{
    if (m_Count >= kMaxEntries)
    {
        // The log may not be usable this early in the process.
        fprintf(stderr, "Static initialisation list is full (%d entries): registration with order %d refused\n",
                kMaxEntries, order);
        return false;
    }
    m_Entries[m_Count++] = Entry{order, init, cleanup};
    return true;
}

void StaticInitList::RunInitializers()
{
    if (m_Count == 0)
        return;
    std::sort(m_Entries, m_Entries + m_Count, [](const Entry& a, const Entry& b) { return a.order < b.order; });
    // m_Count is read again on each pass, so an entry registered by an init runs too, last and
    // whatever its order, since the sort is already done.
    for (int i = 0; i < m_Count; ++i)
    {
        if (m_Entries[i].init)
            m_Entries[i].init();
    }
}

void StaticInitList::RunCleanups()
{
    for (int i = m_Count - 1; i >= 0; --i)
    {
        if (m_Entries[i].cleanup)
            m_Entries[i].cleanup();
    }
}

int RegisterStaticInitCleanup(int value, StaticInitFunction init, StaticInitFunction cleanup, int order)
{
    g_StaticInitList.Register(init, cleanup, order);
    return value;
}

void RunStaticInitializers()
{
    g_StaticInitList.RunInitializers();
}

void RunStaticCleanups()
{
    g_StaticInitList.RunCleanups();
}
