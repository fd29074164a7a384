#include "platform/afx/Palette.h"

int CPalette::GetEntryCount() const
{
    WORD nEntries = 0;
    return GetObject(sizeof(nEntries), &nEntries) == sizeof(nEntries) ? nEntries : 0;
}
