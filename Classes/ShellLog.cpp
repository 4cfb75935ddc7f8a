#include "Classes/ShellLog.h"

#include <syslog.h>

#include <cstdio>
#include <string>

namespace
{
void WriteToSyslog(const char* line)
{
    syslog(LOG_NOTICE, "%s", line);
}

ShellSystemLogSink g_SystemLogSink = &WriteToSyslog;

std::string Format(const char* format, va_list args)
{
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0)
        return std::string();
    std::string text(size_t(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(size_t(length));
    return text;
}
} // namespace

void ShellLogV(const char* format, va_list args)
{
    const std::string line = Format(format, args);
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    g_SystemLogSink(line.c_str());
}

void ShellLog(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    ShellLogV(format, args);
    va_end(args);
}

void SetShellSystemLogSink(ShellSystemLogSink sink)
{
    g_SystemLogSink = sink ? sink : &WriteToSyslog;
}

int LogToSystemLog(int, const char* format, va_list args)
{
    ShellLogV(format, args);
    return 1;
}
