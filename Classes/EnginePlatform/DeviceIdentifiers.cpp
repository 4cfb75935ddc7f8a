/*
 * Produces the device's identifiers from a stored random text or from a network interface. The OS
 * version picks the path: 7 and later use the vendor identifier, earlier versions hash the "en0"
 * address. The vendor identifier is read from a file in the Library folder, and is made anew when
 * that file holds no well-formed one. Nothing is kept in memory, so a call reads the file or walks
 * the interfaces again.
 */
#include "Classes/EnginePlatform/DeviceIdentifiers.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <sys/random.h>
#include <sys/socket.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "Classes/EnginePlatform/DeviceDescription.h"
#include "Platform/Folders/PlatformFolders.h"
#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Hash/MD5.h"

namespace
{
// Accepts just the form MakeUUIDText writes; lower-case digits or a cut-off line fail, and
// GetVendorIdentifier then makes a new identifier.
bool IsUUIDText(const std::string& text)
{
    if (text.size() != 36)
        return false;
    for (size_t index = 0; index < text.size(); ++index)
    {
        const char c = text[index];
        const bool dash = index == 8 || index == 13 || index == 18 || index == 23;
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

std::string MakeUUIDText()
{
    // A failed or short read gives an empty text, which GetVendorIdentifier returns without
    // storing it.
    uint8_t bytes[16] = {};
    if (getrandom(bytes, sizeof(bytes), 0) != ssize_t(sizeof(bytes)))
        return std::string();
    // The masks keep the low bits random: 0xAB in byte 6 becomes 0x4B, and 0xFF in byte 8 becomes
    // 0xBF.
    bytes[6] = uint8_t((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = uint8_t((bytes[8] & 0x3F) | 0x80); // variant 1
    char text[37];
    std::snprintf(text, sizeof(text), "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                  bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

bool ReadHardwareAddress(const char* interfaceName, uint8_t address[6])
{
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
        return false;
    bool found = false;
    for (const ifaddrs* entry = interfaces; entry && !found; entry = entry->ifa_next)
    {
        // An entry may have no address at all, and one interface is listed once per address
        // family; the AF_PACKET entry is the one that carries the hardware address.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_PACKET || std::strcmp(entry->ifa_name, interfaceName) != 0)
            continue;
        const sockaddr_ll* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
        if (link->sll_halen == 6)
        {
            std::memcpy(address, link->sll_addr, 6);
            found = true;
        }
    }
    // A match ends the loop through its condition instead of a return, so the list is freed on
    // that path too.
    freeifaddrs(interfaces);
    return found;
}
} // namespace

std::string GetVendorIdentifier()
{
    const std::string library = GetLibraryFolder();
    if (library.empty())
        return std::string();
    const std::string path = library + "/VendorIdentifier";
    // The stored identifier is returned as a copy: returning the line itself moves it, and GCC 12
    // reports a false -Warray-bounds on that move of a short string.
    {
        std::ifstream in(path);
        std::string text;
        if (in && std::getline(in, text) && IsUUIDText(text))
            return std::string(text.data(), text.size());
    }
    const std::string made = MakeUUIDText();
    if (made.empty() || !CreateDirectoryRecursive(library))
        return made;
    // Written beside the final name and renamed, so a reader never sees half a file.
    const std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << made << '\n';
        if (!out)
            return made;
    }
    std::rename(temporary.c_str(), path.c_str());
    return made;
}

std::string DeviceIdentifierFromHardwareAddress(const uint8_t address[6])
{
    // Six pairs and five colons make 17 characters plus the zero; the digest covers the 17 and
    // leaves the zero out.
    char text[18];
    std::snprintf(text, sizeof(text), "%02X:%02X:%02X:%02X:%02X:%02X", address[0], address[1], address[2], address[3],
                  address[4], address[5]);
    return MD5HexDigest(text, 17);
}

std::string GetDeviceUniqueIdentifier()
{
    // Dotted versions: the leading number decides "7.0 and later".
    if (std::atoi(GetDeviceDescription().systemVersion.c_str()) >= 7)
        return GetVendorIdentifier();
    // Left unset because it is read only after ReadHardwareAddress has filled it and returned
    // true.
    uint8_t address[6];
    if (ReadHardwareAddress("en0", address))
        return DeviceIdentifierFromHardwareAddress(address);
    return GetVendorIdentifier();
}
