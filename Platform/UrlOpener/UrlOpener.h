#pragma once
// Hands a URL to the desktop to open (the browser, or the program that owns the address). The
// result of the desktop is not examined.

#include <string>

class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    // False when the opener could not be started.
    virtual bool Open(const std::string& url) = 0;
};

// The opener in use: the program opener unless one was installed. Not owned; null restores it.
UrlOpener& GetUrlOpener();
void SetUrlOpener(UrlOpener* opener);
