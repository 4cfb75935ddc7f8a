/*
 * Returns the identifier stored in the folder when it passes the format check; otherwise it makes
 * one from 16 random bytes, stores it and returns it. The error text is a second result: an empty
 * return means there is no identifier, while an identifier returned with an error is usable but
 * was not stored.
 */
#include "Assets/Editor/NativeBridges/InstallIdentifier.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace
{
const char kHex[] = "0123456789abcdef";

bool ReadRandomBytes(unsigned char* bytes, size_t count)
{
    std::ifstream random("/dev/urandom", std::ios::binary);
    random.read(reinterpret_cast<char*>(bytes), static_cast<std::streamsize>(count));
    // A short read is a failure, and so is a file that did not open, as gcount is then 0.
    return random.gcount() == static_cast<std::streamsize>(count);
}

std::string FormatUuid(const unsigned char* bytes)
{
    std::string text;
    for (int i = 0; i < 16; ++i)
    {
        // Dashes before bytes 4, 6, 8 and 10 give groups of 8-4-4-4-12 digits, 36 characters in
        // all.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 15];
    }
    return text;
}
} // namespace

bool IsInstallIdentifier(const std::string& text)
{
    if (text.size() != 36)
        return false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        char c = text[i];
        // The places FormatUuid puts its dashes: four bytes make eight digits, so the first is at
        // index 8.
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

std::string LoadOrCreateInstallIdentifier(const std::string& folder, std::string& error)
{
    error.clear();
    std::filesystem::path path = std::filesystem::path(folder) / kInstallIdentifierFileName;
    {
        std::ifstream in(path);
        std::string stored;
        if (in && std::getline(in, stored) && IsInstallIdentifier(stored))
            return stored;
    }

    unsigned char bytes[16];
    if (!ReadRandomBytes(bytes, sizeof(bytes)))
    {
        error = "/dev/urandom: could not read 16 random bytes for the install identifier";
        return std::string();
    }
    // The masks keep the random low bits: 0xAB here becomes 0x4B, and 0xFF below becomes 0xBF.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80); // variant 1
    std::string identifier = FormatUuid(bytes);

    // Written beside and renamed into place: a crash never leaves half an identifier.
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    std::filesystem::path temporary = path;
    temporary += ".new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << identifier << '\n';
        // Closing flushes the buffer, so a failed write shows in the check below, before the
        // rename.
        out.close();
        if (!out)
        {
            error = temporary.string() + ": could not be written; the install identifier is not kept";
            return identifier;
        }
    }
    std::filesystem::rename(temporary, path, code);
    if (code)
    {
        error = path.string() + ": " + code.message() + "; the install identifier is not kept";
        // This overwrites code, so the message above must be built first.
        std::filesystem::remove(temporary, code);
    }
    return identifier;
}
