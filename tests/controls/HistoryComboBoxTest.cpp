// The URL box's history against the values stored in the registry (below the test's own $XDG_CONFIG_HOME):
// runs of the dialog confirmed with OK and cancelled, what is refused, the limit of 16, values written by
// others, and the history seen again by a second process.
#include "tests/controls/FontHistoryDialogs.h"
#include "tests/support/ModuleWindowTest.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace
{
const char16_t kKeyPath[] = u"Software\\Orvelle\\orvelle-host\\URL_History";

std::string U8(const CString& str)
{
    return str.ToUtf8();
}

// The number follows the name directly, so Name(0) is "URL_History0".
std::u16string Name(int i)
{
    CString strName;
    strName.Format(u"URL_History%d", i);
    return strName.GetStdString();
}

// The history's values as stored, by number (every number up to 40, so stale values show too).
std::map<int, std::string> StoredValues()
{
    std::map<int, std::string> values;
    HKEY hKey = nullptr;
    // A key that is absent or cannot be opened gives an empty map, the same as a key without
    // values.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kKeyPath, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
    {
        return values;
    }
    for (int i = 0; i < 40; ++i)
    {
        DWORD dwType = 0;
        DWORD cbData = 0;
        if (RegQueryValueExW(hKey, Name(i).c_str(), nullptr, &dwType, nullptr, &cbData) != ERROR_SUCCESS)
        {
            // A missing number is skipped and does not end the search, so values behind a gap are
            // reported too.
            continue;
        }
        // The first query gave only the size in bytes. The buffer has one unit more than that, so
        // the text ends in a zero even if the stored value has none.
        std::vector<WCHAR> data(cbData / 2 + 1, 0);
        RegQueryValueExW(hKey, Name(i).c_str(), nullptr, &dwType, reinterpret_cast<LPBYTE>(data.data()),
                         &cbData);
        EXPECT_EQ(dwType, static_cast<DWORD>(REG_SZ)) << i;
        EXPECT_EQ(cbData % 2, 0u);
        // With the zero stored, "ab" takes 6 bytes, and the zero is at index 6 / 2 - 1 = 2.
        EXPECT_EQ(data[cbData / 2 - 1], 0) << "stored with its terminating zero";
        values[i] = U8(CString(data.data()));
    }
    RegCloseKey(hKey);
    return values;
}

void Store(int i, const CString& strValue)
{
    HKEY hKey = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kKeyPath, 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &hKey, nullptr),
              ERROR_SUCCESS);
    // The size is in bytes and counts the terminating zero: "ab" gives (2 + 1) * 2 = 6.
    ASSERT_EQ(RegSetValueExW(hKey, Name(i).c_str(), 0, REG_SZ,
                             reinterpret_cast<const BYTE*>(strValue.GetString()),
                             static_cast<DWORD>((strValue.GetLength() + 1) * 2)),
              ERROR_SUCCESS);
    RegCloseKey(hKey);
}

// A value's number is its position. An empty string is stored as an empty value, not left out.
void StoreAll(const std::vector<CString>& values)
{
    for (size_t i = 0; i < values.size(); ++i)
    {
        Store(static_cast<int>(i), values[i]);
    }
}

std::vector<std::string> Entries(CComboBox& combo)
{
    std::vector<std::string> entries;
    for (int i = 0; i < combo.GetCount(); ++i)
    {
        CString strText;
        combo.GetLBText(i, strText);
        entries.push_back(U8(strText));
    }
    return entries;
}

// Numbers the expected values from 0 without gaps. Compared with StoredValues(), this finds a
// stale value left at a higher number as well as a missing one.
std::map<int, std::string> Numbered(const std::vector<std::string>& values)
{
    std::map<int, std::string> numbered;
    for (size_t i = 0; i < values.size(); ++i)
    {
        numbered[static_cast<int>(i)] = values[i];
    }
    return numbered;
}

// One run of the dialog as the user has it: what the list shows, the address typed over the box's text,
// then OK or Cancel.
struct DialogRun
{
    std::vector<std::string> shown;
    INT_PTR nResult = 0;
};

