#include "tools/rescomp/Dialog.h"

#include "platform/base/TextConversion.h"
#include "tools/rescomp/Bytes.h"
#include "tools/rescomp/ScriptReader.h"
#include "tools/rescomp/StyleNames.h"

#include <set>
#include <stdexcept>

namespace rescomp
{
namespace
{
const uint32_t kChildVisible = 0x40000000 | 0x10000000; // WS_CHILD | WS_VISIBLE
const uint32_t kDefaultDialogStyle =
    0x80000000 | 0x00800000 | 0x00080000; // WS_POPUP | WS_BORDER | WS_SYSMENU
const uint32_t kSetFont = 0x40;           // DS_SETFONT
const uint32_t kShellFont = 0x48;         // DS_SHELLFONT
const unsigned kCbAddString16 = 0x0403;
const unsigned kLbAddString16 = 0x0401;

// A string, or 0xFFFF and a number (an ordinal); neither when bNone.
struct NameOrOrdinal
{
    bool bNone = true;
    bool bOrdinal = false;
    unsigned nOrdinal = 0;
    std::u16string strName;
};

struct Control
{
    uint32_t nHelpId = 0;
    uint32_t nExStyle = 0;
    uint32_t nStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    uint32_t nId = 0;
    NameOrOrdinal windowClass;
    NameOrOrdinal text;
    std::string strWhere;
};

struct StandardClass
{
    const char* pszName;
    unsigned nAtom;
};

const StandardClass kStandardClasses[] = {
    {"Button", 0x80},  {"Edit", 0x81},      {"Static", 0x82},
    {"ListBox", 0x83}, {"ScrollBar", 0x84}, {"ComboBox", 0x85},
};

struct Shorthand
{
    const char* pszKeyword;
    bool bText;
    unsigned nAtom;
    uint32_t nStyle;
};

// The combo box's class atom and its kinds (CBS_SIMPLE, CBS_DROPDOWN, CBS_DROPDOWNLIST in the low bits).
constexpr uint16_t kComboBoxAtom = 0x85;
constexpr uint32_t kComboBoxKinds = 0x0003;
constexpr uint32_t kComboBoxSimple = 0x0001;

// The shorthand statements and their default styles, as the Windows resource compiler documents them.
const Shorthand kShorthands[] = {
    {"LTEXT", true, 0x82, 0x0000 | 0x00020000},                  // SS_LEFT | WS_GROUP
    {"RTEXT", true, 0x82, 0x0002 | 0x00020000},                  // SS_RIGHT | WS_GROUP
    {"CTEXT", true, 0x82, 0x0001 | 0x00020000},                  // SS_CENTER | WS_GROUP
    {"PUSHBUTTON", true, 0x80, 0x0000 | 0x00010000},             // BS_PUSHBUTTON | WS_TABSTOP
    {"DEFPUSHBUTTON", true, 0x80, 0x0001 | 0x00010000},          // BS_DEFPUSHBUTTON | WS_TABSTOP
    {"GROUPBOX", true, 0x80, 0x0007},                            // BS_GROUPBOX
    {"CHECKBOX", true, 0x80, 0x0002 | 0x00010000},               // BS_CHECKBOX | WS_TABSTOP
    {"AUTOCHECKBOX", true, 0x80, 0x0003 | 0x00010000},           // BS_AUTOCHECKBOX | WS_TABSTOP
    {"RADIOBUTTON", true, 0x80, 0x0004 | 0x00010000},            // BS_RADIOBUTTON | WS_TABSTOP
    {"AUTORADIOBUTTON", true, 0x80, 0x0009 | 0x00010000},        // BS_AUTORADIOBUTTON | WS_TABSTOP
    {"STATE3", true, 0x80, 0x0005 | 0x00010000},                 // BS_3STATE | WS_TABSTOP
    {"AUTO3STATE", true, 0x80, 0x0006 | 0x00010000},             // BS_AUTO3STATE | WS_TABSTOP
    {"EDITTEXT", false, 0x81, 0x0000 | 0x00800000 | 0x00010000}, // ES_LEFT | WS_BORDER | WS_TABSTOP
    {"COMBOBOX", false, 0x85, 0x0001 | 0x00010000},              // CBS_SIMPLE | WS_TABSTOP
    {"LISTBOX", false, 0x83, 0x0001 | 0x00800000},               // LBS_NOTIFY | WS_BORDER
    {"SCROLLBAR", false, 0x84, 0x0000},                          // SBS_HORZ
};

class CDialogCompiler
{
public:
    CDialogCompiler(CScriptReader& reader, int nId, const std::string& strName)
        : m_reader(reader), m_nId(nId), m_strName(strName)
    {
    }

