#include "Assets/Editor/Fennowick/FeedJSON.h"

#include <nlohmann/json.hpp>

bool ParseFeedJSON(const uint8_t* bytes, size_t size, nlohmann::json& out)
{
    using Json = nlohmann::json;
    // The parser keeps its own stack, so deep input cannot exhaust ours; what lies deeper than the
    // limit is skipped here.
    const auto refuseDeep = [](int depth, Json::parse_event_t, Json&) { return depth <= kFeedJSONMaximumDepth; };
    const uint8_t* begin = bytes ? bytes : reinterpret_cast<const uint8_t*>("");
    out = Json::parse(begin, begin + (bytes ? size : 0), refuseDeep, false);
    return !out.is_discarded();
}