DialogRun RunDialog(const char16_t* pszTyped, int nButton)
{
    DialogRun run;
    CUrlDialog dialog;
    // Set up before DoModal, which returns only when the dialog has closed. The references to run
    // and pszTyped stay valid because both outlive that call.
    WhenModal(
        [&](HWND hDlg)
        {
            HWND hUrl = GetDlgItem(hDlg, IDC_TEST_URL);
            // FromHandle returns the dialog's own m_cbUrl, which DDX_Control attached to this
            // window, so the cast holds. The list is read before the button is clicked, so it
            // shows the history as loaded, without this run's address.
            run.shown = Entries(*static_cast<CComboBox*>(CWnd::FromHandle(hUrl)));
            SetFocus(hUrl);
            // From 0 to -1 selects the whole text, so that typing replaces what the box held.
            SendMessageW(hUrl, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
            if (*pszTyped)
            {
                OrvelleTestType(pszTyped);
            }
            else
            {
                // Typing nothing would leave the old text in place; Delete removes the selection
                // and empties the box.
                OrvelleTestKey(VK_DELETE);
            }
            OrvelleTestClickCenter(GetDlgItem(hDlg, nButton));
        });
    run.nResult = dialog.DoModal();
    return run;
}

using ControlsHistoryComboBox = CModuleWindowTest;

TEST_F(ControlsHistoryComboBox, OkRecordsTheAddressCancelRecordsNothingAndTheNextRunShowsThem)
{
    EXPECT_TRUE(StoredValues().empty());
    DialogRun first = RunDialog(u"https://example.org/june", IDOK);
    EXPECT_EQ(first.nResult, IDOK);
    EXPECT_TRUE(first.shown.empty());
    // A stored value ends in a bar, which separates the address from attached data; the list shows
    // the address alone.
    EXPECT_EQ(StoredValues(), Numbered({"https://example.org/june|"}));

    DialogRun cancelled = RunDialog(u"https://example.org/july", IDCANCEL);
    EXPECT_EQ(cancelled.nResult, IDCANCEL);
    EXPECT_EQ(cancelled.shown, (std::vector<std::string>{"https://example.org/june"}));
    EXPECT_EQ(StoredValues(), Numbered({"https://example.org/june|"})) << "Cancel saves nothing";

    DialogRun second = RunDialog(u"  https://example.org/august  ", IDOK);
    EXPECT_EQ(second.shown, (std::vector<std::string>{"https://example.org/june"}));
    EXPECT_EQ(StoredValues(), Numbered({"https://example.org/june|", "https://example.org/august|"}))
        << "trimmed, in the order of adding";

    // An empty box adds nothing, but OK still closes the dialog, and both stored values stay as
    // they were.
    DialogRun third = RunDialog(u"", IDOK);
    EXPECT_EQ(third.shown,
              (std::vector<std::string>{"https://example.org/june", "https://example.org/august"}));
    EXPECT_EQ(StoredValues(), Numbered({"https://example.org/june|", "https://example.org/august|"}));
}

TEST_F(ControlsHistoryComboBox, RefusedTextsAddNothingAndSaveNothing)
{
    StoreAll({u"https://example.org/|"});
    static const struct
    {
        const char16_t* pszText;
        const char* pszWhy;
    } kCases[] = {
        {u"", "empty"},
        {u"   \t ", "blanks only"},
        {u"http://", "the bare prefix"},
        {u"  http://  ", "the bare prefix, trimmed"},
        {u"./events.html", "a page of the project"},
        {u"../index.html", "a page of the project in the folder above"},
        {u"https://example.org/./x", "any text with ./"},
    };
    CUrlDialog dialog;
    // Create runs OnInitDialog, which loads the history, so the values must be stored before this
    // line. The dialog is modeless, and the test can call AddToHistory itself.
    ASSERT_TRUE(dialog.Create(IDD_TEST_URL));
    for (const auto& c : kCases)
    {
        // Removed behind the box's back: a save would write it again.
        HKEY hKey = nullptr;
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kKeyPath, 0, KEY_ALL_ACCESS, &hKey), ERROR_SUCCESS);
        RegDeleteValueW(hKey, u"URL_History0");
        RegCloseKey(hKey);
        dialog.m_cbUrl.SetWindowText(c.pszText);
        EXPECT_EQ(dialog.m_cbUrl.AddToHistory(), -1) << c.pszWhy;
        // The list still shows the address although its value is gone from the registry: it was
        // loaded once, at the start.
        EXPECT_EQ(Entries(dialog.m_cbUrl), (std::vector<std::string>{"https://example.org/"})) << c.pszWhy;
        EXPECT_TRUE(StoredValues().empty()) << c.pszWhy << ": nothing saved";
    }
    // "http://" followed by anything is an address.
    dialog.m_cbUrl.SetWindowText(u"http://x");
    // The new address goes behind the one loaded, so its index is 1.
    EXPECT_EQ(dialog.m_cbUrl.AddToHistory(), 1);
    dialog.DestroyWindow();
}

