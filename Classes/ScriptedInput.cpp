/*
 * Reads a script of input lines, each a frame, a kind and its arguments, and plays it into the
 * running engine. ReadScriptedInput loads a file and ParseScriptedInput turns its text into events
 * sorted by frame, or into one error with name and line number. InstallShellInputAtLaunch keeps
 * the events until the application has launched, then gives them to a feeder that a run loop hook
 * calls. The feeder picks the events that are due and turns each into an SDL event, a change of
 * the virtual controller or sensors, or an answer to an open alert or picker. One table of kinds
 * serves both the parser and the help text.
 */
#include "Classes/ScriptedInput.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <SDL.h>

#include "Classes/EnginePlatform/InputPump.h"
#include "Classes/EnginePlatform/MotionSensors.h"
#include "Classes/ShellState.h"
#include "Classes/ShellLog.h"
#include "Platform/Alerts/AlertPresenter.h"
#include "Platform/AppHost/Application.h"
#include "Platform/AppHost/NotificationCenter.h"
#include "Platform/Input/FakeMotionSource.h"
#include "Platform/Input/PlatformTouch.h"
#include "Platform/MusicLibrary/MediaPicker.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/LabelledNew.h"

namespace
{
// ParseLine checks a line against its row before reading any argument, and ScriptedInputKindHelp
// prints the same rows. A new kind needs a row here, a case in ParseLine if it takes arguments,
// and handling in ScriptedInputFeeder::Push.
struct KindRow
{
    const char* name;
    ScriptedInputKind kind;
    // Arguments after the kind; a rest-of-line kind takes all that follows as one.
    int minArguments;
    int maxArguments;
    // Set for arguments that may hold spaces, such as typed text or the key name "Left Shift". The
    // words are joined into one argument before the count is checked, so these rows have a maximum
    // of 1.
    bool restOfLine;
    // For --help: the arguments, and what the line does.
    const char* usage;
    const char* meaning;
};

// "pick" and the songs a picker line can name.
constexpr int kMaxPickerArguments = 1 + 256;

const KindRow kKinds[] = {
    {"mouse-move", kScriptedMouseMove, 2, 2, false, "X Y", "the mouse moves to X Y"},
    {"mouse-down", kScriptedMouseDown, 2, 3, false, "X Y [BUTTON]", "a mouse button goes down (0 left, 1 right, 2 middle)"},
    {"mouse-up", kScriptedMouseUp, 2, 3, false, "X Y [BUTTON]", "a mouse button comes up"},
    {"wheel", kScriptedWheel, 1, 1, false, "DY", "the mouse wheel turns by DY"},
    {"finger-down", kScriptedFingerDown, 3, 3, false, "ID X Y", "finger ID touches at X Y"},
    {"finger-move", kScriptedFingerMove, 3, 3, false, "ID X Y", "finger ID moves to X Y"},
    {"finger-up", kScriptedFingerUp, 1, 1, false, "ID", "finger ID lifts"},
    {"key-down", kScriptedKeyDown, 1, 1, true, "NAME", "the key of that SDL name goes down"},
    {"key-up", kScriptedKeyUp, 1, 1, true, "NAME", "the key comes up"},
    {"text", kScriptedText, 1, 1, true, "STRING", "the rest of the line is typed"},
    {"controller-button", kScriptedControllerButton, 2, 2, false, "NAME down|up", "a button of the virtual game controller (SDL name) goes down or up"},
    {"controller-axis", kScriptedControllerAxis, 2, 2, false, "NAME VALUE", "an axis of the virtual game controller (SDL name) moves to VALUE, -1 to 1"},
    {"orientation", kScriptedOrientation, 1, 1, false, "N", "the device turns to orientation N, 1 to 6"},
    {"acceleration", kScriptedAcceleration, 3, 3, false, "X Y Z", "the device's acceleration in g along its axes, from then on"},
    {"alert", kScriptedAlert, 1, 1, false, "N", "the open alert is answered with its button N (1: the cancel button)"},
    {"picker", kScriptedPicker, 1, kMaxPickerArguments, false, "pick N...|cancel", "the open media picker is answered: songs N... picked (from 1), or cancelled"},
};

SDL_Keycode KeyFromName(const std::string& name);

// The largest mouse button the engine has (mouse 0 to 6).
constexpr int kMaxMouseButton = 6;

// Accepts a text only if strtod uses all of it: "1.5x" stops at the x and fails. A leading plus,
// an empty text, a value out of double's range, and the "inf" and "nan" that strtod would take are
// refused. On failure value may already be overwritten.
bool ParseNumber(const std::string& text, double& value)
{
    if (text.empty() || text[0] == '+')
        return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it, so an old ERANGE would otherwise
    // refuse a good number.
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    return *end == '\0' && errno != ERANGE && std::isfinite(value);
}

// Both bounds are inclusive. "12.5" fails because strtoll stops at the point, and a number too
// long for long long fails through ERANGE instead of being taken as the clamped value.
bool ParseWhole(const std::string& text, long long low, long long high, long long& value)
{
    if (text.empty() || text[0] == '+')
        return false;
    char* end = nullptr;
    errno = 0;
    // Base 10 is fixed, so "010" is ten and not an octal eight.
    value = std::strtoll(text.c_str(), &end, 10);
    return *end == '\0' && errno != ERANGE && value >= low && value <= high;
}

// Splits at any run of whitespace, which also drops the carriage return of a line that ends in CR
// LF.
std::vector<std::string> Words(const std::string& text)
{
    std::istringstream stream(text);
    std::vector<std::string> words;
    std::string word;
    while (stream >> word)
        words.push_back(word);
    return words;
}

std::string Trimmed(const std::string& text)
{
    // The carriage return counts as blank here too, so a line holding nothing else is skipped as
    // empty and typed text does not end in one.
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The text after the first n words of a line.
std::string AfterWords(const std::string& line, int n)
{
    // Works on the line itself because joining the split words would lose the spacing between
    // them. For "  5 text hi  there" and n = 2, at goes to 2 and 3 for the first word, then to 4
    // and 8 for the second, and the rest trims to "hi  there" with both spaces kept.
    size_t at = 0;
    for (int i = 0; i < n; ++i)
    {
        at = line.find_first_not_of(" \t", at);
        at = line.find_first_of(" \t", at);
        if (at == std::string::npos)
            return "";
    }
    return Trimmed(line.substr(at));
}

// One line; false with what was wrong with it.
bool ParseLine(const std::string& line, ScriptedInputEvent& event, std::string& what)
{
    const std::vector<std::string> words = Words(line);
    if (words.size() < 2)
    {
        what = "a line needs a frame and a kind";
        return false;
    }
    long long frame = 0;
    // The upper bound is the largest int, so the cast below loses nothing.
    if (!ParseWhole(words[0], 1, 0x7fffffff, frame))
    {
        what = "the frame '" + words[0] + "' is not a whole number of 1 or more";
        return false;
    }
    event.frame = int(frame);
    const KindRow* row = nullptr;
    for (const KindRow& candidate : kKinds)
    {
        if (words[1] == candidate.name)
            row = &candidate;
    }
    if (!row)
    {
        what = "unknown kind '" + words[1] + "'";
        return false;
    }
    event.kind = row->kind;
    std::vector<std::string> arguments(words.begin() + 2, words.end());
    // "3 text hello big world" becomes the single argument "hello big world". With nothing after
    // the kind the list stays empty, so the count check reports the missing argument.
    if (row->restOfLine && !arguments.empty())
        arguments = {AfterWords(line, 2)};
    const int count = int(arguments.size());
    // Has to come before the switch, whose cases index their required arguments without checking
    // that they are there.
    if (count < row->minArguments || count > row->maxArguments)
    {
        what = std::string(row->name) + " takes " + std::to_string(row->minArguments) +
               (row->maxArguments != row->minArguments ? " or " + std::to_string(row->maxArguments) : "") +
               " argument" + (row->maxArguments == 1 ? "" : "s") + ", got " + std::to_string(count);
        return false;
    }
    // Coordinates come last for the finger kinds, first for the mouse.
    const bool fingered = row->kind == kScriptedFingerDown || row->kind == kScriptedFingerMove || row->kind == kScriptedFingerUp;
    if (fingered)
    {
        // The finger is read here for all three kinds, since it is the first argument of each. A
        // lift has nothing more to read, so its case below is empty.
        long long finger = 0;
        if (!ParseWhole(arguments[0], 0, 0x7fffffffffffffffLL, finger))
        {
            what = "the finger '" + arguments[0] + "' is not a whole number of 0 or more";
            return false;
        }
        event.finger = finger;
    }
    const size_t firstCoordinate = fingered ? 1 : 0;
    switch (row->kind)
    {
    case kScriptedMouseMove:
    case kScriptedMouseDown:
    case kScriptedMouseUp:
    case kScriptedFingerDown:
    case kScriptedFingerMove:
        if (!ParseNumber(arguments[firstCoordinate], event.x) || !ParseNumber(arguments[firstCoordinate + 1], event.y))
        {
            what = "the position '" + arguments[firstCoordinate] + " " + arguments[firstCoordinate + 1] +
                   "' is not two finite numbers";
            return false;
        }
        // finger-down also has three arguments, but its third is the Y just read, so fingers are
        // kept out. Without a BUTTON the event keeps the button it was created with.
        if (count == 3 && !fingered)
        {
            long long button = 0;
            if (!ParseWhole(arguments[2], 0, kMaxMouseButton, button))
            {
                what = "the button '" + arguments[2] + "' is not 0 to " + std::to_string(kMaxMouseButton);
                return false;
            }
            event.button = int(button);
        }
        break;
    case kScriptedWheel:
        // The turn goes into y and may be a fraction; Push sends it both rounded and exact.
        if (!ParseNumber(arguments[0], event.y))
        {
            what = "the wheel turn '" + arguments[0] + "' is not a finite number";
            return false;
        }
        break;
    case kScriptedKeyDown:
    case kScriptedKeyUp:
        event.key = KeyFromName(arguments[0]);
        if (event.key == SDLK_UNKNOWN)
        {
            what = "no key is named '" + arguments[0] + "'";
            return false;
        }
        break;
    case kScriptedText:
        event.text = arguments[0];
        break;
    case kScriptedControllerButton:
        // Takes SDL's own mapping names, such as "a" or "dpup".
        event.control = SDL_GameControllerGetButtonFromString(arguments[0].c_str());
        if (event.control == SDL_CONTROLLER_BUTTON_INVALID)
        {
            what = "no controller button is named '" + arguments[0] + "'";
            return false;
        }
        if (arguments[1] != "down" && arguments[1] != "up")
        {
            what = "the button state '" + arguments[1] + "' is not down or up";
            return false;
        }
        event.down = arguments[1] == "down";
        break;
    case kScriptedControllerAxis:
        // Takes SDL's axis names, such as "leftx". Buttons and axes share the control field, and
        // the event's kind tells which of the two it holds.
        event.control = SDL_GameControllerGetAxisFromString(arguments[0].c_str());
        if (event.control == SDL_CONTROLLER_AXIS_INVALID)
        {
            what = "no controller axis is named '" + arguments[0] + "'";
            return false;
        }
        if (!ParseNumber(arguments[1], event.x) || event.x < -1.0 || event.x > 1.0)
        {
            what = "the axis value '" + arguments[1] + "' is not a number from -1 to 1";
            return false;
        }
        break;
    case kScriptedOrientation:
    {
        long long orientation = 0;
        if (!ParseWhole(arguments[0], 1, 6, orientation))
        {
            what = "the orientation '" + arguments[0] + "' is not 1 to 6";
            return false;
        }
        event.orientation = int(orientation);
        break;
    }
    case kScriptedAcceleration:
        if (!ParseNumber(arguments[0], event.x) || !ParseNumber(arguments[1], event.y) || !ParseNumber(arguments[2], event.z))
        {
            what = "the acceleration '" + arguments[0] + " " + arguments[1] + " " + arguments[2] + "' is not three finite numbers";
            return false;
        }
        break;
    case kScriptedAlert:
    {
        long long button = 0;
        if (!ParseWhole(arguments[0], 1, 0x7fffffff, button))
        {
            what = "the alert button '" + arguments[0] + "' is not a whole number of 1 or more";
            return false;
        }
        event.alertButton = int(button);
        break;
    }
    case kScriptedPicker:
        // "cancel" followed by more words does not match here and falls to the next check, which
        // refuses it because its first word is not "pick".
        if (arguments[0] == "cancel" && count == 1)
        {
            event.pickerCancel = true;
            break;
        }
        if (arguments[0] != "pick" || count < 2)
        {
            what = "a picker line is 'picker pick N...' or 'picker cancel'";
            return false;
        }
        // Starts at 1 to step over "pick". The numbers keep the order of the line, and a song
        // named twice is listed twice; whether the library has such a song is not checked here.
        for (int i = 1; i < count; ++i)
        {
            long long song = 0;
            if (!ParseWhole(arguments[size_t(i)], 1, 0x7fffffff, song))
            {
                what = "the song '" + arguments[size_t(i)] + "' is not a whole number of 1 or more";
                return false;
            }
            event.pickedSongs.push_back(int(song));
        }
        break;
    case kScriptedFingerUp:
        break;
    }
    return true;
}

// The script's game controller: a virtual one of SDL's game-controller type with every standard
// button and axis, attached when the first line needs it and kept to the process's end. Null (after
// a line in the log) when SDL cannot make one.
SDL_Joystick* ScriptedController()
{
    // Both statics last for the process, so each button and axis line drives the same device.
    // tried is set before the first step that can fail, so a failure is logged once and later
    // calls return null quietly.
    static SDL_Joystick* controller = nullptr;
    static bool tried = false;
    if (tried)
        return controller;
    tried = true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    {
        ShellLog("no scripted controller: SDL's game controllers cannot start: %s\n", SDL_GetError());
        return nullptr;
    }
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Scripted controller";
    // Attaching gives a device index, negative on failure, while the calls that set buttons and
    // axes need an opened joystick, so the device is opened as well.
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    controller = device >= 0 ? SDL_JoystickOpen(device) : nullptr;
    if (!controller)
        ShellLog("no scripted controller: %s\n", SDL_GetError());
    return controller;
}

// -1..1 onto SDL's axis range, -32768..32767.
Sint16 AxisValue(double value)
{
    // The two halves have different scales because the range reaches one step further below zero.
    // -1 gives -32768, 1 gives 32767, and 0.5 gives 16383.5, which rounds to 16384. The clamp
    // keeps a value beyond -1 to 1 from wrapping in the cast.
    const double scaled = value < 0.0 ? value * 32768.0 : value * 32767.0;
    return Sint16(std::lround(scaled < -32768.0 ? -32768.0 : scaled > 32767.0 ? 32767.0 : scaled));
}

// SDL's key of an SDL key name. SDL answers from the keyboard's keymap, which only a video start
// fills; without one the key comes from its scancode as SDL's default keymap has it.
SDL_Keycode KeyFromName(const std::string& name)
{
    const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
    if (key != SDLK_UNKNOWN)
        return key;
    const SDL_Scancode scancode = SDL_GetScancodeFromName(name.c_str());
    // SDL gives these keys character codes, Return being '\r', so the scancode macro at the end
    // would make a keycode that matches none of the SDLK constants.
    switch (scancode)
    {
    case SDL_SCANCODE_UNKNOWN: return SDLK_UNKNOWN;
    case SDL_SCANCODE_RETURN: return SDLK_RETURN;
    case SDL_SCANCODE_ESCAPE: return SDLK_ESCAPE;
    case SDL_SCANCODE_BACKSPACE: return SDLK_BACKSPACE;
    case SDL_SCANCODE_TAB: return SDLK_TAB;
    case SDL_SCANCODE_SPACE: return SDLK_SPACE;
    case SDL_SCANCODE_DELETE: return SDLK_DELETE;
    default: break;
    }
    // Printable keys are named by their character, which SDL_GetKeyFromName reads itself.
    if (scancode < SDL_SCANCODE_CAPSLOCK)
        return SDLK_UNKNOWN;
    // From Caps Lock on, the default keycode is mostly the scancode with SDL's mask bit set: F1,
    // scancode 58, becomes SDLK_F1.
    return SDL_SCANCODE_TO_KEYCODE(scancode);
}

// The modifier an SDL key holds while it is down.
Uint16 ModifierOfKey(SDL_Keycode key)
{
    // A key that is not listed gives KMOD_NONE, which is zero, so adding or removing it leaves the
    // held modifiers unchanged.
    switch (key)
    {
    case SDLK_LSHIFT: return KMOD_LSHIFT;
    case SDLK_RSHIFT: return KMOD_RSHIFT;
    case SDLK_LCTRL: return KMOD_LCTRL;
    case SDLK_RCTRL: return KMOD_RCTRL;
    case SDLK_LALT: return KMOD_LALT;
    case SDLK_RALT: return KMOD_RALT;
    case SDLK_LGUI: return KMOD_LGUI;
    case SDLK_RGUI: return KMOD_RGUI;
    default: return KMOD_NONE;
    }
}

// The length of the longest start of the text that fits an SDL text event and ends on a whole
// UTF-8 character.
size_t TextChunk(const std::string& text, size_t from)
{
    // One byte of the event's array is kept for the terminating zero.
    const size_t room = sizeof(SDL_TextInputEvent::text) - 1;
    size_t end = from + room < text.size() ? from + room : text.size();
    // A byte of the form 10xxxxxx continues a character, so a cut in front of one would split it.
    // If 31 bytes fit and a three-byte character starts at offset 30, end goes from 31 back to 30
    // and the whole character waits for the next chunk. The result is 0 if only continuation bytes
    // are found on the way back, which the caller has to handle.
    while (end > from && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return end - from;
}
} // namespace

std::vector<std::pair<std::string, std::string>> ScriptedInputKindHelp()
{
    std::vector<std::pair<std::string, std::string>> rows;
    for (const KindRow& row : kKinds)
        rows.emplace_back(std::string(row.name) + " " + row.usage, row.meaning);
    return rows;
}

// All or nothing: the lines collect in a local list, and events is replaced only once the whole
// text has parsed. The first bad line ends the work with "name:line: reason" in error.
bool ParseScriptedInput(const std::string& text, const std::string& name, std::vector<ScriptedInputEvent>& events,
                        std::string& error)
{
    std::istringstream lines(text);
    std::vector<ScriptedInputEvent> read;
    std::string line;
    int number = 0;
    int lastFrame = 0;
    while (std::getline(lines, line))
    {
        // Counted before blank and comment lines are skipped, so the number in an error is the
        // line's place in the text.
        ++number;
        // The comment is cut before the line is parsed, whatever its kind, so "5 text a#b" types
        // only "a".
        const size_t comment = line.find('#');
        if (comment != std::string::npos)
            line.erase(comment);
        if (Trimmed(line).empty())
            continue;
        ScriptedInputEvent event;
        std::string what;
        if (!ParseLine(line, event, what))
        {
            error = name + ":" + std::to_string(number) + ": " + what;
            return false;
        }
        // Several lines may share a frame and keep their order. Going back is refused because
        // PushDue stops at the first event that is not yet due and would hold up an earlier frame
        // behind it.
        if (event.frame < lastFrame)
        {
            error = name + ":" + std::to_string(number) + ": frame " + std::to_string(event.frame) +
                    " comes after frame " + std::to_string(lastFrame);
            return false;
        }
        lastFrame = event.frame;
        read.push_back(event);
    }
    events = std::move(read);
    return true;
}

bool ReadScriptedInput(const std::string& path, std::vector<ScriptedInputEvent>& events, std::string& error)
{
    // Opened at its end so that tellg gives the size. Binary mode makes that size match the bytes
    // read below.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
    {
        error = path + ": the input file cannot be read";
        return false;
    }
    const std::streamoff size = file.tellg();
    // Checked before the buffer is allocated, so a huge file costs no memory. A file of exactly
    // the limit is accepted.
    if (size < 0 || (uint64_t)size > kMaximumScriptedInputBytes)
    {
        error = path + ": the input file holds " + std::to_string((long long)size) + " bytes, larger than its limit of " +
                std::to_string(kMaximumScriptedInputBytes) + " bytes";
        return false;
    }
    file.seekg(0);
    std::string text((size_t)size, '\0');
    // An empty file skips the read and parses to an empty list, which counts as success.
    if (size > 0 && !file.read(text.data(), size))
    {
        error = path + ": the input file cannot be read";
        return false;
    }
    return ParseScriptedInput(text, path, events, error);
}

// A width or height of zero or less becomes 1 because finger positions are divided by them. The
// size is taken here once, so a later resize of the view does not change how fingers are scaled.
// motion may be null, in which case acceleration lines do nothing.
ScriptedInputFeeder::ScriptedInputFeeder(std::vector<ScriptedInputEvent> events, const PlatformView& view, FakeMotionSource* motion)
    : m_Events(std::move(events)), m_ViewWidth(view.width > 0.0f ? view.width : 1.0f),
      m_ViewHeight(view.height > 0.0f ? view.height : 1.0f), m_Motion(motion)
{
}

int ScriptedInputFeeder::PushDue(int framesPresented)
{
    int pushed = 0;
    // The engine presents no frame while the picker is open: the next picker line is the user's
    // answer whatever its frame, and the lines before it wait until the frames go on.
    if (GetScriptedMediaPicker().IsOpen())
    {
        // Looks past events that are not yet due and takes only the first picker line, so a second
        // one waits for the next call that finds a picker open.
        for (size_t i = m_Next; i < m_Events.size(); ++i)
        {
            if (m_Events[i].kind == kScriptedPicker)
            {
                // Copied out first, because the erase destroys this element. m_Next stays as it
                // is: the erased event stood at or after it, so it still marks the next one to
                // push.
                const ScriptedInputEvent answer = m_Events[i];
                m_Events.erase(m_Events.begin() + std::ptrdiff_t(i));
                Push(answer);
                ++pushed;
                break;
            }
        }
    }
    // An event for frame N goes out once N - 1 frames have been presented, in time for frame N to
    // see it. With 0 presented the events of frame 1 are due; if the count jumps from 4 to 6,
    // those of frames 6 and 7 go out together in script order.
    while (m_Next < m_Events.size() && m_Events[m_Next].frame <= framesPresented + 1)
    {
        Push(m_Events[m_Next++]);
        ++pushed;
    }
    return pushed;
}

// Mouse, wheel, finger and key events are filled in by the switch and queued at the end. The other
// kinds act directly or queue their own events and return, since the shared event has no type for
// them.
void ScriptedInputFeeder::Push(const ScriptedInputEvent& scripted)
{
    if (scripted.kind == kScriptedAcceleration)
    {
        // The sensor's next reading, handed on as the motion queue hands one, so that the frame's
        // scripts read it; a running queue reads the same sample from the source after it.
        if (!m_Motion)
            return;
        m_Motion->SetSample(float(scripted.x), float(scripted.y), float(scripted.z));
        float sample[3];
        double timestamp = 0.0;
        if (m_Motion->ReadAccelerometer(sample[0], sample[1], sample[2], timestamp))
            OnAccelerometerData(sample, timestamp);
        return;
    }
    SDL_Event event{};
    switch (scripted.kind)
    {
    case kScriptedMouseMove:
        event.type = SDL_MOUSEMOTION;
        event.motion.x = int(std::lround(scripted.x));
        event.motion.y = int(std::lround(scripted.y));
        // The movement is the difference to the last scripted position before rounding: from 10.4
        // to 12 it is 1.6, sent as 2. The stored position is updated only afterwards, or each
        // movement would come out as zero.
        event.motion.xrel = int(std::lround(scripted.x - m_MouseX));
        event.motion.yrel = int(std::lround(scripted.y - m_MouseY));
        event.motion.state = m_Buttons;
        m_MouseX = float(scripted.x);
        m_MouseY = float(scripted.y);
        break;
    case kScriptedMouseDown:
    case kScriptedMouseUp:
    {
        const bool down = scripted.kind == kScriptedMouseDown;
        // SDL numbers left 1, middle 2, right 3; the engine left 0, right 1, middle 2.
        static const Uint8 kSDLButton[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE, SDL_BUTTON_X1,
                                           SDL_BUTTON_X2, 6, 7};
        // The parser limits the button to 0 to 6, which matches the seven entries. Engine button
        // 1, the right one, gives SDL_BUTTON_RIGHT, which is 3.
        const Uint8 button = kSDLButton[scripted.button];
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = button;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = int(std::lround(scripted.x));
        event.button.y = int(std::lround(scripted.y));
        // Keeps a mask of the buttons that are down, which later mouse-move events report as their
        // state.
        if (down)
            m_Buttons |= SDL_BUTTON(button);
        else
            m_Buttons &= ~SDL_BUTTON(button);
        // A click also places the mouse, so the next mouse-move measures its movement from here.
        m_MouseX = float(scripted.x);
        m_MouseY = float(scripted.y);
        break;
    }
    case kScriptedWheel:
        event.type = SDL_MOUSEWHEEL;
        // A turn of 0.25 rounds to 0 here and survives only in preciseY.
        event.wheel.y = int(std::lround(scripted.y));
        event.wheel.preciseY = float(scripted.y);
        event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        break;
    case kScriptedFingerDown:
    case kScriptedFingerMove:
    case kScriptedFingerUp:
        event.type = scripted.kind == kScriptedFingerDown ? SDL_FINGERDOWN
                     : scripted.kind == kScriptedFingerMove ? SDL_FINGERMOTION
                                                            : SDL_FINGERUP;
        event.tfinger.fingerId = SDL_FingerID(scripted.finger);
    {
        // The line of a lift names no place: the finger leaves where it was last put (a finger never
        // put down lifts at the origin, which the touch layer passes by).
        float x = float(scripted.x), y = float(scripted.y);
        // Finds the finger by the script's ID among those now down. The list holds pixels, not the
        // normalised values sent to SDL.
        auto held = std::find_if(m_Fingers.begin(), m_Fingers.end(),
                                 [&scripted](const HeldFinger& each) { return each.finger == scripted.finger; });
        if (scripted.kind == kScriptedFingerUp)
        {
            if (held != m_Fingers.end())
            {
                x = held->x;
                y = held->y;
                // Forgotten once its place has been copied, so the same ID can touch again later
                // as a new finger.
                m_Fingers.erase(held);
            }
        }
        else if (held != m_Fingers.end())
        {
            held->x = x;
            held->y = y;
        }
        else
            m_Fingers.push_back(HeldFinger{scripted.finger, x, y});
        // SDL's fingers are normalised to the view.
        event.tfinger.x = x / m_ViewWidth;
        // Pixels from the script become fractions of the view: 480 in a view 960 high is sent as
        // 0.5.
        event.tfinger.y = y / m_ViewHeight;
        event.tfinger.pressure = scripted.kind == kScriptedFingerUp ? 0.0f : 1.0f;
        break;
    }
    case kScriptedKeyDown:
    case kScriptedKeyUp:
    {
        const bool down = scripted.kind == kScriptedKeyDown;
        // The held set changes before the event is built, so Shift's own key-down already carries
        // the Shift modifier and its key-up no longer does.
        const Uint16 held = ModifierOfKey(scripted.key);
        if (down)
            m_Modifiers |= held;
        else
            m_Modifiers &= Uint16(~held);
        // SDL_PushEvent does not update SDL's modifier state, so it is set by hand; code that asks
        // SDL for the modifiers then agrees with the event.
        SDL_SetModState(SDL_Keymod(m_Modifiers));
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = scripted.key;
        event.key.keysym.scancode = SDL_GetScancodeFromKey(scripted.key);
        event.key.keysym.mod = m_Modifiers;
        break;
    }
    case kScriptedControllerButton:
        if (SDL_Joystick* controller = ScriptedController())
            SDL_JoystickSetVirtualButton(controller, scripted.control, scripted.down ? 1 : 0);
        return;
    case kScriptedControllerAxis:
        if (SDL_Joystick* controller = ScriptedController())
            SDL_JoystickSetVirtualAxis(controller, scripted.control, AxisValue(scripted.x));
        return;
    case kScriptedOrientation:
        // As a turned phone: the sensors report it from now on and the change is posted.
        TurnDevice(scripted.orientation);
        return;
    case kScriptedText:
        // Long texts go as several events, each ending on a whole character.
        for (size_t from = 0; from < scripted.text.size();)
        {
            // The length is 0 when the text here is a long run of continuation bytes, which is not
            // valid UTF-8. Sending one byte keeps the loop moving; with 0 it would never end.
            size_t length = TextChunk(scripted.text, from);
            if (length == 0)
                length = 1;
            SDL_Event text{};
            text.type = SDL_TEXTINPUT;
            // The chunk leaves room for the zero written after it. With SDL's 32-byte array, 70
            // plain ASCII characters go out as events of 31, 31 and 8.
            SDL_memcpy(text.text.text, scripted.text.data() + from, length);
            text.text.text[length] = '\0';
            SDL_PushEvent(&text);
            from += length;
        }
        return;
    // Dealt with before the switch, so control does not get here for this kind.
    case kScriptedAcceleration:
        return;
    case kScriptedAlert:
    {
        // The user's answer where the user would give it: before the frame's input, to the alert
        // open now. One that fits no open alert is reported and answers nothing.
        std::string error;
        if (!GetScriptedAlertPresenter().Answer(scripted.alertButton, error))
            WarningString("Scripted input, frame " + std::to_string(scripted.frame) + ": " + error);
        return;
    }
    case kScriptedPicker:
    {
        // The cancel flag and the songs are both passed on; the parser fills only one of them for
        // a line.
        MediaPickerAnswer answer;
        answer.cancelled = scripted.pickerCancel;
        answer.picked = scripted.pickedSongs;
        std::string error;
        if (!GetScriptedMediaPicker().Answer(answer, error))
            WarningString("Scripted input, frame " + std::to_string(scripted.frame) + ": " + error);
        return;
    }
    }
    // Reached only by the kinds that left the switch with break, each of which has set the event's
    // type.
    SDL_PushEvent(&event);
}

// Has to be called before the launch notification is posted, since everything but the motion
// source and the picker count waits for it. gameView is kept by address and must still exist when
// the notification arrives.
void InstallShellInputAtLaunch(std::vector<ScriptedInputEvent> events, const PlatformView& gameView, bool withInputPump)
{
    struct Pending
    {
        // Makes the work happen once: the observer stays registered, and a second launch
        // notification finds this false and returns.
        bool armed = false;
        std::vector<ScriptedInputEvent> events;
        const PlatformView* view = nullptr;
        bool withInputPump = false;
        FakeMotionSource* motion = nullptr;
    };
    // Taken once, at launch.
    static Pending s_Pending;
    s_Pending.armed = true;
    // A script that tilts the device takes the sensor's place before the engine starts reading it;
    // it lives to the process's end.
    for (const ScriptedInputEvent& event : events)
    {
        if (event.kind == kScriptedAcceleration && !s_Pending.motion)
        {
            s_Pending.motion = NewObjectWithLabel<FakeMotionSource>(kMemInput);
            SetMotionSource(s_Pending.motion);
        }
    }
    // The picker waits for the script's answers while it has some to come, and takes the whole
    // library when it has none.
    int pickerLines = 0;
    // Counted before the events are moved into s_Pending, after which the parameter can no longer
    // be relied on to hold them.
    for (const ScriptedInputEvent& event : events)
        pickerLines += event.kind == kScriptedPicker ? 1 : 0;
    GetScriptedMediaPicker().ExpectAnswers(pickerLines);
    s_Pending.events = std::move(events);
    s_Pending.view = &gameView;
    s_Pending.withInputPump = withInputPump;
    // The callback captures nothing and reaches its data through the static s_Pending, which
    // outlasts this call.
    GetDefaultNotificationCenter().AddObserver(
        kApplicationDidFinishLaunchingNotification, nullptr, [](const Notification& notification) {
            auto* application = static_cast<Application*>(const_cast<void*>(notification.sender));
            // A notification without a sender leaves s_Pending armed, so a later one that names
            // the application can still do the work.
            if (!application || !s_Pending.armed)
                return;
            s_Pending.armed = false;
            RunLoop& runLoop = application->GetRunLoop();
            // An empty script adds no hook, though the input pump below may still be installed.
            if (!s_Pending.events.empty())
            {
                // Lives as long as the run loop's hooks, which are never removed.
                auto* feeder = NewObjectWithLabel<ScriptedInputFeeder>(kMemInput, std::move(s_Pending.events),
                                                                       *s_Pending.view, s_Pending.motion);
                // Counted in presented frames, not passes: the launch renders one frame that is never
                // presented, so a pass count would put a line's events one written frame early and
                // push frame 1's together with frame 2's.
                runLoop.AddPumpHook([feeder] { feeder->PushDue(GetShellState().presentedFrames); });
            }
            // The feeder is in place by now, so a script also plays when no input pump is wanted.
            if (!s_Pending.withInputPump)
                return;
            // Without a window nothing has started SDL's events yet.
            if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
            {
                // Only the pump is given up here; the feeder's hook stays on the run loop.
                ShellLog("no input pump: SDL's events cannot start: %s\n", SDL_GetError());
                return;
            }
            InstallInputPump(runLoop, *s_Pending.view);
        });
}