    CompiledDialog Compile()
    {
        Header();
        Controls();
        CompiledDialog result;
        if (m_reader.TakeWord("DLGINIT"))
        {
            result.init = DialogInit();
        }
        if (!m_reader.AtEnd())
        {
            m_reader.Fail("unexpected text after the dialog");
        }
        result.dialog = Encode();
        result.includes = m_reader.Includes();
        return result;
    }

private:
    void Header()
    {
        if (!m_reader.NextIsWord("DIALOGEX"))
        {
            const Token name = m_reader.Next();
            const bool bMatches =
                name.kind == TokenKind::Number
                    ? name.nValue == m_nId
                    : name.kind == TokenKind::Name && m_nId < 0 && SameIgnoringCase(name.strText, m_strName);
            if (name.kind != TokenKind::Number && name.kind != TokenKind::Name)
            {
                m_reader.Fail(name, "a dialog begins with DIALOGEX x, y, cx, cy");
            }
            if (!bMatches)
            {
                m_reader.Fail(name, "the dialog's name is not " + m_strName + ", the manifest's");
            }
            if (m_reader.NextIsWord("DIALOG"))
            {
                m_reader.Fail("write the dialog as DIALOGEX: templates are compiled in the extended form");
            }
        }
        m_reader.ExpectWord("DIALOGEX");
        m_x = Coordinate("x");
        Comma("after x");
        m_y = Coordinate("y");
        Comma("after y");
        m_cx = Coordinate("the width");
        Comma("after the width");
        m_cy = Coordinate("the height");
        if (m_reader.TakePunct(','))
        {
            m_nHelpId = Dword("the help ID");
        }
        std::set<std::string> seen;
        bool bStyle = false;
        for (;;)
        {
            const Token keyword = m_reader.Peek();
            std::string strKeyword;
            for (const char* psz : {"STYLE", "EXSTYLE", "CAPTION", "FONT", "MENU", "CLASS"})
            {
                if (m_reader.NextIsWord(psz))
                {
                    strKeyword = psz;
                }
            }
            if (strKeyword.empty())
            {
                break;
            }
            m_reader.Next();
            if (!seen.insert(strKeyword).second)
            {
                m_reader.Fail(keyword, strKeyword + " is given twice");
            }
            if (strKeyword == "STYLE")
            {
                m_nStyle = m_reader.Style(0, "the style");
                bStyle = true;
            }
            else if (strKeyword == "EXSTYLE")
            {
                m_nExStyle = m_reader.Style(0, "the extended style");
            }
            else if (strKeyword == "CAPTION")
            {
                m_strCaption = m_reader.String("the caption");
            }
            else if (strKeyword == "FONT")
            {
                m_bFont = true;
                m_nPointSize = static_cast<unsigned>(m_reader.Expression(1, 0x7FFF, "the point size"));
                Comma("after the point size");
                m_strFace = m_reader.String("the font's face name");
                if (m_strFace.empty())
                {
                    m_reader.Fail("the font's face name is empty");
                }
                if (m_reader.TakePunct(','))
                {
                    m_nWeight = static_cast<unsigned>(m_reader.Expression(0, 1000, "the weight"));
                    if (m_reader.TakePunct(','))
                    {
                        m_nItalic = static_cast<unsigned>(m_reader.Expression(0, 255, "italic"));
                        if (m_reader.TakePunct(','))
                        {
                            m_nCharSet =
                                static_cast<unsigned>(m_reader.Expression(0, 255, "the character set"));
                        }
                    }
                }
            }
            else if (strKeyword == "MENU")
            {
                m_menu = ResourceName("the menu");
            }
            else
            {
                m_class = ResourceName("the window class");
            }
        }
        if (!bStyle)
        {
            m_nStyle = kDefaultDialogStyle;
        }
        if (m_bFont)
        {
            m_nStyle |= kSetFont;
        }
        else if (m_nStyle & kShellFont)
        {
            m_reader.Fail("the style has DS_SETFONT or DS_SHELLFONT but there is no FONT statement");
        }
    }

