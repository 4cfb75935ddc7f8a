#include "Assets/Editor/EmulationCode/Code/Framework/Tests/EmulationTestSupport.h"

#include "Assets/Editor/EmulationCode/Code/Framework/EmulationLog.h"


namespace
{
std::vector<std::string> s_Lines;

void CaptureLine(const char* message)
{
    s_Lines.emplace_back(message);
}
} // namespace

EmulationLogCapture::EmulationLogCapture()
{
    s_Lines.clear();
    SetEmulationLogSink(CaptureLine);
}

EmulationLogCapture::~EmulationLogCapture()
{
    SetEmulationLogSink(nullptr);
}

const std::vector<std::string>& EmulationLogCapture::Lines() const
{
    return s_Lines;
}

bool EmulationLogCapture::Contains(const std::string& a, const std::string& b, const std::string& c) const
{
    for (const std::string& line : s_Lines)
    {
        if (line.find(a) != std::string::npos && line.find(b) != std::string::npos &&
            line.find(c) != std::string::npos)
            return true;
    }
    return false;
}

void EmulationLogCapture::Clear()
{
    s_Lines.clear();
}
