// Creating and showing, then destroying, a dialog of 60 controls from its template, against building the same
// Qt widgets directly in the same run. Target: within 1.5 times.
//
// Two dialogs, measured alternately:
//   - a mix of the controls the module's pages have (group boxes, labels, edits, drop-down lists, push
//     buttons, check boxes, an owner-drawn colour button, a report list view, edits with up-downs), filled in
//     WM_INITDIALOG as a page fills them; on Qt's side QGroupBox, QLabel, QLineEdit, QComboBox, QPushButton,
//     QCheckBox, a QPushButton that paints a swatch, QTreeWidget and QSpinBox (for the up-down), filled
//     alike;
//   - 60 labels ("Static" against QLabel).
// Each phase (building and showing, the first painting, destroying) is the best of the runs.
#include "bench/BenchTiming.h"

#include "platform/gdi/DeviceContextQt.h"
#include "platform/user/TestDriver.h"
#include "platform/win/Windows.h"
#include "tools/rescomp/Bytes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
enum class Kind
{
    Label,
    Edit,
    DropList,
    Push,
    DefPush,
    Check,
    Group,
    OwnerDraw,
    ListView,
    UpDown,
};

struct Control
{
    Kind kind;
    int x, y, cx, cy; // dialog units
    std::u16string strText;
};

struct DialogLayout
{
    const char* pszName;
    std::u16string strCaption;
    int cx, cy;
    std::vector<Control> controls;
};

const int kFirstId = 1000;
const int kControls = 60;
const char16_t* const kItems[] = {u"CSV (local)", u"CSV (online)", u"(none)"};
const char16_t* const kColumnTitles[] = {u"Name", u"Date", u"Color", u"URL"};
const char16_t* const kCells[3][4] = {{u"Birthday", u"2024-07-01", u"#3788d8", u"https://example.org/a"},
                                      {u"Meeting", u"2024-07-09", u"#d83737", u"https://example.org/b"},
                                      {u"Review", u"2024-07-21", u"#37d85a", u"https://example.org/c"}};
const COLORREF kSwatch = RGB(0x37, 0x88, 0xd8);

std::u16string Numbered(const char* pszStem, int n)
{
    const std::string str = pszStem + std::to_string(n);
    return std::u16string(str.begin(), str.end());
}

DialogLayout LabelDialog()
{
    DialogLayout layout{"60 labels", u"Sixty labels", 7 + 4 * 70, 7 + 15 * 14 + 7, {}};
    for (int i = 0; i < kControls; ++i)
    {
        layout.controls.push_back(
            {Kind::Label, 7 + (i % 4) * 70, 7 + (i / 4) * 14, 64, 10, Numbered("Label ", i + 1)});
    }
    return layout;
}