TEST_F(ControlsHistoryComboBox, AKnownAddressStaysWhereItIsAndTheListIsSavedAgain)
{
    StoreAll({u"https://a.example/|", u"https://b.example/|", u"https://c.example/|"});
    CUrlDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_TEST_URL));
    HKEY hKey = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kKeyPath, 0, KEY_ALL_ACCESS, &hKey), ERROR_SUCCESS);
    // Taken out so that a save can be seen: the last value comes back only if the whole list is
    // written again, even though no address is new.
    RegDeleteValueW(hKey, u"URL_History2");
    RegCloseKey(hKey);
    dialog.m_cbUrl.SetWindowText(u"HTTPS://A.EXAMPLE/");
    EXPECT_EQ(dialog.m_cbUrl.AddToHistory(), 0) << "found ignoring case";
    EXPECT_EQ(Entries(dialog.m_cbUrl),
              (std::vector<std::string>{"https://a.example/", "https://b.example/", "https://c.example/"}));
    EXPECT_EQ(StoredValues(), Numbered({"https://a.example/|", "https://b.example/|", "https://c.example/|"}))
        << "saved again, the entry as it was";

    // Chosen from the list, an old entry does not move either.
    dialog.m_cbUrl.SetCurSel(1);
    EXPECT_EQ(dialog.m_cbUrl.AddToHistory(), 1);
    EXPECT_EQ(StoredValues(),
              Numbered({"https://a.example/|", "https://b.example/|", "https://c.example/|"}));
    dialog.DestroyWindow();
}

TEST_F(ControlsHistoryComboBox, TheSeventeenthAddressPushesTheOldestOut)
{
    std::vector<CString> values;
    std::vector<std::string> expected;
    for (int i = 0; i < 16; ++i)
    {
        CString strValue;
        strValue.Format(u"https://site%d.example/|", i);
        values.push_back(strValue);
        if (i > 0)
        {
            // site0 is left out of the expected values, since it is the oldest and makes room for
            // the new address. site1 to site15 and the new one make 16 again.
            expected.push_back(U8(strValue));
        }
    }
    StoreAll(values);
    DialogRun run = RunDialog(u"https://new.example/", IDOK);
    // Counted before the new address is added, so all 16 stored values were loaded.
    EXPECT_EQ(run.shown.size(), 16u);
    expected.push_back("https://new.example/|");
    EXPECT_EQ(StoredValues(), Numbered(expected)) << "URL_History0 is the former second entry";

    run = RunDialog(u"https://newer.example/", IDOK);
    // This run loaded what the first one saved: site1 in front, the new address last. Adding
    // another then pushes out site1.
    EXPECT_EQ(run.shown.front(), "https://site1.example/");
    EXPECT_EQ(run.shown.back(), "https://new.example/");
    expected.erase(expected.begin());
    expected.push_back("https://newer.example/|");
    EXPECT_EQ(StoredValues(), Numbered(expected));
}

TEST_F(ControlsHistoryComboBox, StoredValuesLoadUpToTheFirstGapAndAreWrittenBackWithTheirData)
{
    // 20 characters and 300 more make 320, above MAX_PATH (260).
    const CString strLong = u"https://example.org/" + CString(u'x', 300);
    static const struct
    {
        const char* pszName;
        std::vector<CString> stored;
        std::vector<std::string> shown;
        // Keyed by number because the result need not come from the list alone. In the case of the
        // empty value, the list holds one entry, the save writes 0 and 1, and number 2 keeps the
        // value stored there before.
        std::map<int, std::string> saved; // after adding "https://new.example/"
    } kCases[] = {
        {"a value without a bar gets one",
         {u"https://plain.example/"},
         {"https://plain.example/"},
         {{0, "https://plain.example/|"}, {1, "https://new.example/|"}}},
        {"attached data up to the next bar is kept",
         {u"https://a.example/|tag|more", u"https://b.example/|"},
         {"https://a.example/", "https://b.example/"},
         {{0, "https://a.example/|tag"}, {1, "https://b.example/|"}, {2, "https://new.example/|"}}},
        {"an empty value ends the list",
         {u"https://a.example/|", u"", u"https://c.example/|"},
         {"https://a.example/"},
         {{0, "https://a.example/|"}, {1, "https://new.example/|"}, {2, "https://c.example/|"}}},
        // Longer than a path: read whatever its length, and the entries after it stay.
        {"a long address",
         {u"https://a.example/|", strLong + u"|", u"https://c.example/|"},
         {"https://a.example/", U8(strLong), "https://c.example/"},
         {{0, "https://a.example/|"},
          {1, U8(strLong) + "|"},
          {2, "https://c.example/|"},
          {3, "https://new.example/|"}}},
    };
    for (const auto& c : kCases)
    {
        HKEY hKey = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Orvelle\\orvelle-host", 0, KEY_ALL_ACCESS, &hKey) ==
            ERROR_SUCCESS)
        {
            // Each case starts from an empty key. A number left by the case before would otherwise
            // be loaded behind a shorter list.
            RegDeleteKeyW(hKey, u"URL_History");
            RegCloseKey(hKey);
        }
        StoreAll(c.stored);
        CUrlDialog dialog;
        // Set before Create, so that the data exchange puts it into the box before LoadHistory
        // runs. The check below then shows that filling the list does not replace the box's text.
        dialog.m_strLink = u"https://kept.example/";
        ASSERT_TRUE(dialog.Create(IDD_TEST_URL)) << c.pszName;
        EXPECT_EQ(Entries(dialog.m_cbUrl), c.shown) << c.pszName;
        CString strShown;
        dialog.m_cbUrl.GetWindowText(strShown);
        EXPECT_EQ(U8(strShown), "https://kept.example/")
            << c.pszName << ": the loaded entries leave the link alone";
        dialog.m_cbUrl.SetWindowText(u"https://new.example/");
        // Indexes start at 0, so the new address gets the number of entries shown before it.
        EXPECT_EQ(dialog.m_cbUrl.AddToHistory(), static_cast<int>(c.shown.size())) << c.pszName;
        EXPECT_EQ(StoredValues(), c.saved) << c.pszName;
        dialog.DestroyWindow();
    }
}

