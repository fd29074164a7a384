#include "platform/gdi/DeviceContextQt.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Painting.h"
#include "tests/support/PixelCanvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

TEST(GdiPainterDc, APainterDcDrawsThroughThePainterAndGivesItBackAsItWas)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(2, 1);
    painter.setClipRect(QRect(0, 0, 4, 3));
    const QTransform transformBefore = painter.transform();

    HDC hDC = orvelle::gdi::OpenPainterDC(&painter, &image, nullptr);
    ASSERT_NE(hDC, nullptr);
    EXPECT_EQ(GetObjectType(hDC), static_cast<DWORD>(OBJ_DC));
    orvelle::gdi::DeviceContext* pDc = orvelle::gdi::GetDeviceContext(hDC);
    ASSERT_NE(pDc, nullptr);
    // The painter's own clip stays the limit: a fill of everything lands inside it only.
    pDc->Painter()->fillRect(QRect(-10, -10, 100, 100), QColor(0x10, 0x20, 0x30));
    orvelle::gdi::ClosePainterDC(hDC);
    EXPECT_EQ(GetObjectType(hDC), 0u);

    EXPECT_EQ(painter.transform(), transformBefore);
    EXPECT_TRUE(painter.hasClipping());
    painter.end();
    for (int y = 0; y < image.height(); ++y)
    {
        for (int x = 0; x < image.width(); ++x)
        {
            const bool bInside = x >= 2 && x < 6 && y >= 1 && y < 4;
            EXPECT_EQ(image.pixel(x, y), bInside ? 0xff102030u : 0xffffffffu) << x << "," << y;
        }
    }
}

TEST(GdiPainterDc, APainterDcWithoutAPainterPaintsOnTheDeviceItself)
{
    QImage image(3, 3, QImage::Format_RGB32);
    image.fill(Qt::black);
    HDC hDC = orvelle::gdi::OpenPainterDC(nullptr, &image, nullptr);
    ASSERT_NE(hDC, nullptr);
    orvelle::gdi::GetDeviceContext(hDC)->Painter()->fillRect(QRect(1, 1, 1, 1), Qt::white);
    orvelle::gdi::ClosePainterDC(hDC);
    EXPECT_EQ(image.pixel(1, 1), 0xffffffffu);
    EXPECT_EQ(image.pixel(0, 0), 0xff000000u);
    EXPECT_EQ(orvelle::gdi::OpenPainterDC(nullptr, nullptr, nullptr), nullptr);
}

TEST(GdiPainterDc, GdiCallsOnAPainterDcKeepToItsClipAndItsCoordinates)
{
    // A window's backing image as a paint would hand it over: the painter moved to the client area and
    // clipped to the invalid part.
    QImage image(12, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(1, 1);
    painter.setClipRect(QRect(2, 2, 6, 4));
    HDC hDC = orvelle::gdi::OpenPainterDC(&painter, &image, reinterpret_cast<HWND>(0x1234));
    ASSERT_NE(hDC, nullptr);
    EXPECT_EQ(orvelle::gdi::WindowOfDC(hDC), reinterpret_cast<HWND>(0x1234));
    RECT rcClip{};
    EXPECT_EQ(GetClipBox(hDC, &rcClip), SIMPLEREGION);
    EXPECT_EQ(rcClip.left, 2);
    EXPECT_EQ(rcClip.top, 2);
    EXPECT_EQ(rcClip.right, 8);
    EXPECT_EQ(rcClip.bottom, 6);

    // An off-screen picture copied in one blit, as a popup paints: only the clipped part arrives.
    CPixelCanvas offscreen(10, 8, RGB(0x11, 0x22, 0x33));
    EXPECT_TRUE(BitBlt(hDC, 0, 0, 10, 8, offscreen.DC(), 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(hDC, 2, 2), RGB(0x11, 0x22, 0x33));
    EXPECT_EQ(GetPixel(hDC, 1, 1), CLR_INVALID);
    // The application's own clip narrows the painter's further.
    IntersectClipRect(hDC, 0, 0, 4, 4);
    RECT rcAll{0, 0, 10, 10};
    FillRect(hDC, &rcAll, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    orvelle::gdi::ClosePainterDC(hDC);
    painter.end();
    for (int y = 0; y < image.height(); ++y)
    {
        for (int x = 0; x < image.width(); ++x)
        {
            QRgb expected = 0xffffffffu;
            if (x >= 3 && x < 9 && y >= 3 && y < 7)
            {
                expected = (x < 5 && y < 5) ? 0xff000000u : 0xff112233u;
            }
            EXPECT_EQ(image.pixel(x, y), expected) << x << "," << y;
        }
    }
}
