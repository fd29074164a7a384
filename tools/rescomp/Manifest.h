// The resource list of a module: one resource a line, "NAME TYPE SOURCE".
//
//     # comment
//     32752                      BITMAP       toolbar.bitmap.txt
//     1                          VERSIONINFO  version.txt
//     CALENDAR-ORVELLE.MIN.JS    JS           ../assets/calendar-orvelle.min.js
//
//     32750                      DIALOG       event.dlg.txt
//
// NAME is a number (1 to 65535) or a name. TYPE is BITMAP (a pixel-art source, see Bitmap.h), VERSIONINFO
// (see Version.h), DIALOG (a dialog template written as RC-like text, see Dialog.h; its DLGINIT block becomes
// the RT_DLGINIT resource of the same name), RCDATA (bytes as they are), or any other word, which names a
// custom type whose data are the file's bytes unchanged. ICON and GROUP_ICON are kept for the kinds to come.
// SOURCE is relative to the manifest's folder. A field with blanks is written in double quotes.
#pragma once

#include <string>
#include <vector>

namespace rescomp
{
enum class Kind
{
    Bitmap,
    Version,
    Dialog,
    Data // RCDATA or a custom type
};

struct Entry
{
    int nLine = 0;
    std::string strName;
    int nNameId = -1; // -1: a name
    std::string strType;
    int nTypeId = -1; // -1: a custom type named strType
    Kind kind = Kind::Data;
    std::string strSource; // resolved against the manifest's folder
};

// Throws std::runtime_error("manifest:line: ...") on a malformed line or a repeated type and name.
std::vector<Entry> ReadManifest(const std::string& strPath);

// Reads a whole file; throws with the file's name and the system's reason.
std::string ReadFile(const std::string& strPath);
} // namespace rescomp