// A page-like dialog: three group boxes of labelled fields in two columns, a list of events with its buttons,
// OK and Cancel. 3 group boxes, 22 labels, 12 edits (5 with an up-down), 8 drop-down lists, 6 push buttons,
// 2 check boxes, 1 owner-drawn button and 1 list view.
DialogLayout MixedDialog()
{
    DialogLayout layout{"60 mixed controls", u"Sixty controls", 392, 346, {}};
    auto add = [&](Kind kind, int x, int y, int cx, int cy, std::u16string strText = {}) {
        layout.controls.push_back({kind, x, y, cx, cy, std::move(strText)});
    };

    add(Kind::Group, 6, 4, 380, 122, u"Data source");
    add(Kind::Label, 12, 18, 60, 8, u"&Data source:");
    add(Kind::DropList, 80, 16, 150, 61);
    add(Kind::Label, 12, 35, 60, 8, u"Filename:");
    add(Kind::Edit, 80, 33, 242, 12, u"events.csv");
    add(Kind::Push, 328, 32, 50, 14, u"&Browse...");
    add(Kind::Label, 12, 52, 60, 8, u"Separator:");
    add(Kind::Edit, 80, 50, 40, 12, u";");
    add(Kind::Check, 130, 51, 120, 10, u"&First row holds names");
    add(Kind::Label, 12, 69, 60, 8, u"&Events:");
    add(Kind::ListView, 80, 67, 242, 52);
    add(Kind::Push, 328, 67, 50, 14, u"&Add...");
    add(Kind::Push, 328, 85, 50, 14, u"&Edit...");
    add(Kind::Push, 328, 103, 50, 14, u"De&lete");

    // Two columns of fields: a label at 12 or 200, its control at 80 or 268; every third edit has an up-down.
    const Kind fields[] = {Kind::DropList, Kind::Edit,     Kind::OwnerDraw, Kind::Edit, Kind::DropList,
                           Kind::Edit,     Kind::DropList, Kind::Edit,      Kind::Edit, Kind::DropList,
                           Kind::Edit,     Kind::Edit,     Kind::DropList,  Kind::Edit, Kind::DropList,
                           Kind::Edit,     Kind::DropList, Kind::Edit};
    int nEdits = 0;
    int nUpDowns = 0;
    for (int i = 0; i < 18; ++i)
    {
        if (i == 0 || i == 8)
        {
            const int y = i == 0 ? 130 : 130 + 4 * 18 + 14;
            add(Kind::Group, 6, y, 380, i == 0 ? 82 : 104, i == 0 ? u"Style" : u"Calendar");
        }
        const int nRow = i < 8 ? i / 2 : 4 + (i - 8) / 2;
        const int y = 144 + nRow * 18 + (i < 8 ? 0 : 14);
        const int xLabel = i % 2 == 0 ? 12 : 200;
        add(Kind::Label, xLabel, y + 2, 60, 8, Numbered("Setting ", i + 1) + u":");
        const Kind kind = fields[i];
        const int xControl = xLabel + 68;
        if (kind == Kind::Edit)
        {
            add(Kind::Edit, xControl, y, 85, 12, Numbered("", 10 * i));
            if (++nEdits % 2 == 0 && nUpDowns < 5)
            {
                add(Kind::UpDown, xControl + 85, y, 11, 14);
                ++nUpDowns;
            }
        }
        else if (kind == Kind::OwnerDraw)
        {
            add(Kind::OwnerDraw, xControl, y, 85, 12, u"Background");
        }
        else
        {
            add(kind, xControl, y, 85, 70);
        }
    }
    add(Kind::Check, 12, 328, 120, 10, u"Full &width");
    add(Kind::DefPush, 282, 326, 50, 14, u"OK");
    add(Kind::Push, 336, 326, 50, 14, u"Cancel");
    return layout;
}

void String(rescomp::CBytes& out, const std::u16string& strText)
{
    for (char16_t ch : strText)
    {
        out.Word(ch);
    }
    out.Word(0);
}

// The extended template: a visible popup with a caption in 8-point "MS Shell Dlg".
std::vector<unsigned char> MakeTemplate(const DialogLayout& layout)
{
    rescomp::CBytes out;
    out.Word(1);
    out.Word(0xFFFF);
    out.Dword(0);
    out.Dword(0);
    out.Dword(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_SETFONT | DS_MODALFRAME);
    out.Word(static_cast<unsigned>(layout.controls.size()));
    for (int n : {0, 0, layout.cx, layout.cy})
    {
        out.Word(static_cast<unsigned>(n));
    }
    out.Word(0);
    out.Word(0);
    String(out, layout.strCaption);
    out.Word(8);
    out.Word(400);
    out.Byte(0);
    out.Byte(1);
    String(out, u"MS Shell Dlg");
    int nId = kFirstId;
    for (const Control& control : layout.controls)
    {
        DWORD dwStyle = WS_CHILD | WS_VISIBLE;
        unsigned nAtom = 0;
        const char16_t* pszClass = nullptr;
        switch (control.kind)
        {
            case Kind::Label: dwStyle |= SS_LEFT, nAtom = 0x82; break;
            case Kind::Edit: dwStyle |= ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, nAtom = 0x81; break;
            case Kind::DropList: dwStyle |= CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, nAtom = 0x85; break;
            case Kind::Push: dwStyle |= BS_PUSHBUTTON | WS_TABSTOP, nAtom = 0x80; break;
            case Kind::DefPush: dwStyle |= BS_DEFPUSHBUTTON | WS_TABSTOP, nAtom = 0x80; break;
            case Kind::Check: dwStyle |= BS_AUTOCHECKBOX | WS_TABSTOP, nAtom = 0x80; break;
            case Kind::Group: dwStyle |= BS_GROUPBOX, nAtom = 0x80; break;
            case Kind::OwnerDraw: dwStyle |= BS_OWNERDRAW | WS_TABSTOP, nAtom = 0x80; break;
            case Kind::ListView:
                dwStyle |= LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER | WS_BORDER |
                           WS_TABSTOP;
                pszClass = u"SysListView32";
                break;
            case Kind::UpDown:
                dwStyle |= UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_NOTHOUSANDS;
                pszClass = u"msctls_updown32";
                break;
        }
        out.Align4();
        out.Dword(0);
        out.Dword(0);
        out.Dword(dwStyle);
        for (int n : {control.x, control.y, control.cx, control.cy})
        {
            out.Word(static_cast<unsigned>(n));
        }
        out.Dword(static_cast<unsigned>(nId++));
        if (pszClass)
        {
            String(out, pszClass);
        }
        else
        {
            out.Word(0xFFFF);
            out.Word(nAtom);
        }
        String(out, control.strText);
        out.Word(0);
    }
    return out.Take();
}

