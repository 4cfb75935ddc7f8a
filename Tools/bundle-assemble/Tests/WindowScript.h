#pragma once
// The application in a window under Xvfb, worked from outside as a user would, by the X server's own
// tools: the pieces of the shell script a test runs under xvfb-run. The script starts the
// application in the background ($pid), finds its window by its name ($w) and then waits on what the
// run shows: the frames it writes with --png are its clock (with a fixed --frame-time, frame n is the
// engine's time n x the step however slow the machine), so that an event goes in after the frame it
// is meant for and a press and its release land in different frames.

#include <filesystem>
#include <string>
#include <vector>

#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"

namespace EndToEnd
{
// A point of the window, in its pixels from the top left.
struct WindowPoint
{
    int x, y;
};

// Waits until frame n of the --png folder is written. At most two minutes: a run that stops making
// frames (or has ended) fails the test's checks instead of hanging.
inline std::string WaitForFrame(const std::filesystem::path& frames, int frame)
{
    return "i=0; while [ ! -e " + Quoted(FramePath(frames, frame)) + " ] && kill -0 $pid 2>/dev/null && [ $i -lt 2400 ]; do "
           "i=$((i + 1)); sleep 0.05; done; ";
}

// Waits until the run has written that many frames more than it has so far (the folder holds the
// frames only, 1 to n).
inline std::string WaitForFramesMore(const std::filesystem::path& frames, int count)
{
    return "n=$(ls " + Quoted(frames) + " | wc -l); i=0; while [ $(ls " + Quoted(frames) + " | wc -l) -lt $((n + " +
           std::to_string(count) + ")) ] && kill -0 $pid 2>/dev/null && [ $i -lt 2400 ]; do i=$((i + 1)); sleep 0.05; done; ";
}

// Waits until the file (a log the application appends to) holds the text on `count` lines: the text
// in single quotes for the shell, so without a single quote. At most two minutes, as for a frame.
inline std::string WaitForText(const std::filesystem::path& file, const std::string& text, int count = 1)
{
    return "i=0; until [ \"$(grep -cF -- '" + text + "' " + Quoted(file) + " 2>/dev/null)\" -ge " + std::to_string(count) +
           " ] || ! kill -0 $pid 2>/dev/null || [ $i -ge 2400 ]; do i=$((i + 1)); sleep 0.05; done; ";
}

// The frames between one X event and the next: the event is in the application's input pump by the
// second frame after it, whatever the frames' pace.
constexpr int kFramesBetweenEvents = 3;

// Starts the application's command in the background, its output in the file, and waits (at most a
// minute) for its window, named "CorvaApp", to be shown.
inline std::string StartInWindow(const std::string& app, const std::filesystem::path& output)
{
    return app + " > " + Quoted(output) + " 2>&1 & pid=$!; " +
           "w=; i=0; while [ -z \"$w\" ] && [ $i -lt 600 ]; do w=$(xwininfo -root -tree | grep -F "
           "'\"CorvaApp\":' | awk '{print $1}' | head -n 1); i=$((i + 1)); [ -n \"$w\" ] || sleep 0.1; done; "
           "[ -n \"$w\" ] || { echo 'no window'; kill $pid; exit 3; }; "
           "while ! xwininfo -id $w | grep -q IsViewable; do sleep 0.05; done; ";
}

// The same for a run that writes its frames, until its second frame is written; the window then has
// the focus (there is no window manager to give it), so that keys go to it.
inline std::string OpenWindow(const std::string& app, const std::filesystem::path& output,
                              const std::filesystem::path& frames)
{
    return StartInWindow(app, output) + WaitForFrame(frames, 2) + "xdotool windowfocus --sync $w; ";
}

// The mouse moved over the point, pressed and released, each a few frames after the one before.
inline std::string Click(const std::filesystem::path& frames, const WindowPoint& at)
{
    return "xdotool mousemove --window $w " + std::to_string(at.x) + " " + std::to_string(at.y) + "; " +
           WaitForFramesMore(frames, kFramesBetweenEvents) + "xdotool mousedown 1; " +
           WaitForFramesMore(frames, kFramesBetweenEvents) + "xdotool mouseup 1; " +
           WaitForFramesMore(frames, kFramesBetweenEvents);
}

// A key (an X key name) pressed and released, a few frames apart.
inline std::string Key(const std::filesystem::path& frames, const std::string& name)
{
    return "xdotool keydown " + name + "; " + WaitForFramesMore(frames, kFramesBetweenEvents) + "xdotool keyup " + name +
           "; " + WaitForFramesMore(frames, kFramesBetweenEvents);
}

// A drag: pressed on the first point, moved through the others, released on the last, each a few
// frames after the one before (the release's frame sees the pointer where the last move left it).
inline std::string Drag(const std::filesystem::path& frames, const std::vector<WindowPoint>& points)
{
    std::string script = "xdotool mousemove --window $w " + std::to_string(points.front().x) + " " +
                         std::to_string(points.front().y) + "; " + WaitForFramesMore(frames, kFramesBetweenEvents) +
                         "xdotool mousedown 1; " + WaitForFramesMore(frames, kFramesBetweenEvents);
    for (size_t i = 1; i < points.size(); ++i)
        script += "xdotool mousemove --window $w " + std::to_string(points[i].x) + " " + std::to_string(points[i].y) + "; " +
                  WaitForFramesMore(frames, kFramesBetweenEvents);
    return script + "xdotool mouseup 1; " + WaitForFramesMore(frames, kFramesBetweenEvents);
}

// The window's picture as the X server holds it, in a file ("xwd" format, read by ReadXwd).
inline std::string WindowPicture(const std::filesystem::path& file)
{
    return "xwd -silent -id $w > " + Quoted(file) + "; ";
}

// The script's end: the application still running (else the script fails), then ended.
inline std::string EndRun()
{
    return "kill -0 $pid || { echo 'the run ended early'; exit 4; }; kill $pid; wait $pid; exit 0";
}

// The command that runs the script under xvfb-run on a screen of that size, given up after that many
// seconds. Two xvfb-run -a starting together can pick the same display: each starts its search for a
// free display at one of its own (and CTest keeps the Xvfb tests apart).
inline std::string InXvfb(const std::string& script, int seconds, int screenWidth, int screenHeight)
{
    std::string quoted;
    for (char c : script)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return "timeout " + std::to_string(seconds) + " xvfb-run -a -n $((100 + $$ % 800)) -s '-screen 0 " +
           std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + "x24' sh -c '" + quoted + "'";
}
} // namespace EndToEnd
