// A site as the host keeps it: folders, pages, the calendars on the pages with their settings blocks, the
// publish table and the responsive breakpoints. Names, identifiers and paths are UTF-8. The rules for what
// is a good name live here, so that commands and the project file's reader refuse the same things.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SProjectPage
{
    std::string strName;     // what the site structure names it, unique in the project ignoring case
    std::string strFileName; // "about.html", unique in its folder ignoring case
    int nFolder = -1;        // index into the folders, -1 for the site's top
};

struct SProjectCalendar
{
    int nPage = 0;
    std::int32_t nID = 0;                  // the identity the host gives the object with SetID
    std::string strHtmlId;                 // replaces $ID$ in the object's fragments
    std::int32_t rc[4] = {0, 0, 600, 480}; // left, top, right, bottom, as passed to Move
    std::string strBlock;                  // the settings block exactly as Serialize wrote it
};

struct SBreakpoint
{
    std::int32_t nIndex = 0;
    std::int32_t nMaxWidth = 0; // CSS pixels; 0 for the default breakpoint, which has no limit

    // The limits of every breakpoint's index, and of the maximum width of all but the default one.
    static constexpr std::int32_t kMaxIndex = 99;
    static constexpr std::int32_t kMinWidth = 1;
    static constexpr std::int32_t kMaxWidth = 100000;
    static bool IsIndex(std::int64_t n) { return n >= 0 && n <= kMaxIndex; }
    static bool IsWidth(std::int64_t n) { return n >= kMinWidth && n <= kMaxWidth; }
    // The limits as messages give them: "from 0 to 99", "from 1 to 100000 pixels".
    static std::string IndexRange() { return "from 0 to " + std::to_string(kMaxIndex); }
    static std::string WidthRange()
    {
        return "from " + std::to_string(kMinWidth) + " to " + std::to_string(kMaxWidth) + " pixels";
    }
};

class CProject
{
public:
    // A new project: no folders or pages, no publish table, and the breakpoints 0 (default), 1 (768 px)
    // and 2 (480 px).
    CProject();

    std::vector<std::string> m_arrFolders; // "events" or "events/2024"; parents listed before children
    std::vector<SProjectPage> m_pages;
    std::vector<SProjectCalendar> m_calendars;
    std::vector<std::string> m_arrPublishTable; // "css|styles": file extension, "|", sub-folder
    std::vector<SBreakpoint> m_breakpoints;     // the default breakpoint first
    std::int32_t m_nNextID = 1;

    const SBreakpoint& GetDefaultBreakpoint() const { return m_breakpoints.front(); }

    // Index, or -1.
    int FindFolder(const std::string& strPath) const;
    int FindPage(const std::string& strName) const;
    int FindCalendar(const std::string& strHtmlId) const;

    // Adds the folder and any missing parent folders; returns its index. Throws CHostError for a bad path.
    int AddFolder(const std::string& strPath);
    // Throws CHostError for a bad or taken name or file name; an empty file name is made from the name.
    int AddPage(const std::string& strName, const std::string& strFolder, const std::string& strFileName);
    void RemovePage(int nPage);
    // Throws CHostError unless the HTML identifier is good and no calendar of the project has it.
    void CheckNewHtmlId(const std::string& strHtmlId) const;
    // The new calendar gets the next identity and, unless given, the HTML identifier "calendar<ID>".
    int AddCalendar(int nPage, const std::string& strBlock, const std::string& strHtmlId = std::string());
    int NewCalendarID() const { return m_nNextID; }

    // The page's path below the site's top, with "/" ("events/june.html").
    std::string GetPagePath(int nPage) const;
    std::string GetPageFolderPath(int nPage) const;

    void SetPublishEntry(const std::string& strExtension, const std::string& strFolder);
    bool RemovePublishEntry(const std::string& strExtension);
    void SetBreakpoint(std::int32_t nIndex, std::int32_t nMaxWidth);
    bool RemoveBreakpoint(std::int32_t nIndex);
    const SBreakpoint* FindBreakpoint(std::int32_t nIndex) const;

    // Each returns an empty text when the value is good, else what is wrong with it.
    static std::string CheckFolderPath(const std::string& strPath);
    static std::string CheckPageName(const std::string& strName);
    static std::string CheckFileName(const std::string& strFileName);
    static std::string CheckHtmlId(const std::string& strHtmlId);
    static std::string CheckPublishEntry(const std::string& strEntry);

    // A file name made from a page name: letters and digits kept in lower case, the rest as "-".
    static std::string FileNameFromPageName(const std::string& strName);
};
