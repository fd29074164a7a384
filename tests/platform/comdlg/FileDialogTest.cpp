// The file dialogs driven as a person would: the test driver types into the file name box and presses keys
// while the dialog runs modally over an owner window.
#include "platform/win/Windows.h"
#include "tests/platform/user/UserTestSupport.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
const UINT kCbGetCount = 0x0146;
const UINT kCbGetCurSel = 0x0147;
const UINT kCbGetLbText = 0x0148;

std::u16string Wide(const std::string& str)
{
    return std::u16string(str.begin(), str.end());
}

std::string Narrow(const std::u16string& str)
{
    return std::string(str.begin(), str.end());
}

void Touch(const std::filesystem::path& path)
{
    std::ofstream(path) << "x";
}

// What the steps saw of the dialog, and what they do: type a text (if any), then press keys.
struct Steps
{
    const char16_t* pszType = nullptr;
    std::vector<UINT> keys = {VK_RETURN};
    // Seen:
    bool bRan = false;
    HWND hDialog = nullptr;
    HWND hOwnerOfDialog = nullptr;
    bool bOwnerEnabled = true;
    std::u16string strTitle;
    std::vector<std::u16string> filters;
    LRESULT nSelectedFilter = -1;
    std::u16string strFolder;
};

std::u16string WindowText(HWND hWnd)
{
    WCHAR sz[256] = {};
    GetWindowTextW(hWnd, sz, 256);
    return sz;
}

void RunSteps(HWND hDialog, void* pContext)
{
    auto* pSteps = static_cast<Steps*>(pContext);
    pSteps->bRan = true;
    pSteps->hDialog = hDialog;
    pSteps->hOwnerOfDialog = GetWindow(hDialog, GW_OWNER);
    pSteps->bOwnerEnabled = pSteps->hOwnerOfDialog && IsWindowEnabled(pSteps->hOwnerOfDialog);
    pSteps->strTitle = WindowText(hDialog);
    HWND hTypes = GetDlgItem(hDialog, cmb1);
    const LRESULT nCount = SendMessageW(hTypes, kCbGetCount, 0, 0);
    for (LRESULT i = 0; i < nCount; ++i)
    {
        WCHAR sz[128] = {};
        SendMessageW(hTypes, kCbGetLbText, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(sz));
        pSteps->filters.push_back(sz);
    }
    pSteps->nSelectedFilter = SendMessageW(hTypes, kCbGetCurSel, 0, 0);
    WCHAR szFolder[1024] = {};
    SendMessageW(hDialog, CDM_GETFOLDERPATH, 1024, reinterpret_cast<LPARAM>(szFolder));
    pSteps->strFolder = szFolder;
    if (pSteps->pszType)
    {
        OrvelleTestType(pSteps->pszType);
    }
    for (UINT nKey : pSteps->keys)
    {
        OrvelleTestKey(nKey);
    }
}

const WCHAR kCsvFilter[] = u"CSV (*.csv)\0*.csv\0All files (*.*)\0*.*\0";

