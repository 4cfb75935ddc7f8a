#pragma once
// A pass-through recorder in front of the layer's GL table: every call is forwarded to the loaded
// (Mesa) table and logged as "glName(arg, arg)"; single query answers can be overridden to reach
// branches Mesa cannot (another renderer text, a lower limit). One recorder is active at a time.

#include <map>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GLES/GLExtensionEntryPoints.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"

class GLCallRecorder
{
public:
    GLCallRecorder();  // installs itself as the active table
    ~GLCallRecorder(); // restores the loaded table

    const std::vector<std::string>& Log() const { return log; }
    void ClearLog() { log.clear(); }
    // Calls whose name is exactly `name`.
    int Count(const std::string& name) const;
    // Calls whose line starts with `prefix` (a name and its first arguments, say).
    int CountStartingWith(const std::string& prefix) const;

    // glGetString(name) answers `text` instead of the driver's.
    void OverrideString(GLenum name, const std::string& text) { strings[name] = text; }
    // glGetIntegerv(pname) answers `value` instead of the driver's.
    void OverrideInteger(GLenum pname, GLint value) { integers[pname] = value; }

    // Used by the forwarding thunks.
    static GLCallRecorder* Active();
    void Record(std::string line) { log.push_back(std::move(line)); }
    const std::string* StringOverride(GLenum name) const;
    const GLint* IntegerOverride(GLenum pname) const;
    // The optional rows the recorder also stands in front of (the program-binary pair), as loaded.
    GLProc LoadedRow(int row) const { return row == kGLGetProgramBinary ? loadedGetBinary : loadedBinary; }

private:
    GLFunctions table;
    const GLFunctions* previous = nullptr;
    std::vector<std::string> log;
    std::map<GLenum, std::string> strings;
    std::map<GLenum, GLint> integers;
    GLProc loadedGetBinary = nullptr;
    GLProc loadedBinary = nullptr;
};
