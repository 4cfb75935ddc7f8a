#pragma once
// The device's identifiers: the vendor identifier, a random UUID made once per install and kept in
// the Library folder, and the device identifier built from it or from the "en0" hardware address.

#include <cstdint>
#include <string>

// Upper-case UUID text; empty when the Library folder cannot hold it.
std::string GetVendorIdentifier();
// On OS 7.0 and later the vendor identifier; earlier the MD5 of the "en0" hardware address text,
// falling back to the vendor identifier when there is no such interface.
std::string GetDeviceUniqueIdentifier();
// The 32 lower-case hex digits of the MD5 of "%02X:%02X:%02X:%02X:%02X:%02X".
std::string DeviceIdentifierFromHardwareAddress(const uint8_t address[6]);
