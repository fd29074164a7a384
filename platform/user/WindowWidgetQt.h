// The widget of a window of a registered class: it keeps a picture of the client area, asks the window for
// WM_PAINT when part of it is invalid, and puts the picture (and the non-client frame the window's styles
// give it) on the screen. Its input becomes messages through the input bridge. Internal to the window
// layer.
#pragma once

#include "platform/user/WindowRecordQt.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <memory>

namespace orvelle::user
{
class CWindowWidget : public QWidget
{
public:
    CWindowWidget(HWND hWnd, QWidget* pParent);
    ~CWindowWidget() override;

    QImage& Picture() { return m_picture; }
    // The picture follows the client area's size; what was drawn stays at the top left.
    void ResizePicture(QSize clientSize);
    // A painter on the picture, shared by the device contexts open on it (BeginPaint, GetDC).
    QPainter* AcquirePainter();
    void ReleasePainter();
    QPainter* ActivePainter() const { return m_pPainter.get(); }
    bool InPaintEvent() const { return m_bInPaintEvent; }

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    HWND m_hWnd;
    QImage m_picture;
    std::unique_ptr<QPainter> m_pPainter;
    int m_nPainterUsers = 0;
    bool m_bInPaintEvent = false;
};

QWidget* CreateWindowWidget(CWindowRecord& record, QWidget* pParent);
CWindowWidget* WindowWidgetOf(const CWindowRecord& record);
// Draws the frame the window's styles give it around its client area (borders, a caption for captioned child
// windows, client and static edges) on pWidget, which covers the window rectangle. Built-in controls whose
// widget shows a frame call it from their paint event.
void PaintWindowFrame(QPainter& painter, QWidget* pWidget, CWindowRecord& record);
// The screen's logical resolution in dots per meter, as pictures and device contexts carry it.
int ScreenDotsPerMeter();
} // namespace orvelle::user
