// The Event dialog on its own, as the General page runs it: the two link states and how the stored link
// chooses between them, the switches of "Link to", picking a page in the Select Page dialog, the URL history,
// and the fields that pass through hidden. Fields with "|" are refused, since "|" separates the fields of
// the stored record.
#include "site/Resource.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/EventDialog.h"

#include <cstring>

namespace
{
const char16_t kSite[] = u"<site name=\"Demo\">"
                         u"<page name=\"Home\" url=\"./index.html\"/>"
                         u"<folder name=\"Events\"><page name=\"June\" url=\"./events/june.html\"/></folder>"
                         u"<page name=\"About\" url=\"./about.html\"/>"
                         u"</site>";
const char kPrompt[] = "Click 'Select' to choose a page";

class UiEventDialog : public CUiTest
{
protected:
    void SetUp() override
    {
        CUiTest::SetUp();
        m_site.Parse(kSite);
    }

    // The dialog's run with the given stored fields, the steps and then OK (unless the steps ended it).
    INT_PTR Run(CEventDialog& dialog, std::function<void(HWND)> steps)
    {
        dialog.m_pSiteStructure = &m_site;
        WhenModal(std::move(steps));
        return dialog.DoModal();
    }

    CSiteStructure m_site;
};

// What the link controls show: "url:<text>" or "page:<text>", the label and the "Link to" entry.
std::string LinkState(HWND hDialog)
{
    const bool bUrl = ::IsWindowVisible(::GetDlgItem(hDialog, IDC_URL));
    const bool bPage = ::IsWindowVisible(::GetDlgItem(hDialog, IDC_PAGE_NAME));
    EXPECT_EQ(bPage, ::IsWindowVisible(::GetDlgItem(hDialog, IDC_SELECT_PAGE) ) != FALSE);
    EXPECT_NE(bUrl, bPage) << "one state at a time";
    const int nLinkType = static_cast<int>(::SendDlgItemMessageW(hDialog, IDC_LINK_TYPE, CB_GETCURSEL, 0, 0));
    return std::string(bUrl ? "url:" + TextOf(::GetDlgItem(hDialog, IDC_URL))
                            : "page:" + TextOf(::GetDlgItem(hDialog, IDC_PAGE_NAME))) +
           " label:" + TextOf(::GetDlgItem(hDialog, IDC_LINK_LABEL)) + " type:" + std::to_string(nLinkType);
}

void Ok(HWND hDialog)
{
    ClickWindow(::GetDlgItem(hDialog, IDOK));
}

HTREEITEM FindTreeItem(HWND hTree, HTREEITEM hItem, const char* pszText)
{
    for (; hItem; hItem = reinterpret_cast<HTREEITEM>(
                      ::SendMessageW(hTree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(hItem))))
    {
        WCHAR szText[128] = {};
        TVITEMW item = {};
        item.mask = TVIF_TEXT;
        item.hItem = hItem;
        item.pszText = szText;
        item.cchTextMax = 128;
        ::SendMessageW(hTree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        if (U8(szText) == pszText)
            return hItem;
        HTREEITEM hChild = reinterpret_cast<HTREEITEM>(
            ::SendMessageW(hTree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(hItem)));
        if (HTREEITEM hFound = FindTreeItem(hTree, hChild, pszText))
            return hFound;
    }
    return nullptr;
}

// A page of the Select Page dialog's tree double-clicked, which picks it.
void PickPage(HWND hSelect, const char* pszPage)
{
    HWND hTree = ::GetDlgItem(hSelect, IDC_SITE_TREE);
    HTREEITEM hRoot = reinterpret_cast<HTREEITEM>(::SendMessageW(hTree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    HTREEITEM hItem = FindTreeItem(hTree, hRoot, pszPage);
    ASSERT_NE(hItem, nullptr) << pszPage;
    RECT rect{};
    std::memcpy(&rect, &hItem, sizeof(hItem)); // TVM_GETITEMRECT takes the item in the rectangle
    ASSERT_TRUE(::SendMessageW(hTree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect)));
    OrvelleTestDoubleClick(hTree, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}
} // namespace

// A new event opens in the page state with the prompt; OK without a page gives no link. Switching to
// "External web address" puts "http://" into the URL box, and back to a page empties the link again.
TEST_F(UiEventDialog, ANewEventStartsInThePageStateAndSwitchesBothWays)
{
    CEventDialog dialog;
    dialog.m_crColor = 0xC0C0C0;
    ASSERT_EQ(Run(dialog,
                  [&](HWND hDialog)
                  {
                      EXPECT_EQ(TextOf(hDialog), "Event");
                      EXPECT_EQ(LinkState(hDialog), std::string("page:") + kPrompt + " label:&Page: type:1");
                      EXPECT_EQ(::GetFocus(), ::GetDlgItem(hDialog, IDC_EVENT_DATE)) << "the first control";
                      ChooseEntry(::GetDlgItem(hDialog, IDC_LINK_TYPE), 0);
                      EXPECT_EQ(LinkState(hDialog), "url:http:// label:&URL: type:0");
                      TypeInto(::GetDlgItem(hDialog, IDC_URL), u"https://example.org/");
                      ChooseEntry(::GetDlgItem(hDialog, IDC_LINK_TYPE), 1);
                      EXPECT_EQ(LinkState(hDialog), std::string("page:") + kPrompt + " label:&Page: type:1");
                      EXPECT_EQ(::GetFocus(), ::GetDlgItem(hDialog, IDC_SELECT_PAGE));
                      ChooseEntry(::GetDlgItem(hDialog, IDC_LINK_TYPE), 0);
                      EXPECT_EQ(LinkState(hDialog), "url:http:// label:&URL: type:0")
                          << "the address typed before is not remembered";
                      ChooseEntry(::GetDlgItem(hDialog, IDC_LINK_TYPE), 1);
                      Ok(hDialog);
                  }),
              IDOK);
    EXPECT_EQ(U8(dialog.m_strLink), "");
    EXPECT_EQ(dialog.m_crColor, 0xC0C0C0u);
}

// The stored link chooses the starting state: an address with ":" the URL state, a page link ("./") whose
// file name is a page of the site the page state (with the name from the link), anything else the URL box
// as the template has it, "Link to" still reading "Page in this project". OK keeps the link.
TEST_F(UiEventDialog, TheStoredLinkChoosesTheStartingState)
{
    struct Case
    {
        const char* pszName;
        const char16_t* pszLink;
        std::string strState;
    };
    const Case kCases[] = {
        {"an external address", u"https://example.org/a", "url:https://example.org/a label:&URL: type:0"},
        {"a page of the site", u"./about.html", "page:about label:&Page: type:1"},
        {"a page in a folder", u"./events/june.html", "page:june label:&Page: type:1"},
        {"a page that was removed", u"./gone.html", "url:./gone.html label:URL: type:1"},
        {"a bare name", u"about", "url:about label:URL: type:1"},
    };
    for (const Case& test : kCases)
    {
        CEventDialog dialog;
        dialog.m_strLink = test.pszLink;
        ASSERT_EQ(Run(dialog,
                      [&](HWND hDialog)
                      {
                          EXPECT_EQ(LinkState(hDialog), test.strState) << test.pszName;
                          Ok(hDialog);
                      }),
                  IDOK);
        EXPECT_EQ(dialog.m_strLink, CString(test.pszLink)) << test.pszName;
    }
}

// Select... opens the Select Page dialog with the page shown preselected; the page picked there gives the
// page box its name and the event its address. A picked page's link stays when the user switches to an
// external address.
TEST_F(UiEventDialog, SelectPicksAPageWhoseLinkSurvivesTheSwitchToAnAddress)
{
    CEventDialog dialog;
    dialog.m_strLink = u"./about.html";
    ASSERT_EQ(Run(dialog,
                  [&](HWND hDialog)
                  {
                      WhenModal(
                          [](HWND hSelect)
                          {
                              EXPECT_EQ(TextOf(hSelect), "Select Page");
                              PickPage(hSelect, "Home");
                          });
                      ClickWindow(::GetDlgItem(hDialog, IDC_SELECT_PAGE));
                      EXPECT_EQ(LinkState(hDialog), "page:Home label:&Page: type:1");
                      ChooseEntry(::GetDlgItem(hDialog, IDC_LINK_TYPE), 0);
                      EXPECT_EQ(LinkState(hDialog), "url:./index.html label:&URL: type:0");
                      Ok(hDialog);
                  }),
              IDOK);
    EXPECT_EQ(U8(dialog.m_strLink), "./index.html");
}

// The fields the dialog does not show come back exactly; the Target box's choice goes nowhere; Cancel
// leaves the members as they were.
TEST_F(UiEventDialog, HiddenFieldsPassThroughAndTheTargetIsNotKept)
{
    CEventDialog dialog;
    dialog.m_strEventName = u"Meeting";
    dialog.m_strDate = u"2024-05-12";
    dialog.m_strStartTime = u"10:30:00";
    dialog.m_strEndDate = u"2024-05-13";
    dialog.m_strEndTime = u"12:30:00";
    dialog.m_strLink = u"https://example.org/";
    dialog.m_crColor = RGB(0x37, 0x88, 0xD8);
    ASSERT_EQ(Run(dialog,
                  [&](HWND hDialog)
                  {
                      for (int nID : {IDC_START_TIME, IDC_END_DATE, IDC_END_TIME, IDC_ALPHA, IDC_ALPHA_SPIN})
                      {
                          EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(hDialog, nID))) << nID;
                          EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(hDialog, nID))) << nID;
                      }
                      EXPECT_EQ(Entries(::GetDlgItem(hDialog, IDC_TARGET)),
                                (std::vector<std::string>{"_blank", "_self", "_parent", "_top"}));
                      TypeInto(::GetDlgItem(hDialog, IDC_TARGET), u"_self");
                      Ok(hDialog);
                  }),
              IDOK);
    EXPECT_EQ(U8(dialog.m_strStartTime), "10:30:00");
    EXPECT_EQ(U8(dialog.m_strEndDate), "2024-05-13");
    EXPECT_EQ(U8(dialog.m_strEndTime), "12:30:00");
    EXPECT_EQ(dialog.m_crColor, RGB(0x37, 0x88, 0xD8));

    CEventDialog cancelled;
    cancelled.m_strEventName = u"Meeting";
    ASSERT_EQ(Run(cancelled,
                  [&](HWND hDialog)
                  {
                      TypeInto(::GetDlgItem(hDialog, IDC_EVENT_NAME), u"Changed");
                      ClickWindow(::GetDlgItem(hDialog, IDCANCEL));
                  }),
              IDCANCEL);
    EXPECT_EQ(U8(cancelled.m_strEventName), "Meeting");
}