    void Controls()
    {
        m_reader.ExpectWord("BEGIN");
        while (!m_reader.TakeWord("END"))
        {
            if (m_reader.AtEnd())
            {
                m_reader.Fail("the dialog's control list has no END");
            }
            Control control;
            control.strWhere = m_reader.Peek().strWhere;
            if (m_reader.TakeWord("CONTROL"))
            {
                control.text = Text();
                Comma("after the text");
                control.nId = Dword("the control ID");
                Comma("after the control ID");
                control.windowClass = ClassName();
                Comma("after the class");
                control.nStyle = m_reader.Style(kChildVisible, "the style");
                Comma("after the style");
                Rectangle(control);
                Trailing(control, false);
            }
            else
            {
                const Shorthand* pShorthand = nullptr;
                for (const Shorthand& shorthand : kShorthands)
                {
                    if (m_reader.NextIsWord(shorthand.pszKeyword))
                    {
                        pShorthand = &shorthand;
                    }
                }
                if (!pShorthand)
                {
                    const Token& token = m_reader.Peek();
                    m_reader.Fail(token.kind == TokenKind::Name
                                      ? "unknown control statement " + token.strText
                                      : std::string("expected a control statement"));
                }
                m_reader.Next();
                if (pShorthand->bText)
                {
                    control.text = Text();
                    Comma("after the text");
                }
                else
                {
                    control.text.bNone = false; // an empty string
                }
                control.nId = Dword("the control ID");
                Comma("after the control ID");
                Rectangle(control);
                control.windowClass.bNone = false;
                control.windowClass.bOrdinal = true;
                control.windowClass.nOrdinal = pShorthand->nAtom;
                control.nStyle = kChildVisible | pShorthand->nStyle;
                // A COMBOBOX is CBS_SIMPLE only when its style names no other kind, as the resource compiler
                // has it (CBS_DROPDOWN with the default CBS_SIMPLE would be a drop-down list).
                const bool bComboBox = pShorthand->nAtom == kComboBoxAtom;
                if (bComboBox)
                {
                    control.nStyle &= ~kComboBoxKinds;
                }
                Trailing(control, true);
                if (bComboBox && (control.nStyle & kComboBoxKinds) == 0)
                {
                    control.nStyle |= kComboBoxSimple;
                }
            }
            if (m_controls.size() == 0xFFFF)
            {
                m_reader.Fail("a dialog holds at most 65535 controls");
            }
            m_controls.push_back(control);
        }
    }

    // [, style] [, extended style [, help ID]] after the rectangle.
    void Trailing(Control& control, bool bStyle)
    {
        if (bStyle && m_reader.TakePunct(','))
        {
            control.nStyle = m_reader.Style(control.nStyle, "the style");
        }
        if (m_reader.TakePunct(','))
        {
            control.nExStyle = m_reader.Style(0, "the extended style");
            if (m_reader.TakePunct(','))
            {
                control.nHelpId = Dword("the help ID");
            }
        }
    }

