#pragma once
// A fresh Library folder under /tmp for one test: the web cache lives below it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Runtime/Core/Files/FileUtilities.h"

class TempLibraryFolder
{
public:
    TempLibraryFolder()
    {
        char pattern[] = "/tmp/corva-library-XXXXXX";
        const char* made = mkdtemp(pattern);
        EXPECT_NE(made, nullptr);
        m_Path = made ? made : "";
        setenv("CORVA_LIBRARY_DIR", m_Path.c_str(), 1);
    }
    ~TempLibraryFolder()
    {
        if (!m_Path.empty())
            DeleteFileOrDirectory(m_Path);
        unsetenv("CORVA_LIBRARY_DIR");
    }
    const std::string& GetPath() const { return m_Path; }

private:
    std::string m_Path;
};
