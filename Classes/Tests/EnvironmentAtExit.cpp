// Loaded into the application in a child process (LD_PRELOAD): when the process ends through exit,
// writes the configuration folder the process had then to standard error, so the test sees the
// environment the application set for itself.
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace
{
[[gnu::destructor]] void WriteConfigurationFolderAtExit()
{
    const char* value = std::getenv("XDG_CONFIG_HOME");
    const std::string line = std::string("\nXDG_CONFIG_HOME at exit: ") + (value ? value : "(unset)") + "\n";
    const ssize_t written = write(STDERR_FILENO, line.data(), line.size());
    (void)written;
}
} // namespace
