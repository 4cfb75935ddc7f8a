#pragma once
// Starts the desktop's opener program (a setting, "xdg-open" unless changed) with the URL as its
// one argument, without a shell, and reaps it later so that no zombie stays behind.

#include <string>
#include <vector>

#include <sys/types.h>

#include "Platform/UrlOpener/UrlOpener.h"

class ProgramUrlOpener final : public UrlOpener
{
public:
    explicit ProgramUrlOpener(std::string program = "xdg-open") : m_Program(std::move(program)) {}
    ~ProgramUrlOpener() override;
    void SetProgram(const std::string& program) { m_Program = program; }
    const std::string& GetProgram() const { return m_Program; }
    bool Open(const std::string& url) override;
    // Reaps the openers that have ended; answers how many are still running.
    size_t ReapFinished();

private:
    std::string m_Program;
    std::vector<pid_t> m_Running;
};
