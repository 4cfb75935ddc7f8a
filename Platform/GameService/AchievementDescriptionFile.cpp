/*
 * Reads a JSON array into achievement descriptions, all or nothing: the first bad entry empties
 * the list and fails the whole read. Each entry is checked in full before its number and flag are
 * converted, so the conversions need no checks of their own.
 */
#include "Platform/GameService/AchievementDescriptionFile.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace
{
// An absent key succeeds and leaves the text as it was; only a value of another type fails. That
// is why the caller tests separately that "identifier" is present.
bool ReadText(const nlohmann::json& entry, const char* key, std::string& text)
{
    auto found = entry.find(key);
    if (found == entry.end())
        return true;
    if (!found->is_string())
        return false;
    text = found->get<std::string>();
    return true;
}
} // namespace

bool ReadAchievementDescriptionFile(const std::string& path, std::vector<GameServiceAchievementDescription>& descriptions,
                                    std::string& error)
{
    descriptions.clear();
    struct stat info;
    // Only a file that does not exist counts as missing. Other stat failures go on to the open
    // below, which reports them.
    if (stat(path.c_str(), &info) != 0 && errno == ENOENT)
        return true;
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    // An empty file fails here too, since inserting no characters sets the stream's fail bit.
    if (!file || !(text << file.rdbuf()))
    {
        error = path + ": cannot read the achievement descriptions: " + std::strerror(errno);
        return false;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value.
    nlohmann::json document = nlohmann::json::parse(text.str(), nullptr, false);
    if (document.is_discarded() || !document.is_array())
    {
        error = path + ": the achievement descriptions are not a JSON array";
        return false;
    }
    for (size_t i = 0; i < document.size(); ++i)
    {
        const nlohmann::json& entry = document[i];
        GameServiceAchievementDescription description;
        // For an entry that is not an object, end() is a mere placeholder; the first test of valid
        // rejects the entry.
        const auto hidden = entry.is_object() ? entry.find("hidden") : entry.end();
        const auto points = entry.is_object() ? entry.find("maximumPoints") : entry.end();
        const bool valid = entry.is_object() && entry.contains("identifier") &&
                           ReadText(entry, "identifier", description.identifier) &&
                           ReadText(entry, "title", description.title) &&
                           ReadText(entry, "achievedDescription", description.achievedDescription) &&
                           ReadText(entry, "unachievedDescription", description.unachievedDescription) &&
                           (hidden == entry.end() || hidden->is_boolean()) &&
                           (points == entry.end() || (points->is_number_integer() && points->get<int64_t>() >= 0 &&
                                                       points->get<int64_t>() <= INT32_MAX));
        if (!valid)
        {
            error = path + ": achievement description " + std::to_string(i) +
                    " needs a text \"identifier\", texts for its other texts, a boolean \"hidden\" and a"
                    " non-negative whole \"maximumPoints\"";
            descriptions.clear();
            return false;
        }
        description.hidden = hidden != entry.end() && hidden->get<bool>();
        // The range check makes this cast lossless: 2147483647 is accepted and 2147483648 refused.
        description.maximumPoints = points != entry.end() ? (int)points->get<int64_t>() : 0;
        descriptions.push_back(std::move(description));
    }
    return true;
}