TEST_F(ControlsHistoryComboBox, AKeyThatCannotBeOpenedLeavesTheListAloneAndSavesNothing)
{
    // A registry file that cannot be read is left as it is, and every call fails.
    const std::string strFolder = ConfigFolder() + "/orvelle";
    // fopen makes no folders, so this one must exist before the file is written.
    std::filesystem::create_directories(strFolder);
    {
        std::FILE* pFile = std::fopen((strFolder + "/registry.ini").c_str(), "w");
        ASSERT_NE(pFile, nullptr);
        std::fputs("this is not a registry\n", pFile);
        std::fclose(pFile);
    }
    CUrlDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_TEST_URL));
    // The name stays empty and the key closed when loading fails, which shows that the box has no
    // place to save to.
    EXPECT_TRUE(dialog.m_cbUrl.m_strHistoryName.IsEmpty());
    EXPECT_FALSE(dialog.m_cbUrl.m_regKey.IsOpen());
    dialog.m_cbUrl.SetWindowText(u"https://example.org/");
    EXPECT_EQ(dialog.m_cbUrl.AddToHistory(), 0) << "the box has it for this run";
    dialog.DestroyWindow();
    // Must come before the last check: with the unreadable file in place, StoredValues() could not
    // open the key and would be empty whatever the box had done.
    std::filesystem::remove(strFolder + "/registry.ini");
    EXPECT_TRUE(StoredValues().empty());
}

// The second half of the restart test, run as a process of its own by the first half.
TEST_F(ControlsHistoryComboBox, DISABLED_SecondProcessSeesTheHistory)
{
    const char* pszConfig = std::getenv("ORVELLE_TEST_CONFIG");
    ASSERT_NE(pszConfig, nullptr);
    // Must be set before the first registry access, so that this process reads the folder of the
    // one that started it and not its own.
    setenv("XDG_CONFIG_HOME", pszConfig, 1);
    DialogRun run = RunDialog(u"https://example.org/second", IDOK);
    EXPECT_EQ(run.shown, (std::vector<std::string>{"https://example.org/first"}));
    EXPECT_EQ(StoredValues(), Numbered({"https://example.org/first|", "https://example.org/second|"}));
}

TEST_F(ControlsHistoryComboBox, TheHistorySurvivesARestartOfTheProgram)
{
    DialogRun run = RunDialog(u"https://example.org/first", IDOK);
    // Asserted, because the second process expects to find exactly this address.
    ASSERT_EQ(StoredValues(), Numbered({"https://example.org/first|"}));

    EXPECT_TRUE(RunTestInOwnProcess("ControlsHistoryComboBox.DISABLED_SecondProcessSeesTheHistory",
                                    "ORVELLE_TEST_CONFIG", ConfigFolder()))
        << "the second process's checks";
    // Read again from this process, so the values added by the other one must have reached the
    // shared storage.
    EXPECT_EQ(StoredValues(), Numbered({"https://example.org/first|", "https://example.org/second|"}))
        << "what the second process added";
}
} // namespace
