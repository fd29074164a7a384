#include "platform/user/DialogTemplate.h"

#include <cstring>

namespace orvelle::user
{
namespace
{
const DWORD kSetFont = 0x40; // DS_SETFONT, which DS_SHELLFONT includes

// Reads little-endian fields in order; the first failure sticks, with where it happened, and every later read
// gives zeros, so the parsers can read a whole record and check once.
class CTemplateCursor
{
public:
    CTemplateCursor(const BYTE* pData, size_t cbData) : m_pData(pData), m_cbData(cbData) {}

    bool Failed() const { return m_result.error != TemplateError::None; }
    const TemplateResult& Result() const { return m_result; }
    size_t Offset() const { return m_nOffset; }
    size_t Remaining() const { return m_cbData - m_nOffset; }

    void Fail(TemplateError error) { Fail(error, m_nOffset); }
    void Fail(TemplateError error, size_t nOffset)
    {
        if (!Failed())
        {
            m_result = {error, nOffset};
        }
    }

    WORD Word()
    {
        BYTE bytes[2] = {};
        Take(bytes, 2);
        return static_cast<WORD>(bytes[0] | (bytes[1] << 8));
    }
    DWORD Dword()
    {
        BYTE bytes[4] = {};
        Take(bytes, 4);
        return static_cast<DWORD>(bytes[0]) | (static_cast<DWORD>(bytes[1]) << 8) |
               (static_cast<DWORD>(bytes[2]) << 16) | (static_cast<DWORD>(bytes[3]) << 24);
    }
    BYTE Byte()
    {
        BYTE b = 0;
        Take(&b, 1);
        return b;
    }
    short Short() { return static_cast<short>(Word()); }

    void Bytes(size_t cb, std::vector<BYTE>& out)
    {
        if (Failed())
        {
            return;
        }
        if (cb > Remaining())
        {
            Fail(TemplateError::CountPastEnd);
            return;
        }
        out.assign(m_pData + m_nOffset, m_pData + m_nOffset + cb);
        m_nOffset += cb;
    }

    // A zero-terminated UTF-16 string.
    std::u16string String()
    {
        std::u16string text;
        const size_t nStart = m_nOffset;
        if (!Failed() && Remaining() < 2)
        {
            Fail(TemplateError::Truncated);
            return {};
        }
        for (;;)
        {
            if (Failed())
            {
                return {};
            }
            if (Remaining() < 2)
            {
                Fail(TemplateError::UnterminatedText, nStart);
                return {};
            }
            const WORD ch = Word();
            if (ch == 0)
            {
                return text;
            }
            text += static_cast<char16_t>(ch);
        }
    }

    // A string, 0xFFFF and an ordinal, or (a first word of zero) nothing.
    TemplateName Name()
    {
        TemplateName name;
        if (Failed())
        {
            return name;
        }
        if (Remaining() >= 2 && Peek() == 0xFFFF)
        {
            Word();
            name.bOrdinal = true;
            name.wOrdinal = Word();
            return name;
        }
        name.strName = String();
        return name;
    }

    void AlignDword()
    {
        const size_t nPadding = (4 - m_nOffset % 4) % 4;
        if (Failed())
        {
            return;
        }
        if (nPadding > Remaining())
        {
            Fail(TemplateError::AlignmentPastEnd);
            return;
        }
        m_nOffset += nPadding;
    }

private:
    WORD Peek() const { return static_cast<WORD>(m_pData[m_nOffset] | (m_pData[m_nOffset + 1] << 8)); }

    void Take(BYTE* pOut, size_t cb)
    {
        if (Failed())
        {
            return;
        }
        if (cb > Remaining())
        {
            Fail(TemplateError::Truncated);
            return;
        }
        std::memcpy(pOut, m_pData + m_nOffset, cb);
        m_nOffset += cb;
    }

