/*
 * Turns a notification's JSON payload into an engine record. FromDictionary walks the top-level
 * keys once, reads the known fields out of "aps" and copies the other keys into the user info. The
 * two reading helpers convert loosely typed values and leave the default in place when a value is
 * of a kind they do not accept.
 */
#include "Classes/EnginePlatform/RemoteNotification.h"

#include <cctype>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace
{
// The platform's boolean reading of a value: numbers by being non-zero; texts by a leading
// "Y", "y", "T", "t" or a digit 1-9 after blanks and signs and zeros.
bool BooleanReading(const nlohmann::json& value, bool otherwise)
{
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_number_unsigned())
        return value.get<uint64_t>() != 0;
    if (value.is_number_integer())
        return value.get<int64_t>() != 0;
    if (value.is_number_float())
        return value.get<double>() != 0.0;
    if (value.is_string())
    {
        const std::string& text = value.get_ref<const std::string&>();
        size_t i = 0;
        // The cast matters: isspace is undefined for the negative values a plain char can give
        // with non-ASCII bytes.
        while (i < text.size() && isspace((unsigned char)text[i]))
            ++i;
        if (i < text.size() && (text[i] == 'Y' || text[i] == 'y' || text[i] == 'T' || text[i] == 't'))
            return true;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        while (i < text.size() && text[i] == '0')
            ++i;
        // For example " +007" loses the blank, the sign and the zeros, and the 7 makes it true;
        // "-0" runs out of characters and is false. Letters are tested before the sign is skipped,
        // so "+Y" is false.
        return i < text.size() && text[i] >= '1' && text[i] <= '9';
    }
    return otherwise;
}

// Numbers only; a real is truncated and clamped to the 32-bit range (NaN gives 0).
bool IntegerReading(const nlohmann::json& value, int32_t& out)
{
    // Must come before the signed test, because is_number_integer is also true for unsigned
    // values. Read as int64_t, 18446744073709551615 would become -1 instead of being clamped to
    // INT32_MAX.
    if (value.is_number_unsigned())
    {
        const uint64_t v = value.get<uint64_t>();
        out = v > (uint64_t)INT32_MAX ? INT32_MAX : (int32_t)v;
        return true;
    }
    if (value.is_number_integer())
    {
        const int64_t v = value.get<int64_t>();
        out = v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : (int32_t)v;
        return true;
    }
    if (value.is_number_float())
    {
        const double v = value.get<double>();
        // The range is checked before the cast, since converting an out-of-range double to int32_t
        // is undefined. 2.9 gives 2 and 3e9 gives INT32_MAX.
        out = std::isnan(v) ? 0 : v >= 2147483647.0 ? INT32_MAX : v <= -2147483648.0 ? INT32_MIN : (int32_t)v;
        return true;
    }
    return false;
}
} // namespace

// These members are defaulted here because the header sees only a forward declaration of the JSON
// type that userInfo owns.
RemoteNotification::RemoteNotification() = default;
RemoteNotification::~RemoteNotification() = default;
RemoteNotification::RemoteNotification(RemoteNotification&&) noexcept = default;
RemoteNotification& RemoteNotification::operator=(RemoteNotification&&) noexcept = default;

RemoteNotification RemoteNotification::FromDictionary(const nlohmann::json& dictionary)
{
    RemoteNotification notification;
    if (!dictionary.is_object())
        return notification;
    for (auto item = dictionary.begin(); item != dictionary.end(); ++item)
    {
        if (item.key() != "aps")
        {
            // Created by the first custom key, so a payload with nothing but "aps" leaves userInfo
            // null.
            if (!notification.userInfo)
                notification.userInfo = std::make_unique<nlohmann::json>(nlohmann::json::object());
            (*notification.userInfo)[item.key()] = item.value();
            continue;
        }
        const nlohmann::json& aps = item.value();
        if (!aps.is_object())
            continue;
        if (auto alert = aps.find("alert"); alert != aps.end())
        {
            // The alert may be an object with a body or the text itself; only the object form can
            // carry "show-view".
            if (alert->is_object())
            {
                if (auto body = alert->find("body"); body != alert->end() && body->is_string())
                    notification.alertBody = body->get<std::string>();
                if (auto showView = alert->find("show-view"); showView != alert->end())
                    notification.showView = BooleanReading(*showView, notification.showView);
            }
            else if (alert->is_string())
                notification.alertBody = alert->get<std::string>();
        }
        // The result can be ignored: IntegerReading does not touch the badge when the value is not
        // a number.
        if (auto badge = aps.find("badge"); badge != aps.end())
            IntegerReading(*badge, notification.badge);
        if (auto sound = aps.find("sound"); sound != aps.end() && sound->is_string())
            notification.sound = sound->get<std::string>();
    }
    return notification;
}