const DialogLayout* s_pCurrent = nullptr;
HBRUSH s_hSwatch = nullptr;

// What a page's WM_INITDIALOG does: the lists get their items, the list view its columns and rows, the
// up-downs their range and position, the first check box its mark.
void FillDialog(HWND hDlg)
{
    int nId = kFirstId;
    bool bChecked = false;
    for (const Control& control : s_pCurrent->controls)
    {
        HWND hControl = GetDlgItem(hDlg, nId++);
        switch (control.kind)
        {
            case Kind::DropList:
                for (const char16_t* pszItem : kItems)
                {
                    SendMessageW(hControl, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pszItem));
                }
                SendMessageW(hControl, CB_SETCURSEL, 0, 0);
                break;
            case Kind::ListView:
                for (int i = 0; i < 4; ++i)
                {
                    LVCOLUMNW column{};
                    column.mask = LVCF_TEXT | LVCF_WIDTH;
                    column.cx = 80;
                    column.pszText = const_cast<LPWSTR>(kColumnTitles[i]);
                    SendMessageW(hControl, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i),
                                 reinterpret_cast<LPARAM>(&column));
                }
                for (int nRow = 0; nRow < 3; ++nRow)
                {
                    LVITEMW item{};
                    item.mask = LVIF_TEXT;
                    item.iItem = nRow;
                    item.pszText = const_cast<LPWSTR>(kCells[nRow][0]);
                    SendMessageW(hControl, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
                    for (int i = 1; i < 4; ++i)
                    {
                        item.iSubItem = i;
                        item.pszText = const_cast<LPWSTR>(kCells[nRow][i]);
                        SendMessageW(hControl, LVM_SETITEMTEXTW, static_cast<WPARAM>(nRow),
                                     reinterpret_cast<LPARAM>(&item));
                    }
                }
                break;
            case Kind::UpDown:
                SendMessageW(hControl, UDM_SETRANGE32, 0, 99);
                SendMessageW(hControl, UDM_SETPOS32, 0, 10);
                break;
            case Kind::Check:
                if (!bChecked)
                {
                    SendMessageW(hControl, BM_SETCHECK, BST_CHECKED, 0);
                    bChecked = true;
                }
                break;
            default: break;
        }
    }
}

INT_PTR CALLBACK BenchDialogProc(HWND hDlg, UINT nMsg, WPARAM, LPARAM lParam)
{
    if (nMsg == WM_INITDIALOG)
    {
        FillDialog(hDlg);
        return TRUE;
    }
    if (nMsg == WM_DRAWITEM)
    {
        const auto* pItem = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        FillRect(pItem->hDC, &pItem->rcItem, s_hSwatch);
        FrameRect(pItem->hDC, &pItem->rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        return TRUE;
    }
    return FALSE;
}

// The owner-drawn colour button built with Qt: a push button painting its swatch.
class CSwatchButton : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(GetRValue(kSwatch), GetGValue(kSwatch), GetBValue(kSwatch)));
        painter.setPen(Qt::black);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

QString Q(const std::u16string& str)
{
    return QString::fromUtf16(str.data(), static_cast<qsizetype>(str.size()));
}

struct Pixels
{
    orvelle::user::DialogBaseUnits units;
    QFont font;
    int X(int n) const { return MulDiv(n, units.cx, 4); }
    int Y(int n) const { return MulDiv(n, units.cy, 8); }
};