    const BYTE* m_pData;
    size_t m_cbData;
    size_t m_nOffset = 0;
    TemplateResult m_result;
};

void ReadItem(CTemplateCursor& cursor, bool bExtended, DialogItemTemplate& item)
{
    cursor.AlignDword();
    if (bExtended)
    {
        item.dwHelpId = cursor.Dword();
        item.dwExStyle = cursor.Dword();
        item.dwStyle = cursor.Dword();
    }
    else
    {
        item.dwStyle = cursor.Dword();
        item.dwExStyle = cursor.Dword();
    }
    item.x = cursor.Short();
    item.y = cursor.Short();
    item.cx = cursor.Short();
    item.cy = cursor.Short();
    item.dwId = bExtended ? cursor.Dword() : cursor.Word();
    const size_t nClassOffset = cursor.Offset();
    item.windowClass = cursor.Name();
    if (cursor.Failed())
    {
        return;
    }
    if (item.windowClass.bOrdinal && !StandardClassName(item.windowClass.wOrdinal))
    {
        cursor.Fail(TemplateError::UnknownClassAtom, nClassOffset);
        return;
    }
    if (!item.windowClass.bOrdinal && item.windowClass.strName.empty())
    {
        cursor.Fail(TemplateError::MissingClass, nClassOffset);
        return;
    }
    item.text = cursor.Name();
    // Both forms count the creation data in bytes after the size word. (The classic form's documentation
    // says the count includes its own word; the resource compilers and the system do not count it.)
    const size_t nSizeOffset = cursor.Offset();
    const WORD cbExtra = cursor.Word();
    if (cbExtra != 0)
    {
        item.nCreationDataOffset = nSizeOffset;
        cursor.Bytes(cbExtra, item.creationData);
    }
}
} // namespace

const char* TemplateErrorText(TemplateError error)
{
    switch (error)
    {
        case TemplateError::None: return "the template is sound";
        case TemplateError::Truncated: return "the template ends inside a field";
        case TemplateError::BadVersion: return "the extended template's version is not 1";
        case TemplateError::UnterminatedText: return "a text runs to the end without its terminating zero";
        case TemplateError::CountPastEnd: return "a count reaches past the end of the template";
        case TemplateError::AlignmentPastEnd:
            return "a control's alignment reaches past the end of the template";
        case TemplateError::UnknownClassAtom: return "a control's class atom is not a standard class";
        case TemplateError::MissingClass: return "a control has no class";
        case TemplateError::MissingTerminator: return "the initial list data do not end with a zero word";
    }
    return "unknown template error";
}

const char16_t* StandardClassName(WORD wAtom)
{
    switch (wAtom)
    {
        case 0x80: return u"Button";
        case 0x81: return u"Edit";
        case 0x82: return u"Static";
        case 0x83: return u"ListBox";
        case 0x84: return u"ScrollBar";
        case 0x85: return u"ComboBox";
        default: return nullptr;
    }
}

TemplateResult ParseDialogTemplate(const void* pData, size_t cbData, DialogTemplate& out)
{
    out = DialogTemplate();
    CTemplateCursor cursor(static_cast<const BYTE*>(pData), pData ? cbData : 0);
    DialogTemplate dialog;
    // The extended form begins with its version 1 and the signature 0xFFFF; a classic template begins with
    // its style, whose high word is never 0xFFFF for a usable dialog.
    const WORD wFirst = cursor.Word();
    const WORD wSecond = cursor.Word();
    if (cursor.Failed())
    {
        return cursor.Result();
    }
    dialog.bExtended = wSecond == 0xFFFF;
    WORD cItems = 0;
    if (dialog.bExtended)
    {
        if (wFirst != 1)
        {
            return {TemplateError::BadVersion, 0};
        }
        dialog.dwHelpId = cursor.Dword();
        dialog.dwExStyle = cursor.Dword();
        dialog.dwStyle = cursor.Dword();
    }
    else
    {
        dialog.dwStyle = static_cast<DWORD>(wFirst) | (static_cast<DWORD>(wSecond) << 16);
        dialog.dwExStyle = cursor.Dword();
    }
    cItems = cursor.Word();
    dialog.x = cursor.Short();
    dialog.y = cursor.Short();
    dialog.cx = cursor.Short();
    dialog.cy = cursor.Short();
    dialog.menu = cursor.Name();
    dialog.windowClass = cursor.Name();
    dialog.strTitle = cursor.String();
    if (dialog.dwStyle & kSetFont)
    {
        dialog.bHasFont = true;
        dialog.wPointSize = cursor.Word();
        if (dialog.bExtended)
        {
            dialog.wWeight = cursor.Word();
            dialog.bItalic = cursor.Byte();
            dialog.bCharSet = cursor.Byte();
        }
        dialog.strFace = cursor.String();
    }
    if (cursor.Failed())
    {
        return cursor.Result();
    }
    // Every control takes at least its fixed part and three words; a count the bytes cannot hold is refused
    // before anything is allocated for it.
    const size_t cbSmallestItem = dialog.bExtended ? 24 + 6 : 18 + 6;
    if (static_cast<size_t>(cItems) * cbSmallestItem > cursor.Remaining())
    {
        return {TemplateError::CountPastEnd, dialog.bExtended ? size_t(16) : size_t(8)};
    }
    dialog.items.resize(cItems);
    for (DialogItemTemplate& item : dialog.items)
    {
        ReadItem(cursor, dialog.bExtended, item);
        if (cursor.Failed())
        {
            return cursor.Result();
        }
    }
    out = std::move(dialog);
    return {};
}

TemplateResult ParseDialogInit(const void* pData, size_t cbData, std::vector<DialogInitEntry>& out)
{
    out.clear();
    CTemplateCursor cursor(static_cast<const BYTE*>(pData), pData ? cbData : 0);
    std::vector<DialogInitEntry> entries;
    for (;;)
    {
        if (cursor.Remaining() < 2)
        {
            return {TemplateError::MissingTerminator, cursor.Offset()};
        }
        DialogInitEntry entry;
        entry.wControlId = cursor.Word();
        if (entry.wControlId == 0)
        {
            break;
        }
        entry.wMessage = cursor.Word();
        const DWORD cbEntry = cursor.Dword();
        const size_t nDataOffset = cursor.Offset();
        cursor.Bytes(cbEntry, entry.data);
        if (cursor.Failed())
        {
            return cursor.Result();
        }
        const bool bText =
            entry.wMessage == ORVELLE_DLGINIT_CB_ADDSTRING || entry.wMessage == ORVELLE_DLGINIT_LB_ADDSTRING;
        if (bText && (entry.data.empty() || std::memchr(entry.data.data(), 0, entry.data.size()) == nullptr))
        {
            return {TemplateError::UnterminatedText, nDataOffset};
        }
        entries.push_back(std::move(entry));
    }
    out = std::move(entries);
    return {};
}
} // namespace orvelle::user
