#include "platform/user/KeyMappingQt.h"

#include "platform/user/VirtualKeys.h"

namespace orvelle::user
{
namespace
{
struct KeyPair
{
    int nQtKey;
    UINT nVirtKey;
};

// Keys that are the same key whatever the modifiers; printable keys follow below.
const KeyPair kKeys[] = {
    {Qt::Key_Backspace, VK_BACK},    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},       {Qt::Key_Clear, VK_CLEAR},
    {Qt::Key_Return, VK_RETURN},     {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},       {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},          {Qt::Key_AltGr, VK_MENU},
    {Qt::Key_Pause, VK_PAUSE},       {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_Escape, VK_ESCAPE},     {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},      {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},           {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},         {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},       {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Select, VK_SELECT},     {Qt::Key_Printer, VK_PRINT},
    {Qt::Key_Execute, VK_EXECUTE},   {Qt::Key_Print, VK_SNAPSHOT},
    {Qt::Key_Insert, VK_INSERT},     {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Help, VK_HELP},         {Qt::Key_Meta, VK_LWIN},
    {Qt::Key_Super_L, VK_LWIN},      {Qt::Key_Super_R, VK_RWIN},
    {Qt::Key_Menu, VK_APPS},         {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL}, {Qt::Key_Cancel, VK_CANCEL},
};

// Printable keys of the US layout: the key, and the Qt keys of its unshifted and shifted characters.
struct PrintableKey
{
    UINT nVirtKey;
    char16_t chPlain;
    char16_t chShifted;
};
const PrintableKey kPrintable[] = {
    {'0', u'0', u')'},          {'1', u'1', u'!'},          {'2', u'2', u'@'},
    {'3', u'3', u'#'},          {'4', u'4', u'$'},          {'5', u'5', u'%'},
    {'6', u'6', u'^'},          {'7', u'7', u'&'},          {'8', u'8', u'*'},
    {'9', u'9', u'('},          {VK_OEM_1, u';', u':'},     {VK_OEM_PLUS, u'=', u'+'},
    {VK_OEM_COMMA, u',', u'<'}, {VK_OEM_MINUS, u'-', u'_'}, {VK_OEM_PERIOD, u'.', u'>'},
    {VK_OEM_2, u'/', u'?'},     {VK_OEM_3, u'`', u'~'},     {VK_OEM_4, u'[', u'{'},
    {VK_OEM_5, u'\\', u'|'},    {VK_OEM_6, u']', u'}'},     {VK_OEM_7, u'\'', u'"'},
    {VK_SPACE, u' ', u' '},
};

// Set-1 scan codes of the keys (the extended ones are marked), as the lParam of key messages carries them.
struct ScanCode
{
    UINT nVirtKey;
    BYTE nScan;
    bool bExtended;
};
const ScanCode kScanCodes[] = {
    {VK_ESCAPE, 0x01, false},     {'1', 0x02, false},        {'2', 0x03, false},
    {'3', 0x04, false},           {'4', 0x05, false},        {'5', 0x06, false},
    {'6', 0x07, false},           {'7', 0x08, false},        {'8', 0x09, false},
    {'9', 0x0A, false},           {'0', 0x0B, false},        {VK_OEM_MINUS, 0x0C, false},
    {VK_OEM_PLUS, 0x0D, false},   {VK_BACK, 0x0E, false},    {VK_TAB, 0x0F, false},
    {'Q', 0x10, false},           {'W', 0x11, false},        {'E', 0x12, false},
    {'R', 0x13, false},           {'T', 0x14, false},        {'Y', 0x15, false},
    {'U', 0x16, false},           {'I', 0x17, false},        {'O', 0x18, false},
    {'P', 0x19, false},           {VK_OEM_4, 0x1A, false},   {VK_OEM_6, 0x1B, false},
    {VK_RETURN, 0x1C, false},     {VK_CONTROL, 0x1D, false}, {'A', 0x1E, false},
    {'S', 0x1F, false},           {'D', 0x20, false},        {'F', 0x21, false},
    {'G', 0x22, false},           {'H', 0x23, false},        {'J', 0x24, false},
    {'K', 0x25, false},           {'L', 0x26, false},        {VK_OEM_1, 0x27, false},
    {VK_OEM_7, 0x28, false},      {VK_OEM_3, 0x29, false},   {VK_SHIFT, 0x2A, false},
    {VK_OEM_5, 0x2B, false},      {'Z', 0x2C, false},        {'X', 0x2D, false},
    {'C', 0x2E, false},           {'V', 0x2F, false},        {'B', 0x30, false},
    {'N', 0x31, false},           {'M', 0x32, false},        {VK_OEM_COMMA, 0x33, false},
    {VK_OEM_PERIOD, 0x34, false}, {VK_OEM_2, 0x35, false},   {VK_MULTIPLY, 0x37, false},
    {VK_MENU, 0x38, false},       {VK_SPACE, 0x39, false},   {VK_CAPITAL, 0x3A, false},
    {VK_F1, 0x3B, false},         {VK_F2, 0x3C, false},      {VK_F3, 0x3D, false},
    {VK_F4, 0x3E, false},         {VK_F5, 0x3F, false},      {VK_F6, 0x40, false},
    {VK_F7, 0x41, false},         {VK_F8, 0x42, false},      {VK_F9, 0x43, false},
    {VK_F10, 0x44, false},        {VK_NUMLOCK, 0x45, false}, {VK_SCROLL, 0x46, false},
    {VK_NUMPAD7, 0x47, false},    {VK_NUMPAD8, 0x48, false}, {VK_NUMPAD9, 0x49, false},
    {VK_SUBTRACT, 0x4A, false},   {VK_NUMPAD4, 0x4B, false}, {VK_NUMPAD5, 0x4C, false},
    {VK_NUMPAD6, 0x4D, false},    {VK_ADD, 0x4E, false},     {VK_NUMPAD1, 0x4F, false},
    {VK_NUMPAD2, 0x50, false},    {VK_NUMPAD3, 0x51, false}, {VK_NUMPAD0, 0x52, false},
    {VK_DECIMAL, 0x53, false},    {VK_F11, 0x57, false},     {VK_F12, 0x58, false},
    {VK_DIVIDE, 0x35, true},      {VK_HOME, 0x47, true},     {VK_UP, 0x48, true},
    {VK_PRIOR, 0x49, true},       {VK_LEFT, 0x4B, true},     {VK_RIGHT, 0x4D, true},
    {VK_END, 0x4F, true},         {VK_DOWN, 0x50, true},     {VK_NEXT, 0x51, true},
    {VK_INSERT, 0x52, true},      {VK_DELETE, 0x53, true},   {VK_LWIN, 0x5B, true},
    {VK_RWIN, 0x5C, true},        {VK_APPS, 0x5D, true},
};

UINT KeypadKey(int nQtKey)
{
    if (nQtKey >= Qt::Key_0 && nQtKey <= Qt::Key_9)
    {
        return VK_NUMPAD0 + static_cast<UINT>(nQtKey - Qt::Key_0);
    }
    switch (nQtKey)
    {
        case Qt::Key_Asterisk: return VK_MULTIPLY;
        case Qt::Key_Plus: return VK_ADD;
        case Qt::Key_Minus: return VK_SUBTRACT;
        case Qt::Key_Period:
        case Qt::Key_Comma: return VK_DECIMAL;
        case Qt::Key_Slash: return VK_DIVIDE;
        default: return 0;
    }
}
} // namespace

