// Dialog templates read from their bytes: the classic form (DLGTEMPLATE and DLGITEMTEMPLATE) and the extended
// one (DLGTEMPLATEEX and DLGITEMTEMPLATEEX) that the resource compiler writes, and the initial list entries
// of a dialog's controls (the RT_DLGINIT resource). The readers never look past the bytes they are given: a
// damaged template is refused with the reason and where it was found.
#pragma once

#include "platform/win/WinTypes.h"

#include <cstddef>
#include <string>
#include <vector>

namespace orvelle::user
{
// A menu, class or text of a template: a string, or an ordinal (0xFFFF and a number); none is the empty
// string.
struct TemplateName
{
    bool bOrdinal = false;
    WORD wOrdinal = 0;
    std::u16string strName;

    bool operator==(const TemplateName&) const = default;
};

struct DialogItemTemplate
{
    DWORD dwHelpId = 0;
    DWORD dwExStyle = 0;
    DWORD dwStyle = 0;
    short x = 0;
    short y = 0;
    short cx = 0;
    short cy = 0;
    DWORD dwId = 0; // a WORD in the classic form
    // An ordinal is the atom of a standard class (0x80 Button to 0x85 ComboBox); StandardClassName names it.
    TemplateName windowClass;
    TemplateName text;
    // The creation data: nCreationDataOffset is where its size word stands in the template (0 when the
    // control has none), creationData the bytes after that word. The size word and the bytes are what a
    // control's WM_CREATE receives.
    size_t nCreationDataOffset = 0;
    std::vector<BYTE> creationData;
};

struct DialogTemplate
{
    bool bExtended = false;
    DWORD dwHelpId = 0;
    DWORD dwExStyle = 0;
    DWORD dwStyle = 0;
    short x = 0;
    short y = 0;
    short cx = 0;
    short cy = 0;
    TemplateName menu;
    TemplateName windowClass;
    std::u16string strTitle;
    // Present with DS_SETFONT (DS_SHELLFONT includes it). The classic form has only the size and the face.
    bool bHasFont = false;
    WORD wPointSize = 0;
    WORD wWeight = 0;
    BYTE bItalic = 0;
    BYTE bCharSet = 0;
    std::u16string strFace;
    std::vector<DialogItemTemplate> items;
};

enum class TemplateError
{
    None,
    Truncated,         // the bytes end inside a fixed field
    BadVersion,        // an extended template whose version is not 1
    UnterminatedText,  // a string runs to the end without its terminating zero
    CountPastEnd,      // more controls, creation data or entry bytes than the bytes hold
    AlignmentPastEnd,  // the padding to a control's double-word boundary runs past the end
    UnknownClassAtom,  // a control's class ordinal is none of the six standard classes
    MissingClass,      // a control's class is empty
    MissingTerminator, // the initial entries do not end with their zero word
};

struct TemplateResult
{
    TemplateError error = TemplateError::None;
    size_t nOffset = 0; // where in the bytes the fault was found

    explicit operator bool() const { return error == TemplateError::None; }
};

// A sentence for the error, for messages and test output.
ORVELLE_EXPORT const char* TemplateErrorText(TemplateError error);

// "Button", "Edit", "Static", "ListBox", "ScrollBar", "ComboBox" for the atoms 0x80 to 0x85; nullptr
// otherwise.
ORVELLE_EXPORT const char16_t* StandardClassName(WORD wAtom);

// Reads a template of either form from cbData bytes. Positions (a control's double-word boundary) count from
// pData, which a resource always places on such a boundary. On failure out is left empty.
ORVELLE_EXPORT TemplateResult ParseDialogTemplate(const void* pData, size_t cbData, DialogTemplate& out);

// One record of a dialog's initial list data: the control, the message (0x0403 adds a string to a combo box,
// 0x0401 to a list box: the message numbers of 16-bit Windows, which the framework translates) and its data,
// for those two messages ANSI text with its terminating zero.
struct DialogInitEntry
{
    WORD wControlId = 0;
    WORD wMessage = 0;
    std::vector<BYTE> data;

    bool operator==(const DialogInitEntry&) const = default;
};

#define ORVELLE_DLGINIT_CB_ADDSTRING 0x0403
#define ORVELLE_DLGINIT_LB_ADDSTRING 0x0401

// Reads the records up to the zero word that ends them. The text of a string message must hold its zero.
ORVELLE_EXPORT TemplateResult ParseDialogInit(const void* pData, size_t cbData,
                                              std::vector<DialogInitEntry>& out);
} // namespace orvelle::user