class ComdlgFileDialog : public CUserTest
{
protected:
    void SetUp() override
    {
        CUserTest::SetUp();
        m_hOwner = CreateTestWindow("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300);
        Touch(m_folder / "events.csv");
        Touch(m_folder / "notes.txt");
        std::filesystem::create_directory(m_folder / "sub");
        m_strFolder = Wide(m_folder.Path());
        m_ofn = {};
        m_ofn.lStructSize = sizeof(m_ofn);
        m_ofn.hwndOwner = m_hOwner;
        m_ofn.lpstrFilter = kCsvFilter;
        m_ofn.lpstrFile = m_szFile;
        m_ofn.nMaxFile = MAX_PATH;
        m_ofn.lpstrDefExt = u"csv";
        m_ofn.lpstrInitialDir = m_strFolder.c_str();
        m_ofn.Flags = OFN_HIDEREADONLY | OFN_NOVALIDATE | OFN_EXPLORER | OFN_ENABLEHOOK;
        std::char_traits<char16_t>::copy(m_szFile, u"*.csv", 6);
    }

    BOOL Run(Steps& steps, bool bSave = false)
    {
        OrvelleTestWhenModal(RunSteps, &steps);
        const BOOL bResult = bSave ? GetSaveFileNameW(&m_ofn) : GetOpenFileNameW(&m_ofn);
        EXPECT_EQ(OrvelleTestPendingModalSteps(), 0u);
        return bResult;
    }

    CTempFolder m_folder;
    std::u16string m_strFolder;
    HWND m_hOwner = nullptr;
    OPENFILENAMEW m_ofn{};
    WCHAR m_szFile[MAX_PATH] = {};
};

TEST_F(ComdlgFileDialog, ATypedNameComesBackAsAFullPathWithTheDefaultExtension)
{
    // Owned by a page (a child window), the dialog is owned by the page's top-level window.
    m_ofn.hwndOwner = CreateTestWindow("page", WS_CHILD | WS_VISIBLE, 10, 10, 200, 100, m_hOwner, 100);
    Steps steps;
    steps.pszType = u"events";
    ASSERT_TRUE(Run(steps)) << CommDlgExtendedError();
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(Narrow(m_szFile), m_folder.Path("events.csv"));
    EXPECT_EQ(m_ofn.nFileOffset, m_folder.Path().size() + 1);
    EXPECT_EQ(m_ofn.nFileExtension, m_folder.Path("events.").size());
    EXPECT_EQ(m_ofn.nFilterIndex, 1u);
    EXPECT_EQ(m_ofn.Flags & OFN_EXTENSIONDIFFERENT, 0u);

    // The dialog was modal in its owner, showed the filters as given, and the pattern picked the first one.
    EXPECT_TRUE(steps.bRan);
    EXPECT_EQ(steps.hOwnerOfDialog, m_hOwner);
    EXPECT_FALSE(steps.bOwnerEnabled);
    EXPECT_TRUE(IsWindowEnabled(m_hOwner)) << "enabled again";
    EXPECT_FALSE(IsWindow(steps.hDialog));
    EXPECT_EQ(steps.strTitle, u"Open");
    EXPECT_EQ(steps.filters, (std::vector<std::u16string>{u"CSV (*.csv)", u"All files (*.*)"}));
    EXPECT_EQ(steps.nSelectedFilter, 0);
    EXPECT_EQ(steps.strFolder, m_strFolder);
}

// What a typed name becomes, by the dialog, the chosen filter and what exists.
TEST_F(ComdlgFileDialog, TheDefaultExtensionByDialogAndFilter)
{
    static const struct
    {
        const char* pszCase;
        bool bSave;
        const char16_t* pszInitial; // lpstrFile
        DWORD nFilterIndex;
        const char16_t* pszDefExt;
        const char16_t* pszTyped;
        const char* pszExpected; // in the folder
        DWORD nFilterIndexAfter;
    } kCases[] = {
        {"open: an existing file of the longer name", false, u"*.csv", 0, u"csv", u"events", "events.csv", 1},
        {"open: no such file, the name as typed", false, u"*.csv", 0, u"csv", u"fresh", "fresh", 1},
        {"open: an extension typed is kept", false, u"", 1, u"csv", u"notes.txt", "notes.txt", 1},
        {"open: no default extension, nothing added", false, u"", 1, nullptr, u"events", "events", 1},
        {"save: the filter's extension", true, u"", 1, u"csv", u"fresh", "fresh.csv", 1},
        {"save: a filter of every file gives the default", true, u"", 2, u"mdb", u"fresh", "fresh.mdb", 2},
        {"save: a final dot means no extension", true, u"", 1, u"csv", u"fresh.", "fresh.", 1},
        {"save: a name in a folder", true, u"", 1, u"csv", u"sub/inner", "sub/inner.csv", 1},
    };
    for (const auto& testCase : kCases)
    {
        std::char_traits<char16_t>::copy(m_szFile, testCase.pszInitial,
                                         std::char_traits<char16_t>::length(testCase.pszInitial) + 1);
        m_ofn.nFilterIndex = testCase.nFilterIndex;
        m_ofn.lpstrDefExt = testCase.pszDefExt;
        Steps steps;
        steps.pszType = testCase.pszTyped;
        ASSERT_TRUE(Run(steps, testCase.bSave)) << testCase.pszCase;
        EXPECT_EQ(Narrow(m_szFile), m_folder.Path(testCase.pszExpected)) << testCase.pszCase;
        EXPECT_EQ(m_ofn.nFilterIndex, testCase.nFilterIndexAfter) << testCase.pszCase;
        EXPECT_EQ(steps.strTitle, testCase.bSave ? u"Save As" : u"Open") << testCase.pszCase;
    }
}

TEST_F(ComdlgFileDialog, APathTypedInFullAndATypedPatternThatFilters)
{
    // A pattern typed filters the list as a filter of its own, shown first; the name typed after it gets
    // that filter's extension.
    const std::u16string strPath = m_strFolder + u"/notes";
    struct TwoSteps
    {
        Steps pattern;
        Steps name;
    } steps;
    steps.pattern.pszType = u"*.txt";
    steps.name.pszType = strPath.c_str();
    m_ofn.lpstrTitle = u"Choose a file";
    OrvelleTestWhenModal(
        [](HWND hDialog, void* pContext)
        {
            auto* pSteps = static_cast<TwoSteps*>(pContext);
            RunSteps(hDialog, &pSteps->pattern);
            RunSteps(hDialog, &pSteps->name);
        },
        &steps);
    WCHAR szCustom[64] = u"\0";
    m_ofn.lpstrCustomFilter = szCustom;
    m_ofn.nMaxCustFilter = 64;
    ASSERT_TRUE(GetOpenFileNameW(&m_ofn));
    EXPECT_EQ(Narrow(m_szFile), m_folder.Path("notes.txt"));
    EXPECT_EQ(m_ofn.nFilterIndex, 0u) << "the custom filter";
    EXPECT_EQ(std::u16string(szCustom + 1), u"*.txt");
    EXPECT_EQ(steps.pattern.strTitle, u"Choose a file");
    EXPECT_EQ(steps.name.filters,
              (std::vector<std::u16string>{u"*.txt", u"CSV (*.csv)", u"All files (*.*)"}));
    EXPECT_EQ(steps.name.nSelectedFilter, 0);
}

TEST_F(ComdlgFileDialog, EscapeCancelsAndChangesNothing)
{
    Steps steps;
    steps.pszType = u"zz";
    steps.keys = {VK_ESCAPE};
    EXPECT_FALSE(Run(steps));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(std::u16string(m_szFile), u"*.csv");
    EXPECT_TRUE(IsWindowEnabled(m_hOwner));
    EXPECT_FALSE(IsWindow(steps.hDialog));

    // So does the dialog's Cancel button, pressed as a person would.
    steps = Steps();
    steps.keys = {};
    OrvelleTestWhenModal(
        [](HWND hDialog, void* pContext)
        {
            RunSteps(hDialog, pContext);
            EXPECT_TRUE(OrvelleTestClickCenter(GetDlgItem(hDialog, IDCANCEL)));
        },
        &steps);
    EXPECT_FALSE(GetOpenFileNameW(&m_ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_TRUE(steps.bRan);
}

TEST_F(ComdlgFileDialog, APathLongerThanTheBufferFailsWithTheSizeNeeded)
{
    m_ofn.nMaxFile = 8;
    Steps steps;
    steps.pszType = u"events";
    EXPECT_FALSE(Run(steps));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
    EXPECT_EQ(*reinterpret_cast<const WORD*>(m_szFile), m_folder.Path("events.csv").size() + 1);
}

// What the flags ask, in a message box over the dialog, and what the answer does: a refusal (or a plain
// notice) keeps the dialog open, where Escape then ends it; Yes takes the name.
TEST_F(ComdlgFileDialog, TheFlagsAskBeforeANameIsTaken)
{
    static const struct
    {
        const char* pszCase;
        bool bSave;
        DWORD dwFlags;
        const char16_t* pszTyped;
        const char16_t* pszText;
        UINT nType;
        UINT nAnswer; // the key pressed in the message box
        bool bTaken;
    } kCases[] = {
        {"a file that must exist", false, OFN_FILEMUSTEXIST, u"missing",
         u"missing\nFile not found.\nCheck the file name and try again.", MB_OK | MB_ICONEXCLAMATION,
         VK_RETURN, false},
        {"a folder that must exist", false, OFN_PATHMUSTEXIST, u"nowhere/file.csv", nullptr,
         MB_OK | MB_ICONEXCLAMATION, VK_RETURN, false},
        {"replacing refused", true, OFN_OVERWRITEPROMPT, u"notes.txt",
         u"notes.txt already exists.\nDo you want to replace it?", MB_YESNO | MB_ICONEXCLAMATION, 'N', false},
        {"replacing accepted", true, OFN_OVERWRITEPROMPT, u"notes.txt",
         u"notes.txt already exists.\nDo you want to replace it?", MB_YESNO | MB_ICONEXCLAMATION, 'Y', true},
        {"creating accepted", false, OFN_CREATEPROMPT, u"fresh.csv",
         u"fresh.csv\nThis file does not exist.\nDo you want to create it?", MB_YESNO | MB_ICONEXCLAMATION,
         'Y', true},
    };
    for (const auto& testCase : kCases)
    {
        struct Context
        {
            Steps steps;
            UINT nAnswer;
            bool bTaken;
            HWND hBoxOwner = nullptr;
            bool bOpenAfter = false;
        } context;
        context.steps.pszType = testCase.pszTyped;
        context.nAnswer = testCase.nAnswer;
        context.bTaken = testCase.bTaken;
        OrvelleClearRecordedMessageBoxes();
        m_ofn.Flags = OFN_HIDEREADONLY | testCase.dwFlags;
        m_szFile[0] = 0;
        OrvelleTestWhenModal(
            [](HWND hDialog, void* p)
            {
                auto* pContext = static_cast<Context*>(p);
                OrvelleTestWhenModal(
                    [](HWND hBox, void* p2)
                    {
                        static_cast<Context*>(p2)->hBoxOwner = GetWindow(hBox, GW_OWNER);
                        OrvelleTestKey(static_cast<Context*>(p2)->nAnswer);
                    },
                    pContext);
                RunSteps(hDialog, &pContext->steps);
                pContext->bOpenAfter = IsWindow(hDialog) && IsWindowVisible(hDialog);
                if (!pContext->bTaken)
                {
                    OrvelleTestKey(VK_ESCAPE);
                }
            },
            &context);
        const BOOL bResult = testCase.bSave ? GetSaveFileNameW(&m_ofn) : GetOpenFileNameW(&m_ofn);
        EXPECT_EQ(bResult, testCase.bTaken) << testCase.pszCase;
        EXPECT_EQ(CommDlgExtendedError(), 0u) << testCase.pszCase;
        if (!testCase.bTaken)
        {
            EXPECT_TRUE(context.bOpenAfter) << testCase.pszCase << ": the dialog stays";
        }
        EXPECT_EQ(context.hBoxOwner, context.steps.hDialog) << testCase.pszCase;
        const std::vector<ORVELLE_MESSAGE_BOX_RECORD> boxes = OrvelleGetRecordedMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u) << testCase.pszCase;
        EXPECT_EQ(boxes[0].strCaption, testCase.bSave ? u"Save As" : u"Open") << testCase.pszCase;
        const std::u16string strText =
            testCase.pszText ? std::u16string(testCase.pszText)
                             : m_strFolder + u"/nowhere\nPath does not exist.\nCheck the path and try again.";
        EXPECT_EQ(boxes[0].strText, strText) << testCase.pszCase;
        EXPECT_EQ(boxes[0].nType, testCase.nType) << testCase.pszCase;
        if (testCase.bTaken)
        {
            EXPECT_EQ(Narrow(m_szFile), m_folder.Path(Narrow(testCase.pszTyped))) << testCase.pszCase;
        }
    }
}

TEST_F(ComdlgFileDialog, BadStructuresFailWithoutADialog)
{
    m_ofn.lStructSize = sizeof(m_ofn) - 4;
    EXPECT_FALSE(GetOpenFileNameW(&m_ofn));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
    m_ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400W;
    m_ofn.hwndOwner = reinterpret_cast<HWND>(0x4321);
    EXPECT_FALSE(GetSaveFileNameW(&m_ofn));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_DIALOGFAILURE));
    EXPECT_FALSE(GetOpenFileNameW(nullptr));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_INITIALIZATION));

    // The older size works.
    m_ofn.hwndOwner = m_hOwner;
    Steps steps;
    steps.pszType = u"events";
    EXPECT_TRUE(Run(steps));
}
} // namespace
