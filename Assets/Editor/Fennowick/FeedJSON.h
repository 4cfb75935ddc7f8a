#pragma once
// The cross-promotion's JSON reader: feed bodies (outside input) to objects, arrays and strings.
// Values nested deeper than kFeedJSONMaximumDepth are dropped while parsing, never stored.

#include <cstddef>
#include <cstdint>

#include <nlohmann/json_fwd.hpp>

constexpr int kFeedJSONMaximumDepth = 64;

// False, with out left discarded, when the bytes are not JSON (invalid UTF-8 included).
bool ParseFeedJSON(const uint8_t* bytes, size_t size, nlohmann::json& out);