UINT VirtualKeyOfQtKey(int nQtKey, Qt::KeyboardModifiers modifiers, const QString& strText)
{
    if ((modifiers & Qt::KeypadModifier))
    {
        if (UINT nKey = KeypadKey(nQtKey))
        {
            return nKey;
        }
    }
    for (const KeyPair& pair : kKeys)
    {
        if (pair.nQtKey == nQtKey)
        {
            return pair.nVirtKey;
        }
    }
    if (nQtKey >= Qt::Key_A && nQtKey <= Qt::Key_Z)
    {
        return 'A' + static_cast<UINT>(nQtKey - Qt::Key_A);
    }
    if (nQtKey >= Qt::Key_F1 && nQtKey <= Qt::Key_F24)
    {
        return VK_F1 + static_cast<UINT>(nQtKey - Qt::Key_F1);
    }
    if (nQtKey > 0 && nQtKey < 0x7F)
    {
        for (const PrintableKey& key : kPrintable)
        {
            if (key.chPlain == nQtKey || key.chShifted == nQtKey)
            {
                return key.nVirtKey;
            }
        }
    }
    return strText.isEmpty() ? 0 : VK_PACKET;
}

int QtKeyOfVirtualKey(UINT nVirtKey)
{
    if (nVirtKey >= 'A' && nVirtKey <= 'Z')
    {
        return Qt::Key_A + static_cast<int>(nVirtKey - 'A');
    }
    if (nVirtKey >= '0' && nVirtKey <= '9')
    {
        return Qt::Key_0 + static_cast<int>(nVirtKey - '0');
    }
    if (nVirtKey >= VK_F1 && nVirtKey <= VK_F24)
    {
        return Qt::Key_F1 + static_cast<int>(nVirtKey - VK_F1);
    }
    if (nVirtKey >= VK_NUMPAD0 && nVirtKey <= VK_NUMPAD9)
    {
        return Qt::Key_0 + static_cast<int>(nVirtKey - VK_NUMPAD0);
    }
    switch (nVirtKey)
    {
        case VK_MULTIPLY: return Qt::Key_Asterisk;
        case VK_ADD: return Qt::Key_Plus;
        case VK_SUBTRACT: return Qt::Key_Minus;
        case VK_DECIMAL: return Qt::Key_Period;
        case VK_DIVIDE: return Qt::Key_Slash;
        default: break;
    }
    for (const KeyPair& pair : kKeys)
    {
        if (pair.nVirtKey == nVirtKey)
        {
            return pair.nQtKey;
        }
    }
    for (const PrintableKey& key : kPrintable)
    {
        if (key.nVirtKey == nVirtKey)
        {
            return key.chPlain;
        }
    }
    return Qt::Key_unknown;
}