// OK records the typed address in the history, which the next run offers; an address from the history is
// never put in place of the link shown: "http://" stays "http://", and an event without a link keeps none.
TEST_F(UiEventDialog, TheHistoryOffersAddressesButNeverReplacesTheLink)
{
    CEventDialog first;
    first.m_strLink = u"https://example.org/first";
    ASSERT_EQ(Run(first, [](HWND hDialog) { Ok(hDialog); }), IDOK);

    CEventDialog second;
    ASSERT_EQ(Run(second,
                  [](HWND hDialog)
                  {
                      EXPECT_EQ(Entries(::GetDlgItem(hDialog, IDC_URL)),
                                (std::vector<std::string>{"https://example.org/first"}));
                      ChooseEntry(::GetDlgItem(hDialog, IDC_LINK_TYPE), 0);
                      EXPECT_EQ(LinkState(hDialog), "url:http:// label:&URL: type:0");
                      ChooseEntry(::GetDlgItem(hDialog, IDC_LINK_TYPE), 1);
                      Ok(hDialog);
                  }),
              IDOK);
    EXPECT_EQ(U8(second.m_strLink), "");
}

// "|" in the name, the date or the address would split the stored record there; OK refuses it with a
// message, the focus back in the field, and the dialog stays open until the text is mended.
TEST_F(UiEventDialog, ABarInAFieldIsRefusedAndTheDialogStays)
{
    struct Case
    {
        const char* pszName;
        int nField;
    };
    const Case kCases[] = {{"name", IDC_EVENT_NAME}, {"date", IDC_EVENT_DATE}, {"address", IDC_URL}};
    for (const Case& test : kCases)
    {
        CEventDialog dialog;
        dialog.m_strLink = u"https://example.org/";
        ASSERT_EQ(Run(dialog,
                      [&](HWND hDialog)
                      {
                          TypeInto(::GetDlgItem(hDialog, test.nField), u"a|b");
                          WhenModal([](HWND hBox) { ClickWindow(::GetDlgItem(hBox, IDOK)); });
                          Ok(hDialog);
                          EXPECT_TRUE(::IsWindowVisible(hDialog)) << test.pszName << ": still open";
                          const std::vector<std::string> boxes = TakeMessageBoxes();
                          ASSERT_EQ(boxes.size(), 1u) << test.pszName;
                          EXPECT_NE(boxes[0].find("cannot contain \"|\""), std::string::npos) << boxes[0];
                          HWND hFocus = ::GetFocus();
                          HWND hField = ::GetDlgItem(hDialog, test.nField);
                          EXPECT_TRUE(hFocus == hField || ::GetParent(hFocus) == hField) << test.pszName;
                          TypeInto(hField, u"ab");
                          Ok(hDialog);
                      }),
                  IDOK)
            << test.pszName;
    }
}
