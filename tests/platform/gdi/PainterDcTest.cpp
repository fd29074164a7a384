#include "platform/gdi/DeviceContextQt.h"
#include "platform/win/Gdi.h"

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