// The same dialog built with Qt's widgets directly, in the same font, geometry and contents.
QWidget* BuildWithQt(const DialogLayout& layout, const Pixels& px)
{
    auto* pTop = new QWidget(nullptr, Qt::Dialog);
    pTop->setWindowTitle(Q(layout.strCaption));
    pTop->setFont(px.font);
    pTop->resize(px.X(layout.cx), px.Y(layout.cy));
    bool bChecked = false;
    for (const Control& control : layout.controls)
    {
        QWidget* pWidget = nullptr;
        int cy = control.cy;
        switch (control.kind)
        {
            case Kind::Label: pWidget = new QLabel(Q(control.strText), pTop); break;
            case Kind::Edit: pWidget = new QLineEdit(Q(control.strText), pTop); break;
            case Kind::DropList:
            {
                auto* pCombo = new QComboBox(pTop);
                for (const char16_t* pszItem : kItems)
                {
                    pCombo->addItem(Q(pszItem));
                }
                pCombo->setCurrentIndex(0);
                pWidget = pCombo;
                cy = 12;
                break;
            }
            case Kind::Push:
            case Kind::DefPush:
            {
                auto* pButton = new QPushButton(Q(control.strText), pTop);
                pButton->setDefault(control.kind == Kind::DefPush);
                pWidget = pButton;
                break;
            }
            case Kind::Check:
            {
                auto* pCheck = new QCheckBox(Q(control.strText), pTop);
                pCheck->setChecked(!bChecked);
                bChecked = true;
                pWidget = pCheck;
                break;
            }
            case Kind::Group: pWidget = new QGroupBox(Q(control.strText), pTop); break;
            case Kind::OwnerDraw: pWidget = new CSwatchButton(Q(control.strText), pTop); break;
            case Kind::ListView:
            {
                auto* pTree = new QTreeWidget(pTop);
                pTree->setRootIsDecorated(false);
                pTree->setColumnCount(4);
                QStringList titles;
                for (const char16_t* pszTitle : kColumnTitles)
                {
                    titles << Q(pszTitle);
                }
                pTree->setHeaderLabels(titles);
                pTree->header()->setSectionsClickable(false);
                for (int i = 0; i < 4; ++i)
                {
                    pTree->setColumnWidth(i, 80);
                }
                for (const auto& row : kCells)
                {
                    auto* pItem = new QTreeWidgetItem(pTree);
                    for (int i = 0; i < 4; ++i)
                    {
                        pItem->setText(i, Q(row[i]));
                    }
                }
                pWidget = pTree;
                break;
            }
            case Kind::UpDown:
            {
                auto* pSpin = new QSpinBox(pTop);
                pSpin->setRange(0, 99);
                pSpin->setValue(10);
                pWidget = pSpin;
                break;
            }
        }
        pWidget->setFont(px.font);
        pWidget->setGeometry(px.X(control.x), px.Y(control.y), px.X(control.cx), px.Y(cy));
    }
    pTop->show();
    return pTop;
}

struct Phases
{
    double dBuild = 1e30, dPaint = 1e30, dDestroy = 1e30;
    double Total() const { return dBuild + dPaint + dDestroy; }
};

template <class Build, class Paint, class Destroy>
void MeasureOnce(Phases& phases, Build build, Paint paint, Destroy destroy)
{
    auto t0 = std::chrono::steady_clock::now();
    auto handle = build();
    const double dBuild = bench::Seconds(t0);
    t0 = std::chrono::steady_clock::now();
    paint();
    const double dPaint = bench::Seconds(t0);
    t0 = std::chrono::steady_clock::now();
    destroy(handle);
    const double dDestroy = bench::Seconds(t0);
    phases.dBuild = std::min(phases.dBuild, dBuild);
    phases.dPaint = std::min(phases.dPaint, dPaint);
    phases.dDestroy = std::min(phases.dDestroy, dDestroy);
}

struct Case
{
    DialogLayout layout;
    std::vector<unsigned char> dialogTemplate;
    Phases dialog, qt;
};

void RunOnce(Case& c, const Pixels& px, bool bDialog = true, bool bQt = true)
{
    s_pCurrent = &c.layout;
    const auto* pTemplate = reinterpret_cast<LPCDLGTEMPLATEW>(c.dialogTemplate.data());
    const int nLast = kFirstId + static_cast<int>(c.layout.controls.size()) - 1;
    if (bDialog)
    {
        MeasureOnce(
            c.dialog,
            [&]
            {
                HWND hDlg = CreateDialogIndirectParamW(nullptr, pTemplate, nullptr, BenchDialogProc, 0);
                if (!hDlg || !IsWindowVisible(hDlg) || !GetDlgItem(hDlg, nLast))
                {
                    std::fprintf(stderr, "bench-dialog-create: the dialog of %s was not created\n",
                                 c.layout.pszName);
                    std::exit(1);
                }
                return hDlg;
            },
            [] { OrvelleTestProcessEvents(); },
            [](HWND hDlg)
            {
                DestroyWindow(hDlg);
                OrvelleTestProcessEvents();
            });
    }
    if (bQt)
    {
        MeasureOnce(
            c.qt, [&] { return BuildWithQt(c.layout, px); }, [] { QCoreApplication::processEvents(); },
            [](QWidget* pTop)
            {
                delete pTop;
                QCoreApplication::processEvents();
            });
    }
}

