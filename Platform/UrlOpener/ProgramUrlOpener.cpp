/*
 * Spawns one child process for each URL and keeps its pid until a later call finds that it has
 * ended.
 */
#include "Platform/UrlOpener/ProgramUrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>

extern char** environ;

ProgramUrlOpener::~ProgramUrlOpener()
{
    // Does not wait: openers still running are left to run.
    ReapFinished();
}

bool ProgramUrlOpener::Open(const std::string& url)
{
    ReapFinished();
    std::string program = m_Program;
    // The argument array needs writable characters, hence the local copies.
    std::string argument = url;
    char* arguments[] = {program.data(), argument.data(), nullptr};
    pid_t pid = -1;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, arguments, environ) != 0)
        return false;
    m_Running.push_back(pid);
    // True means the process was started, not that the page opened.
    return true;
}

size_t ProgramUrlOpener::ReapFinished()
{
    m_Running.erase(std::remove_if(m_Running.begin(), m_Running.end(),
                                   [](pid_t pid) {
                                       int status = 0;
                                       // 0 means still running; a pid or an error drops the entry.
                                       return waitpid(pid, &status, WNOHANG) != 0;
                                   }),
                    m_Running.end());
    return m_Running.size();
}

namespace
{
UrlOpener* g_Installed = nullptr;
} // namespace

UrlOpener& GetUrlOpener()
{
    static ProgramUrlOpener program;
    return g_Installed ? *g_Installed : program;
}

void SetUrlOpener(UrlOpener* opener)
{
    g_Installed = opener;
}
