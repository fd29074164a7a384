// System colours and metrics of a process with a QApplication: its style's palette, pixel metrics and font.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Painting.h"
#include "platform/gdi/SystemMetrics.h"
#include "tests/support/PixelCanvas.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyle>

#include <string>

namespace
{
class CApplicationEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        static int s_argc = 3;
        static char s_szName[] = "gdi-style-tests";
        static char s_szOption[] = "-platform";
        static char s_szOffscreen[] = "offscreen";
        static char* s_argv[] = {s_szName, s_szOption, s_szOffscreen, nullptr};
        m_pApp = new QApplication(s_argc, s_argv);
        QApplication::setStyle(QStringLiteral("Fusion"));
    }
    void TearDown() override { delete m_pApp; }

private:
    QApplication* m_pApp = nullptr;
};
const auto* s_pEnvironment = ::testing::AddGlobalTestEnvironment(new CApplicationEnvironment);

COLORREF Ref(const QColor& color)
{
    return RGB(color.red(), color.green(), color.blue());
}
} // namespace

TEST(GdiStyle, SystemColoursComeFromTheApplicationsPalette)
{
    QPalette palette = QApplication::palette();
    static const struct
    {
        int nIndex;
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
        QColor color;
    } kCases[] = {
        {COLOR_WINDOW, QPalette::Active, QPalette::Base, QColor(0x01, 0x02, 0x03)},
        {COLOR_WINDOWTEXT, QPalette::Active, QPalette::Text, QColor(0x04, 0x05, 0x06)},
        {COLOR_BTNFACE, QPalette::Active, QPalette::Button, QColor(0x07, 0x08, 0x09)},
        {COLOR_BTNTEXT, QPalette::Active, QPalette::ButtonText, QColor(0x0A, 0x0B, 0x0C)},
        {COLOR_BTNHIGHLIGHT, QPalette::Active, QPalette::Light, QColor(0x0D, 0x0E, 0x0F)},
        {COLOR_3DLIGHT, QPalette::Active, QPalette::Midlight, QColor(0x10, 0x11, 0x12)},
        {COLOR_BTNSHADOW, QPalette::Active, QPalette::Dark, QColor(0x13, 0x14, 0x15)},
        {COLOR_3DDKSHADOW, QPalette::Active, QPalette::Shadow, QColor(0x16, 0x17, 0x18)},
        {COLOR_HIGHLIGHT, QPalette::Active, QPalette::Highlight, QColor(0x19, 0x1A, 0x1B)},
        {COLOR_HIGHLIGHTTEXT, QPalette::Active, QPalette::HighlightedText, QColor(0x1C, 0x1D, 0x1E)},
        {COLOR_GRAYTEXT, QPalette::Disabled, QPalette::Text, QColor(0x1F, 0x20, 0x21)},
        {COLOR_INFOBK, QPalette::Active, QPalette::ToolTipBase, QColor(0x22, 0x23, 0x24)},
        {COLOR_INFOTEXT, QPalette::Active, QPalette::ToolTipText, QColor(0x25, 0x26, 0x27)},
        {COLOR_HOTLIGHT, QPalette::Active, QPalette::Link, QColor(0x28, 0x29, 0x2A)},
    };
    for (const auto& c : kCases)
    {
        palette.setColor(c.group, c.role, c.color);
    }
    QApplication::setPalette(palette);
    for (const auto& c : kCases)
    {
        EXPECT_EQ(GetSysColor(c.nIndex), Ref(c.color)) << c.nIndex;
    }
    // The system colour brushes follow the palette as it is when they draw.
    CPixelCanvas canvas(2, 2);
    RECT rc{0, 0, 2, 2};
    FillRect(canvas.DC(), &rc, GetSysColorBrush(COLOR_BTNFACE));
    EXPECT_EQ(canvas.At(1, 1), RGB(0x07, 0x08, 0x09));
    palette.setColor(QPalette::Active, QPalette::Button, QColor(0x70, 0x80, 0x90));
    QApplication::setPalette(palette);
    FillRect(canvas.DC(), &rc, GetSysColorBrush(COLOR_BTNFACE));
    EXPECT_EQ(canvas.At(1, 1), RGB(0x70, 0x80, 0x90));
}

TEST(GdiStyle, MetricsComeFromTheStylesPixelMetrics)
{
    QStyle* pStyle = QApplication::style();
    const int nScrollBar = pStyle->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int nIndex : {SM_CXVSCROLL, SM_CYHSCROLL, SM_CXHTHUMB, SM_CYVTHUMB})
    {
        EXPECT_EQ(GetSystemMetrics(nIndex), nScrollBar) << nIndex;
    }
    EXPECT_EQ(GetSystemMetrics(SM_CXEDGE), pStyle->pixelMetric(QStyle::PM_DefaultFrameWidth));
    EXPECT_EQ(GetSystemMetrics(SM_CXSMICON), pStyle->pixelMetric(QStyle::PM_SmallIconSize));
    EXPECT_EQ(GetSystemMetrics(SM_CXBORDER), 1);
}

TEST(GdiStyle, TheMessageFontIsTheApplicationsFont)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    QApplication::setFont(font);
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = 500;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, 500, &metrics, 0));
    EXPECT_EQ(metrics.lfMessageFont.lfHeight, -14);
    EXPECT_EQ(std::u16string(metrics.lfMessageFont.lfFaceName), u"DejaVu Sans");
}
