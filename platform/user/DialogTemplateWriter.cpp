#include "platform/user/DialogTemplateWriter.h"

namespace orvelle::user
{
namespace
{
const DWORD kSetFont = 0x40; // DS_SETFONT
const BYTE kDefaultCharSet = 1;

class CTemplateBytes
{
public:
    void Byte(BYTE b) { m_bytes.push_back(b); }
    void Word(WORD w)
    {
        Byte(static_cast<BYTE>(w & 0xFF));
        Byte(static_cast<BYTE>(w >> 8));
    }
    void Dword(DWORD dw)
    {
        Word(static_cast<WORD>(dw & 0xFFFF));
        Word(static_cast<WORD>(dw >> 16));
    }
    void Short(short n) { Word(static_cast<WORD>(n)); }
    void String(const std::u16string& str)
    {
        for (char16_t ch : str)
        {
            Word(static_cast<WORD>(ch));
        }
        Word(0);
    }
    void Name(const TemplateName& name)
    {
        if (name.bOrdinal)
        {
            Word(0xFFFF);
            Word(name.wOrdinal);
        }
        else
        {
            String(name.strName);
        }
    }
    void AlignDword()
    {
        while (m_bytes.size() % 4 != 0)
        {
            Byte(0);
        }
    }
    std::vector<BYTE> Take() { return std::move(m_bytes); }

private:
    std::vector<BYTE> m_bytes;
};
} // namespace

std::vector<BYTE> WriteDialogTemplate(const DialogTemplate& dialog)
{
    CTemplateBytes out;
    const DWORD dwStyle = dialog.bHasFont ? dialog.dwStyle | kSetFont : dialog.dwStyle & ~kSetFont;
    out.Word(1);
    out.Word(0xFFFF);
    out.Dword(dialog.dwHelpId);
    out.Dword(dialog.dwExStyle);
    out.Dword(dwStyle);
    out.Word(static_cast<WORD>(dialog.items.size()));
    out.Short(dialog.x);
    out.Short(dialog.y);
    out.Short(dialog.cx);
    out.Short(dialog.cy);
    out.Name(dialog.menu);
    out.Name(dialog.windowClass);
    out.String(dialog.strTitle);
    if (dialog.bHasFont)
    {
        out.Word(dialog.wPointSize);
        out.Word(dialog.wWeight);
        out.Byte(dialog.bItalic);
        out.Byte(dialog.bExtended ? dialog.bCharSet : kDefaultCharSet);
        out.String(dialog.strFace);
    }
    for (const DialogItemTemplate& item : dialog.items)
    {
        out.AlignDword();
        out.Dword(item.dwHelpId);
        out.Dword(item.dwExStyle);
        out.Dword(item.dwStyle);
        out.Short(item.x);
        out.Short(item.y);
        out.Short(item.cx);
        out.Short(item.cy);
        out.Dword(item.dwId);
        out.Name(item.windowClass);
        out.Name(item.text);
        out.Word(static_cast<WORD>(item.creationData.size()));
        for (BYTE b : item.creationData)
        {
            out.Byte(b);
        }
    }
    return out.Take();
}
} // namespace orvelle::user