QString TextOfVirtualKey(UINT nVirtKey, bool bShift, bool bControl)
{
    if (nVirtKey >= 'A' && nVirtKey <= 'Z')
    {
        if (bControl)
        {
            return QString(QChar(static_cast<char16_t>(nVirtKey - 'A' + 1)));
        }
        return QString(QChar(static_cast<char16_t>(bShift ? nVirtKey : nVirtKey - 'A' + 'a')));
    }
    if (bControl)
    {
        return nVirtKey == VK_RETURN ? QStringLiteral("\n") : QString();
    }
    switch (nVirtKey)
    {
        case VK_RETURN: return QStringLiteral("\r");
        case VK_TAB: return QStringLiteral("\t");
        case VK_BACK: return QStringLiteral("\b");
        case VK_ESCAPE: return QStringLiteral("\x1b");
        default: break;
    }
    if (nVirtKey >= VK_NUMPAD0 && nVirtKey <= VK_NUMPAD9)
    {
        return QString(QChar(static_cast<char16_t>('0' + nVirtKey - VK_NUMPAD0)));
    }
    for (const PrintableKey& key : kPrintable)
    {
        if (key.nVirtKey == nVirtKey)
        {
            return QString(QChar(bShift ? key.chShifted : key.chPlain));
        }
    }
    return QString();
}

bool VirtualKeyOfCharacter(char16_t ch, UINT& nVirtKey, bool& bShift)
{
    if (ch >= u'a' && ch <= u'z')
    {
        nVirtKey = 'A' + static_cast<UINT>(ch - u'a');
        bShift = false;
        return true;
    }
    if (ch >= u'A' && ch <= u'Z')
    {
        nVirtKey = ch;
        bShift = true;
        return true;
    }
    for (const PrintableKey& key : kPrintable)
    {
        if (key.chPlain == ch || key.chShifted == ch)
        {
            nVirtKey = key.nVirtKey;
            bShift = key.chPlain != ch;
            return true;
        }
    }
    switch (ch)
    {
        case u'\r':
        case u'\n': nVirtKey = VK_RETURN; break;
        case u'\t': nVirtKey = VK_TAB; break;
        case u'\b': nVirtKey = VK_BACK; break;
        default: return false;
    }
    bShift = false;
    return true;
}

LPARAM KeyMessageLParam(UINT nVirtKey, bool bAltDown, bool bWasDown, bool bUp)
{
    DWORD dwValue = 1;
    for (const ScanCode& code : kScanCodes)
    {
        if (code.nVirtKey == nVirtKey)
        {
            dwValue |= static_cast<DWORD>(code.nScan) << 16;
            if (code.bExtended)
            {
                dwValue |= static_cast<DWORD>(KF_EXTENDED) << 16;
            }
            break;
        }
    }
    if (bAltDown)
    {
        dwValue |= static_cast<DWORD>(KF_ALTDOWN) << 16;
    }
    if (bWasDown)
    {
        dwValue |= static_cast<DWORD>(KF_REPEAT) << 16;
    }
    if (bUp)
    {
        dwValue |= static_cast<DWORD>(KF_UP) << 16;
    }
    return static_cast<LPARAM>(dwValue);
}
} // namespace orvelle::user
