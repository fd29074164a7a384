// The Qt side of dialog units: the QFont a template font stands for, and the base units of a QFont. For the
// layer's own sources only.
#pragma once

#include "platform/user/DialogUnits.h"

#include <QFont>
#include <QString>

namespace orvelle::user
{
// The installed family that a Windows dialog face stands for (see DialogUnits.h); other faces as given.
QString DialogFontFamily(const QString& strFace);

// The font at its pixel size for nDpi.
QFont DialogQFont(const DialogFont& font, int nDpi);
QFont SystemDialogQFont(int nDpi);

DialogBaseUnits BaseUnitsOfQFont(const QFont& font);

// TRUE when an application whose fonts can be measured is running.
bool DialogFontsAvailable();
} // namespace orvelle::user
