/*
 * Reads typed values out of parsed JSON for a caller that walks the description and builds up
 * field paths as it goes. A lookup returns a pointer into the document, or null, and that pointer
 * goes straight into one of the typed readers, which treat null as "keep the default". Once a
 * check fails, ok stays false and later calls do nothing, so a caller can chain many reads and
 * test the result once at the end.
 */
#pragma once
// The JSON reading helpers of pose-view's description reader: each check names the field's path
// and the reason, and the first refusal is the one reported.

#include <cmath>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "Tools/pose-view/PoseScene.h"

namespace poseview
{
namespace jsonread
{
using nlohmann::json;

// Bounds that keep a description's drawing and memory small whatever the file says.
constexpr int kMaxImageSide = 4096;
constexpr size_t kMaxNodes = 1024;
constexpr size_t kMaxValues = 4096;
constexpr size_t kMaxClips = 64;
constexpr size_t kMaxKeys = 100000;
constexpr size_t kMaxSamples = 1000000;

// A refusal: the field's path and the reason.
struct Refusal
{
    std::string field;
    std::string reason;
};

class Reader
{
public:
    bool ok = true;
    Refusal refusal;

    // Returns false so that a bool reader can refuse and leave in one statement; the pointer
    // readers use the comma operator to turn the same call into a null.
    bool Fail(const std::string& field, const std::string& reason)
    {
        if (ok)
            refusal = {field, reason};
        ok = false;
        return false;
    }

    // Null means either an absent optional member or a refusal, and only ok tells them apart. The
    // pointer aims into object, so the document must outlive it.
    const json* Member(const json& object, const std::string& path, const char* key, bool required)
    {
        if (!ok)
            return nullptr;
        if (!object.is_object())
            return Fail(path, "is not an object"), nullptr;
        auto found = object.find(key);
        if (found == object.end())
        {
            if (required)
                Fail(Join(path, key), "is missing");
            return nullptr;
        }
        return &*found;
    }

    // A null value returns ok itself: true for an absent optional field, with out untouched, and
    // false after an earlier refusal.
    bool Number(const json* value, const std::string& field, float& out)
    {
        if (!ok || !value)
            return ok;
        if (!value->is_number())
            return Fail(field, "is not a number");
        const double d = value->get<double>();
        // The bound lies just under the largest float, about 3.4e38, so the narrowing cast below
        // cannot overflow to infinity.
        if (!std::isfinite(d) || std::fabs(d) > 3.0e38)
            return Fail(field, "is not a finite number (or beyond single precision)");
        out = (float)d;
        return true;
    }

    bool Integer(const json* value, const std::string& field, int& out, int lo, int hi)
    {
        if (!ok || !value)
            return ok;
        // A number written with a fraction, such as 2.0, is refused here because the parser stores
        // it as floating point.
        if (!value->is_number_integer())
            return Fail(field, "is not an integer");
        const long long v = value->get<long long>();
        if (v < lo || v > hi)
            return Fail(field, "is " + std::to_string(v) + ", not in " + std::to_string(lo) + ".." + std::to_string(hi));
        out = (int)v;
        return true;
    }

    // Elements are written as they are read, so a refusal at element 2 leaves elements 0 and 1
    // already changed in out.
    bool Vector(const json* value, const std::string& field, float* out, size_t count)
    {
        if (!ok || !value)
            return ok;
        if (!value->is_array() || value->size() != count)
            return Fail(field, "is not an array of " + std::to_string(count) + " numbers");
        for (size_t i = 0; i < count; ++i)
            if (!Number(&(*value)[i], field + "[" + std::to_string(i) + "]", out[i]))
                return false;
        return true;
    }

    bool ColorValue(const json* value, const std::string& field, Color& out)
    {
        if (!ok || !value)
            return ok;
        if (!value->is_array() || value->size() != 3)
            return Fail(field, "is not an array of three bytes");
        // The bytes are gathered locally first, so out changes only when all three are in range.
        int c[3];
        for (int i = 0; i < 3; ++i)
            if (!Integer(&(*value)[i], field + "[" + std::to_string(i) + "]", c[i], 0, 255))
                return false;
        out = Color{(unsigned char)c[0], (unsigned char)c[1], (unsigned char)c[2]};
        return true;
    }

    bool Flag(const json* value, const std::string& field, bool& out)
    {
        if (!ok || !value)
            return ok;
        if (!value->is_boolean())
            return Fail(field, "is not true or false");
        out = value->get<bool>();
        return true;
    }

    bool Name(const json* value, const std::string& field, std::string& out)
    {
        if (!ok || !value)
            return ok;
        if (!value->is_string() || value->get<std::string>().empty())
            return Fail(field, "is not a non-empty text");
        out = value->get<std::string>();
        return true;
    }

    // The limit is inclusive: with a limit of 64, 64 entries pass and 65 are refused.
    const json* Array(const json& object, const std::string& path, const char* key, bool required, size_t limit)
    {
        const json* array = Member(object, path, key, required);
        if (!array)
            return nullptr;
        if (!array->is_array())
            return Fail(Join(path, key), "is not an array"), nullptr;
        if (array->size() > limit)
            return Fail(Join(path, key), "has more than " + std::to_string(limit) + " entries"), nullptr;
        return array;
    }

    // Path "clips[2]" with key "name" gives "clips[2].name"; at the top level, where the path is
    // empty, the key stands alone without a leading dot.
    static std::string Join(const std::string& path, const char* key)
    {
        return path.empty() ? std::string(key) : path + "." + key;
    }
    static std::string Index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }
};

// Returns -1 for an unknown name, leaving it to the caller to refuse it.
inline int Find(const std::map<std::string, int>& names, const std::string& name)
{
    auto found = names.find(name);
    return found == names.end() ? -1 : found->second;
}

} // namespace jsonread
} // namespace poseview
