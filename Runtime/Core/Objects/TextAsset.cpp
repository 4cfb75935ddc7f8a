/*
 * Implements the text asset's storage rule and the UTF-8 check behind it. SetScriptText stores
 * text whole when the caller asks for raw bytes or IsValidScriptText accepts it; otherwise it
 * stores a filtered copy.
 */
#include "Runtime/Core/Objects/TextAsset.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(TextAsset, false)
CORVA_IMPLEMENT_PLAIN_OBJECT_LIFE(TextAsset)
CORVA_IMPLEMENT_OBJECT_SERIALIZE(TextAsset)

bool IsValidScriptText(const std::string& text)
{
    // Checked here rather than by building a managed string, so that a text of any size (and
    // one holding zero bytes) is judged whole, on any thread, with or without a runtime.
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t length = text.size();
    size_t i = 0;
    while (i < length)
    {
        const unsigned char lead = bytes[i];
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        int extra;
        unsigned int codePoint;
        if ((lead & 0xE0) == 0xC0)
        {
            extra = 1;
            codePoint = lead & 0x1F;
        }
        else if ((lead & 0xF0) == 0xE0)
        {
            extra = 2;
            codePoint = lead & 0x0F;
        }
        else if ((lead & 0xF8) == 0xF0)
        {
            extra = 3;
            codePoint = lead & 0x07;
        }
        else
            return false;
        // The remaining length includes the lead byte, so it must exceed the continuation count.
        // E2 82 at the end has 2 bytes left and needs 2 more, so it fails.
        if (length - i <= (size_t)extra)
            return false;
        for (int k = 1; k <= extra; ++k)
        {
            const unsigned char next = bytes[i + (size_t)k];
            if ((next & 0xC0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Indexed by the number of continuation bytes. C0 AF decodes to 0x2F, below the 0x80
        // minimum for two bytes, so it is rejected as overlong.
        static const unsigned int kSmallest[4] = {0, 0x80, 0x800, 0x10000};
        if (codePoint < kSmallest[extra] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        i += (size_t)extra + 1;
    }
    return true;
}

bool TextAsset::SetScriptText(const std::string& text, bool keepBytes)
{
    if (keepBytes || IsValidScriptText(text))
    {
        m_Script = text;
        return true;
    }
    std::string reduced;
    reduced.reserve(text.size());
    for (char c : text)
    {
        // Without the cast, a signed char such as E9 would be negative and pass the test.
        if ((unsigned char)c <= 126)
            reduced.push_back(c);
    }
    // Swapped in only after the loop, so the argument may refer to m_Script itself.
    m_Script.swap(reduced);
    return true;
}

const std::string& TextAsset::GetScriptClassName() const
{
    // Static because the caller receives a reference that must outlive the call.
    static const std::string kNone;
    return kNone;
}
