// Icons and image lists as Qt pictures, for the controls that draw them. Internal to the window layer.
#pragma once

#include "platform/comctl/Icon.h"
#include "platform/comctl/ImageList.h"

#include <QImage>
#include <QPainter>
#include <QSize>

namespace orvelle::comctl
{
// The picture of an icon (32-bit with alpha), nullptr for a handle that is no icon.
const QImage* IconImage(HICON hIcon);
// A new icon that owns the picture.
HICON IconFromImage(const QImage& image);
// The size of an image list's images; an empty size for a handle that is no image list.
QSize ImageListSize(HIMAGELIST himl);
int ImageListCount(HIMAGELIST himl);
// Draws image i of the list at pt as ImageList_Draw does with fStyle; false for a bad list or index.
bool DrawImageListImage(QPainter& painter, HIMAGELIST himl, int i, QPoint pt, UINT fStyle);
} // namespace orvelle::comctl
