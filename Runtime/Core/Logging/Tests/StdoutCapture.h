#pragma once
// What the code under test prints on standard output (the console lines that bypass the engine's
// log), captured from construction until Take, which puts standard output back.

#include <unistd.h>

#include <cstdio>
#include <string>

namespace CoreTesting
{
class StdoutCapture
{
public:
    StdoutCapture()
    {
        std::fflush(stdout);
        m_Saved = dup(1);
        m_File = std::tmpfile();
        dup2(fileno(m_File), 1);
    }
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;
    std::string Take()
    {
        std::fflush(stdout);
        dup2(m_Saved, 1);
        close(m_Saved);
        std::string text;
        std::rewind(m_File);
        char buffer[512];
        size_t read;
        while ((read = std::fread(buffer, 1, sizeof(buffer), m_File)) > 0)
            text.append(buffer, read);
        std::fclose(m_File);
        return text;
    }

private:
    int m_Saved;
    FILE* m_File;
};
} // namespace CoreTesting
