#include "platform/user/DialogUnitsQt.h"

#include "platform/gdi/Gdi.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

namespace orvelle::user
{
namespace
{
const int kClassicDpi = 96;

// The faces Windows dialogs are written in, all sans-serif faces of one set of metrics.
const char* const kDialogFaces[] = {"MS Shell Dlg", "MS Shell Dlg 2", "MS Sans Serif", "Microsoft Sans Serif",
                                    "Tahoma"};
// Installed families with those metrics (the metric twins of Arial), best first.
const char* const kStandIns[] = {"Liberation Sans", "Arimo", "Arial"};

int PixelHeight(int nPointSize, int nDpi)
{
    return std::max(1, MulDiv(nPointSize, nDpi, 72));
}
} // namespace

bool DialogFontsAvailable()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

QString DialogFontFamily(const QString& strFace)
{
    for (const char* pszFace : kDialogFaces)
    {
        if (strFace.compare(QLatin1String(pszFace), Qt::CaseInsensitive) != 0)
        {
            continue;
        }
        for (const char* pszStandIn : kStandIns)
        {
            if (QFontDatabase::hasFamily(QLatin1String(pszStandIn)))
            {
                return QLatin1String(pszStandIn);
            }
        }
        break;
    }
    return strFace;
}

QFont DialogQFont(const DialogFont& font, int nDpi)
{
    QFont qfont(DialogFontFamily(
        QString::fromUtf16(font.strFace.data(), static_cast<qsizetype>(font.strFace.size()))));
    qfont.setPixelSize(PixelHeight(font.nPointSize, nDpi));
    qfont.setWeight(static_cast<QFont::Weight>(font.nWeight <= 0 ? 400 : std::min(font.nWeight, 1000)));
    qfont.setItalic(font.bItalic);
    return qfont;
}

QFont SystemDialogQFont(int nDpi)
{
    return DialogQFont({u"MS Sans Serif", 10, 700, false}, nDpi);
}

DialogBaseUnits BaseUnitsOfQFont(const QFont& font)
{
    static const QString s_strLetters =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    QFontMetrics metrics(font);
    return {(metrics.horizontalAdvance(s_strLetters) / 26 + 1) / 2, metrics.height()};
}

int DialogScreenDpi()
{
    if (!DialogFontsAvailable() || !QGuiApplication::primaryScreen())
    {
        return kClassicDpi;
    }
    return qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY());
}

bool BaseUnitsOfFont(const DialogFont& font, int nDpi, DialogBaseUnits& out)
{
    if (!DialogFontsAvailable() || font.nPointSize <= 0 || nDpi <= 0)
    {
        return false;
    }
    out = BaseUnitsOfQFont(DialogQFont(font, nDpi));
    return true;
}

DialogBaseUnits SystemBaseUnits(int nDpi)
{
    if (!DialogFontsAvailable())
    {
        return {MulDiv(8, nDpi, kClassicDpi), MulDiv(16, nDpi, kClassicDpi)};
    }
    return BaseUnitsOfQFont(SystemDialogQFont(nDpi));
}
} // namespace orvelle::user
