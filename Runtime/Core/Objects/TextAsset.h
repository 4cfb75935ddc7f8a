#pragma once
// An asset holding a text or raw bytes (class 49); the base of the script asset and the shader.

#include <string>

#include "Runtime/Core/Objects/NamedObject.h"
#include "Runtime/Serialize/Transfers/TransferFlags.h"

class TextAsset : public NamedObject
{
    CORVA_SERIALIZED_OBJECT_CLASS(TextAsset, NamedObject, 49)

    // Stores the text; unless keepBytes is set, text that is not valid UTF-8 keeps only its
    // bytes 0-126, in order. Always succeeds.
    virtual bool SetScriptText(const std::string& text, bool keepBytes);
    bool SetScript(const std::string& text) { return SetScriptText(text, false); }
    // Stores the text without any check.
    void AssignScript(const std::string& text) { m_Script = text; }
    const std::string& GetScript() const { return m_Script; }
    const std::string& GetPathName() const { return m_PathName; }
    void SetPathName(const std::string& path) { m_PathName = path; }
    // The script class this asset names; a plain text asset names none.
    virtual const std::string& GetScriptClassName() const;

protected:
    std::string m_PathName;
    std::string m_Script;
};

// Whether the bytes form valid UTF-8, as the runtime's string constructor judges them.
bool IsValidScriptText(const std::string& text);

template <class TransferFunction>
void TextAsset::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Script, "m_Script", kMetaFileReferenceMember);
    transfer.Transfer(m_PathName, "m_PathName", kMetaFileReferenceMember);
}