    void Rectangle(Control& control)
    {
        control.x = Coordinate("x");
        Comma("after x");
        control.y = Coordinate("y");
        Comma("after y");
        control.cx = Coordinate("the width");
        Comma("after the width");
        control.cy = Coordinate("the height");
    }

    NameOrOrdinal Text()
    {
        NameOrOrdinal text;
        text.bNone = false;
        if (m_reader.Peek().kind == TokenKind::String)
        {
            text.strName = m_reader.Next().strValue;
        }
        else
        {
            text.bOrdinal = true;
            text.nOrdinal = static_cast<unsigned>(m_reader.Expression(0, 0xFFFF, "the text's resource ID"));
        }
        return text;
    }

    NameOrOrdinal ClassName()
    {
        const Token token = m_reader.Peek();
        std::string strClass;
        if (token.kind == TokenKind::String)
        {
            strClass = Utf16ToUtf8(token.strValue);
        }
        else if (token.kind == TokenKind::Name)
        {
            strClass = token.strText; // rc also takes the standard class names unquoted
        }
        else
        {
            m_reader.Fail("a control's class is a name in double quotes");
        }
        m_reader.Next();
        NameOrOrdinal windowClass;
        windowClass.bNone = false;
        for (const StandardClass& standard : kStandardClasses)
        {
            if (SameIgnoringCase(strClass, standard.pszName))
            {
                windowClass.bOrdinal = true;
                windowClass.nOrdinal = standard.nAtom;
                return windowClass;
            }
        }
        if (token.kind == TokenKind::Name)
        {
            m_reader.Fail(token,
                          "unknown name " + token.strText + " (a class name is written in double quotes)");
        }
        if (token.strValue.empty())
        {
            m_reader.Fail(token, "a control's class name is empty");
        }
        windowClass.strName = token.strValue;
        return windowClass;
    }

    // A menu or class: a name (a word or a string) or a number.
    NameOrOrdinal ResourceName(const char* pszWhat)
    {
        NameOrOrdinal name;
        name.bNone = false;
        const Token token = m_reader.Peek();
        if (token.kind == TokenKind::String ||
            (token.kind == TokenKind::Name && !PredefinedNumber(token.strText)))
        {
            m_reader.Next();
            name.strName = token.kind == TokenKind::String ? token.strValue : Utf8ToUtf16(token.strText);
            if (name.strName.empty())
            {
                m_reader.Fail(token, std::string(pszWhat) + " has an empty name");
            }
            return name;
        }
        name.bOrdinal = true;
        name.nOrdinal = static_cast<unsigned>(m_reader.Expression(1, 0xFFFF, pszWhat));
        return name;
    }

    std::vector<unsigned char> DialogInit()
    {
        CBytes out;
        m_reader.ExpectWord("BEGIN");
        while (!m_reader.TakeWord("END"))
        {
            if (m_reader.AtEnd())
            {
                m_reader.Fail("DLGINIT has no END");
            }
            const Token start = m_reader.Peek();
            const unsigned nId =
                static_cast<unsigned>(m_reader.Expression(1, 0xFFFF, "a DLGINIT control ID"));
            const Control* pControl = nullptr;
            for (const Control& control : m_controls)
            {
                if (control.nId == nId)
                {
                    pControl = &control;
                }
            }
            unsigned nMessage = 0;
            if (pControl && pControl->windowClass.bOrdinal && pControl->windowClass.nOrdinal == 0x85)
            {
                nMessage = kCbAddString16;
            }
            else if (pControl && pControl->windowClass.bOrdinal && pControl->windowClass.nOrdinal == 0x83)
            {
                nMessage = kLbAddString16;
            }
            else
            {
                m_reader.Fail(start, "DLGINIT entries are for a combo box or list box of the dialog; " +
                                         std::to_string(nId) + " is not one");
            }
            Comma("after the control ID");
            do
            {
                const Token text = m_reader.Peek();
                std::u16string strText = m_reader.String("an entry");
                std::string strAnsi = Utf16ToWindows1252(strText);
                if (Windows1252ToUtf16(strAnsi) != strText)
                {
                    m_reader.Fail(text, "the entry cannot be written in Windows-1252");
                }
                if (strAnsi.find('\0') != std::string::npos)
                {
                    m_reader.Fail(text, "an entry holds a zero character");
                }
                out.Word(nId);
                out.Word(nMessage);
                out.Dword(static_cast<unsigned>(strAnsi.size() + 1));
                for (char ch : strAnsi)
                {
                    out.Byte(static_cast<unsigned char>(ch));
                }
                out.Byte(0);
            } while (m_reader.TakePunct(','));
        }
        out.Word(0);
        return out.Take();
    }