void Report(const Case& c, int nRuns)
{
    std::printf("dialog of %s from its template: build and show, first paint, destroy (best of %d)\n",
                c.layout.pszName, nRuns);
    std::printf("  CreateDialogIndirectParamW: %7.3f ms (%.3f + %.3f + %.3f)\n", c.dialog.Total() * 1e3,
                c.dialog.dBuild * 1e3, c.dialog.dPaint * 1e3, c.dialog.dDestroy * 1e3);
    std::printf("  Qt widgets built directly:  %7.3f ms (%.3f + %.3f + %.3f)\n", c.qt.Total() * 1e3,
                c.qt.dBuild * 1e3, c.qt.dPaint * 1e3, c.qt.dDestroy * 1e3);
    std::printf("  ratio %.2f (target at most 1.5); by phase %.2f, %.2f, %.2f\n",
                c.dialog.Total() / c.qt.Total(), c.dialog.dBuild / c.qt.dBuild, c.dialog.dPaint / c.qt.dPaint,
                c.dialog.dDestroy / c.qt.dDestroy);
}
} // namespace

int main(int argc, char** argv)
{
    if (!OrvelleInitWindowing(ORVELLE_WINDOWING_OFFSCREEN))
    {
        std::fprintf(stderr, "bench-dialog-create: the windowing does not start\n");
        return 1;
    }
    // Options: "--grab DIR" writes a picture of each dialog from both sides instead, to see that they show
    // the same; "--profile mixed|labels dialog|qt RUNS" runs one side of one dialog only, for a profiler.
    const std::vector<std::string> args(argv + 1, argv + argc);
    const std::string strGrab = args.size() == 2 && args[0] == "--grab" ? args[1] : "";
    const bool bProfile = args.size() == 4 && args[0] == "--profile";
    const int nRuns = bProfile ? std::max(1, std::atoi(args[3].c_str())) : 30;
    s_hSwatch = CreateSolidBrush(kSwatch);

    // The same font and pixels as the dialog: the template font measured by the layer gives the base units,
    // and Qt's side draws with the font the layer draws the template font with (condensed, as the dialog
    // faces are).
    Pixels px;
    orvelle::user::BaseUnitsOfFont({u"MS Shell Dlg", 8, 400}, orvelle::user::DialogScreenDpi(), px.units);
    HFONT hFont =
        orvelle::user::CreateDialogFont({u"MS Shell Dlg", 8, 400}, orvelle::user::DialogScreenDpi());
    px.font = orvelle::gdi::FontOfHandle(hFont);
    DeleteObject(hFont);

    Case cases[] = {{MixedDialog(), {}, {}, {}}, {LabelDialog(), {}, {}, {}}};
    for (Case& c : cases)
    {
        if (c.layout.controls.size() != kControls)
        {
            std::fprintf(stderr, "bench-dialog-create: the dialog of %s has %zu controls\n", c.layout.pszName,
                         c.layout.controls.size());
            return 1;
        }
        c.dialogTemplate = MakeTemplate(c.layout);
    }
    if (!strGrab.empty())
    {
        for (Case& c : cases)
        {
            s_pCurrent = &c.layout;
            const std::string strStem =
                strGrab + (c.layout.controls.front().kind == Kind::Label ? "/labels" : "/mixed");
            HWND hDlg = CreateDialogIndirectParamW(nullptr,
                                                   reinterpret_cast<LPCDLGTEMPLATEW>(c.dialogTemplate.data()),
                                                   nullptr, BenchDialogProc, 0);
            OrvelleTestProcessEvents();
            const std::string strDialog = strStem + "-dialog.png";
            OrvelleTestGrabWindow(hDlg, std::u16string(strDialog.begin(), strDialog.end()).c_str());
            DestroyWindow(hDlg);
            QWidget* pTop = BuildWithQt(c.layout, px);
            QCoreApplication::processEvents();
            pTop->grab().save(QString::fromStdString(strStem + "-qt.png"));
            delete pTop;
        }
        OrvelleShutdownWindowing();
        return 0;
    }
    if (bProfile)
    {
        Case& c = cases[args[1] == "labels" ? 1 : 0];
        for (int i = 0; i < nRuns; ++i)
        {
            RunOnce(c, px, args[2] == "dialog", args[2] == "qt");
        }
        OrvelleShutdownWindowing();
        return 0;
    }
    // The runs alternate between the dialogs and between the two sides, so that both see the same machine.
    for (int i = 0; i < nRuns; ++i)
    {
        for (Case& c : cases)
        {
            RunOnce(c, px);
        }
    }
    for (const Case& c : cases)
    {
        Report(c, nRuns);
    }
    DeleteObject(s_hSwatch);
    OrvelleShutdownWindowing();
    return 0;
}