    std::vector<unsigned char> Encode() const
    {
        CBytes out;
        out.Word(1);      // dlgVer
        out.Word(0xFFFF); // signature
        out.Dword(m_nHelpId);
        out.Dword(m_nExStyle);
        out.Dword(m_nStyle);
        out.Word(static_cast<unsigned>(m_controls.size()));
        for (int n : {m_x, m_y, m_cx, m_cy})
        {
            out.Word(static_cast<unsigned>(n) & 0xFFFF);
        }
        Write(out, m_menu);
        Write(out, m_class);
        WriteString(out, m_strCaption);
        if (m_bFont)
        {
            out.Word(m_nPointSize);
            out.Word(m_nWeight);
            out.Byte(m_nItalic);
            out.Byte(m_nCharSet);
            WriteString(out, m_strFace);
        }
        for (const Control& control : m_controls)
        {
            out.Align4();
            out.Dword(control.nHelpId);
            out.Dword(control.nExStyle);
            out.Dword(control.nStyle);
            for (int n : {control.x, control.y, control.cx, control.cy})
            {
                out.Word(static_cast<unsigned>(n) & 0xFFFF);
            }
            out.Dword(control.nId);
            Write(out, control.windowClass);
            Write(out, control.text);
            out.Word(0); // no creation data
        }
        return out.Take();
    }

    static void Write(CBytes& out, const NameOrOrdinal& name)
    {
        if (name.bNone)
        {
            out.Word(0);
        }
        else if (name.bOrdinal)
        {
            out.Word(0xFFFF);
            out.Word(name.nOrdinal);
        }
        else
        {
            WriteString(out, name.strName);
        }
    }

    static void WriteString(CBytes& out, const std::u16string& strText)
    {
        for (char16_t ch : strText)
        {
            out.Word(ch);
        }
        out.Word(0);
    }

    int Coordinate(const char* pszWhat)
    {
        return static_cast<int>(m_reader.Expression(-32768, 32767, pszWhat));
    }

    uint32_t Dword(const char* pszWhat)
    {
        return static_cast<uint32_t>(m_reader.Expression(-0x80000000ll, 0xFFFFFFFFll, pszWhat));
    }

    void Comma(const char* pszWhere) { m_reader.ExpectPunct(',', pszWhere); }

    CScriptReader& m_reader;
    int m_nId;
    std::string m_strName;
    uint32_t m_nHelpId = 0;
    uint32_t m_nExStyle = 0;
    uint32_t m_nStyle = 0;
    int m_x = 0, m_y = 0, m_cx = 0, m_cy = 0;
    NameOrOrdinal m_menu;
    NameOrOrdinal m_class;
    std::u16string m_strCaption;
    bool m_bFont = false;
    unsigned m_nPointSize = 0;
    unsigned m_nWeight = 0;
    unsigned m_nItalic = 0;
    unsigned m_nCharSet = 1; // DEFAULT_CHARSET
    std::u16string m_strFace;
    std::vector<Control> m_controls;
};
} // namespace

CompiledDialog CompileDialog(const std::string& strText, const std::string& strSource, int nId,
                             const std::string& strName, const std::vector<std::string>& includeFolders)
{
    CScriptReader reader(strText, strSource, includeFolders);
    return CDialogCompiler(reader, nId, strName).Compile();
}
} // namespace rescomp
