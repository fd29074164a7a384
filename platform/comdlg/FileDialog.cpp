// The file open and save dialogs over Qt's own (non-native) file dialog, so that they behave the same on a
// desktop and off screen. Qt shows the folder, the files and the filters; what the user typed is judged here,
// by Windows' rules: a pattern filters, a folder opens, a name without an extension gets the default one, and
// the flags decide what must exist and what to ask.
#include "platform/comdlg/CommonDialogQt.h"

#include "platform/user/ControlSupportQt.h"
#include "platform/user/Message.h"
#include "platform/user/Window.h"
#include "platform/user/WindowClassQt.h"
#include "platform/user/WindowManagerQt.h"
#include "platform/win/MessageBox.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>

#include <optional>
#include <vector>

namespace orvelle::comdlg
{
namespace
{
struct Filter
{
    QString strDescription;
    QString strPatterns; // as the program gave them, ";" between patterns
};

QString TextOf(LPCWSTR psz)
{
    return psz ? QString::fromUtf16(psz) : QString();
}

std::vector<Filter> ParseFilters(LPCWSTR p)
{
    std::vector<Filter> filters;
    while (p && *p)
    {
        const QString strDescription = QString::fromUtf16(p);
        p += strDescription.size() + 1;
        if (!*p)
        {
            break; // a description without patterns ends the list
        }
        const QString strPatterns = QString::fromUtf16(p);
        p += strPatterns.size() + 1;
        filters.push_back({strDescription, strPatterns});
    }
    return filters;
}

bool HasWildcard(const QString& strName)
{
    return strName.contains(QLatin1Char('*')) || strName.contains(QLatin1Char('?'));
}

// The patterns as Qt's filter matches them: "*.*" means every file on Windows, with or without a dot.
QStringList QtPatterns(const QString& strPatterns)
{
    QStringList patterns;
    for (const QString& strPattern : strPatterns.split(QLatin1Char(';'), Qt::SkipEmptyParts))
    {
        const QString strTrimmed = strPattern.trimmed();
        if (!strTrimmed.isEmpty())
        {
            patterns << (strTrimmed == QLatin1String("*.*") ? QStringLiteral("*") : strTrimmed);
        }
    }
    return patterns.isEmpty() ? QStringList{QStringLiteral("*")} : patterns;
}

// The filter as Qt's dialog takes it; the dialog shows the description only.
QString QtFilter(const Filter& filter)
{
    return filter.strDescription + QStringLiteral(" (") +
           QtPatterns(filter.strPatterns).join(QLatin1Char(' ')) + QLatin1Char(')');
}

// The extension a filter gives a name typed without one: that of its first pattern when it names one without
// wildcards ("*.abc" gives "abc", "*." gives none at all); nullopt when it names none ("*.*", "*.ab?").
std::optional<QString> ConcreteExtension(const QString& strPatterns)
{
    const QString strFirst = strPatterns.section(QLatin1Char(';'), 0, 0).trimmed();
    const qsizetype nDot = strFirst.indexOf(QLatin1Char('.'));
    if (nDot < 0)
    {
        return std::nullopt;
    }
    const QString strExtension = strFirst.mid(nDot + 1);
    if (HasWildcard(strExtension))
    {
        return std::nullopt;
    }
    return strExtension;
}

// Where the extension of the name at the end of a path starts (after its last dot), or -1.
qsizetype ExtensionStart(const QString& strPath)
{
    const qsizetype nName = strPath.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype nDot = strPath.lastIndexOf(QLatin1Char('.'));
    return nDot >= nName ? nDot + 1 : -1;
}

class CFileDialog : public CModalDialog<QFileDialog>
{
public:
    bool m_bSave = false;
    DWORD m_dwFlags = 0;
    std::optional<QString> m_defaultExtension; // lpstrDefExt given (it may be empty)
    std::vector<Filter> m_filters;
    std::optional<Filter> m_custom; // shown first when there is one
    QString m_strChosen;

    QLineEdit* NameEdit() const { return findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }
    QComboBox* TypeCombo() const { return findChild<QComboBox*>(QStringLiteral("fileTypeCombo")); }

    void ShowFilters(int nSelected)
    {
        QStringList filters;
        if (m_custom)
        {
            filters << QtFilter(*m_custom);
        }
        for (const Filter& filter : m_filters)
        {
            filters << QtFilter(filter);
        }
        if (filters.isEmpty())
        {
            filters << QStringLiteral(" (*)");
        }
        setNameFilters(filters);
        selectNameFilter(filters.value(nSelected));
        if (QComboBox* pCombo = TypeCombo(); pCombo && nSelected < pCombo->count())
        {
            pCombo->setCurrentIndex(nSelected);
        }
    }

    // The filter chosen now, numbered as nFilterIndex is (0: the custom one).
    DWORD FilterIndex() const
    {
        const QComboBox* pCombo = TypeCombo();
        const int nIndex = pCombo ? std::max(0, pCombo->currentIndex()) : 0;
        return m_custom ? static_cast<DWORD>(nIndex) : static_cast<DWORD>(nIndex + 1);
    }

    const Filter* CurrentFilter() const
    {
        const DWORD nIndex = FilterIndex();
        if (nIndex == 0)
        {
            return m_custom ? &*m_custom : nullptr;
        }
        return nIndex <= m_filters.size() ? &m_filters[nIndex - 1] : nullptr;
    }

    // A pattern the user typed or the program gave filters the list as a filter of its own.
    void UsePattern(const QString& strPattern)
    {
        m_custom = Filter{m_custom ? m_custom->strDescription : QString(), strPattern};
        if (m_custom->strDescription.isEmpty())
        {
            m_custom->strDescription = strPattern;
        }
        ShowFilters(0);
    }

    QString TypedPath() const
    {
        QString strTyped = NameEdit() ? NameEdit()->text().trimmed() : QString();
        if (strTyped.size() >= 2 && strTyped.startsWith(QLatin1Char('"')) &&
            strTyped.endsWith(QLatin1Char('"')))
        {
            strTyped = strTyped.mid(1, strTyped.size() - 2);
        }
        if (strTyped.isEmpty())
        {
            return QString();
        }
        return QDir::cleanPath(directory().absoluteFilePath(strTyped));
    }

    void accept() override
    {
        QString strPath = TypedPath();
        if (strPath.isEmpty())
        {
            return;
        }
        const QFileInfo info(strPath);
        if (HasWildcard(info.fileName()))
        {
            if (QFileInfo(info.path()).isDir())
            {
                setDirectory(info.path());
            }
            UsePattern(info.fileName());
            NameEdit()->clear();
            return;
        }
        if (info.isDir())
        {
            setDirectory(strPath);
            NameEdit()->clear();
            return;
        }
        strPath = WithDefaultExtension(strPath);
        if (!Acceptable(strPath))
        {
            return;
        }
        m_strChosen = strPath;
        done(QDialog::Accepted);
    }

private:
    QString WithDefaultExtension(const QString& strPath) const
    {
        if (!m_defaultExtension || ExtensionStart(strPath) >= 0)
        {
            return strPath;
        }
        const Filter* pFilter = CurrentFilter();
        std::optional<QString> extension = pFilter ? ConcreteExtension(pFilter->strPatterns) : std::nullopt;
        const QString strExtension = extension ? *extension : *m_defaultExtension;
        if (strExtension.isEmpty())
        {
            return strPath;
        }
        const QString strLonger = strPath + QLatin1Char('.') + strExtension;
        // Opening, a name typed without an extension stands for itself unless the longer name exists.
        if (!m_bSave && !QFileInfo::exists(strLonger))
        {
            return strPath;
        }
        return strLonger;
    }

    int Ask(const QString& strText, UINT uType)
    {
        const std::u16string strMessage = strText.toStdU16String();
        const std::u16string strTitle = windowTitle().toStdU16String();
        return MessageBoxW(m_hWnd, strMessage.c_str(), strTitle.c_str(), uType);
    }

    // The checks the flags ask for, with the questions Windows asks.
    bool Acceptable(const QString& strPath)
    {
        const QFileInfo info(strPath);
        const bool bExists = info.exists();
        if ((m_dwFlags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !QFileInfo(info.path()).isDir())
        {
            Ask(QDir::toNativeSeparators(info.path()) +
                    QStringLiteral("\nPath does not exist.\nCheck the path and try again."),
                MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        if ((m_dwFlags & OFN_FILEMUSTEXIST) && !bExists)
        {
            Ask(info.fileName() + QStringLiteral("\nFile not found.\nCheck the file name and try again."),
                MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        if ((m_dwFlags & OFN_CREATEPROMPT) && !bExists &&
            Ask(info.fileName() + QStringLiteral("\nThis file does not exist.\nDo you want to create it?"),
                MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        {
            return false;
        }
        if (m_bSave && (m_dwFlags & OFN_OVERWRITEPROMPT) && bExists &&
            Ask(info.fileName() + QStringLiteral(" already exists.\nDo you want to replace it?"),
                MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        {
            return false;
        }
        return true;
    }
};

LRESULT CALLBACK FileDialogProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    auto* pDialog = dynamic_cast<CFileDialog*>(user::WidgetOf(hWnd));
    if (pDialog)
    {
        switch (nMsg)
        {
            case CDM_GETSPEC:
                return CopyAnswer(pDialog->NameEdit() ? pDialog->NameEdit()->text() : QString(), wParam,
                                  lParam);
            case CDM_GETFILEPATH: return CopyAnswer(pDialog->TypedPath(), wParam, lParam);
            case CDM_GETFOLDERPATH: return CopyAnswer(pDialog->directory().absolutePath(), wParam, lParam);
            default: break;
        }
    }
    return CommonDialogProc(hWnd, nMsg, wParam, lParam);
}

const user::CBuiltinClassRegistration s_fileDialogClass({u"OrvelleFileDialog", 0, FileDialogProc, 0,
                                                         IDC_ARROW, nullptr, nullptr});

// What the dialog starts with, from lpstrFile and lpstrInitialDir: a path in lpstrFile names the folder,
// then lpstrInitialDir does, then the current directory.
struct Start
{
    QString strFolder;
    QString strName;    // for the file name box
    QString strPattern; // a pattern given as the name
};

Start StartOf(const OPENFILENAMEW& ofn)
{
    QString strFile;
    if (ofn.lpstrFile && ofn.nMaxFile > 0)
    {
        qsizetype nLength = 0;
        while (nLength < static_cast<qsizetype>(ofn.nMaxFile) && ofn.lpstrFile[nLength])
        {
            ++nLength;
        }
        strFile = QString::fromUtf16(ofn.lpstrFile, nLength);
    }
    Start start;
    start.strFolder = QDir::currentPath();
    if (ofn.lpstrInitialDir && *ofn.lpstrInitialDir && QFileInfo(TextOf(ofn.lpstrInitialDir)).isDir())
    {
        start.strFolder = QFileInfo(TextOf(ofn.lpstrInitialDir)).absoluteFilePath();
    }
    const qsizetype nSlash = strFile.lastIndexOf(QLatin1Char('/'));
    if (nSlash >= 0)
    {
        const QString strFolder =
            QDir(start.strFolder).absoluteFilePath(nSlash == 0 ? QStringLiteral("/") : strFile.left(nSlash));
        if (QFileInfo(strFolder).isDir())
        {
            start.strFolder = strFolder;
        }
    }
    const QString strName = strFile.mid(nSlash + 1);
    (HasWildcard(strName) ? start.strPattern : start.strName) = strName;
    return start;
}

void CopyString(LPWSTR pBuffer, DWORD nSize, const QString& strText)
{
    if (!pBuffer || nSize == 0)
    {
        return;
    }
    const qsizetype nCopied = std::min<qsizetype>(strText.size(), static_cast<qsizetype>(nSize) - 1);
    std::char_traits<char16_t>::copy(pBuffer, reinterpret_cast<const char16_t*>(strText.utf16()),
                                     static_cast<size_t>(nCopied));
    pBuffer[nCopied] = 0;
}

BOOL RunFileDialog(LPOPENFILENAMEW ofn, bool bSave)
{
    SetExtendedError(0);
    if (!ofn)
    {
        SetExtendedError(CDERR_INITIALIZATION);
        return FALSE;
    }
    if (ofn->lStructSize != sizeof(OPENFILENAMEW) && ofn->lStructSize != OPENFILENAME_SIZE_VERSION_400W)
    {
        SetExtendedError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    if ((ofn->hwndOwner && !IsWindow(ofn->hwndOwner)) || !user::EnsureApplication())
    {
        SetExtendedError(CDERR_DIALOGFAILURE);
        return FALSE;
    }

    auto* pDialog = new CFileDialog;
    pDialog->setOption(QFileDialog::DontUseNativeDialog);
    pDialog->setOption(QFileDialog::DontConfirmOverwrite); // asked here, as the flags say
    pDialog->setOption(QFileDialog::HideNameFilterDetails);
    pDialog->setFileMode(QFileDialog::AnyFile);
    pDialog->setAcceptMode(bSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (ofn->Flags & OFN_FORCESHOWHIDDEN)
    {
        pDialog->setFilter(pDialog->filter() | QDir::Hidden);
    }
    pDialog->m_bSave = bSave;
    pDialog->m_dwFlags = ofn->Flags;
    if (ofn->lpstrDefExt)
    {
        pDialog->m_defaultExtension = TextOf(ofn->lpstrDefExt);
    }
    pDialog->m_filters = ParseFilters(ofn->lpstrFilter);
    const std::vector<Filter> custom = ParseFilters(ofn->lpstrCustomFilter);
    if (ofn->lpstrCustomFilter && ofn->lpstrCustomFilter[0] == 0 && ofn->lpstrCustomFilter[1] != 0)
    {
        // A custom filter without a description.
        const QString strPattern = TextOf(ofn->lpstrCustomFilter + 1);
        pDialog->m_custom = Filter{strPattern, strPattern};
    }
    else if (!custom.empty())
    {
        pDialog->m_custom = custom.front();
    }
    pDialog->setWindowTitle(ofn->lpstrTitle ? TextOf(ofn->lpstrTitle)
                                            : (bSave ? QStringLiteral("Save As") : QStringLiteral("Open")));
    pDialog->setLabelText(QFileDialog::LookIn, QStringLiteral("Look &in:"));
    pDialog->setLabelText(QFileDialog::FileName, QStringLiteral("File &name:"));
    pDialog->setLabelText(QFileDialog::FileType, QStringLiteral("Files of &type:"));
    pDialog->setLabelText(QFileDialog::Accept, bSave ? QStringLiteral("&Save") : QStringLiteral("&Open"));
    pDialog->setLabelText(QFileDialog::Reject, QStringLiteral("Cancel"));

    const Start start = StartOf(*ofn);
    pDialog->setDirectory(start.strFolder);
    // nFilterIndex counts from 1; 0 (or one past the list) is the custom filter when there is one, else the
    // first filter.
    int nSelected = 0;
    if (ofn->nFilterIndex >= 1 && ofn->nFilterIndex <= pDialog->m_filters.size())
    {
        nSelected = static_cast<int>(ofn->nFilterIndex) - 1 + (pDialog->m_custom ? 1 : 0);
    }
    pDialog->ShowFilters(nSelected);
    if (!start.strPattern.isEmpty())
    {
        // A pattern given as the name picks the filter of that pattern, or filters by itself.
        bool bFound = false;
        for (size_t i = 0; i < pDialog->m_filters.size(); ++i)
        {
            if (pDialog->m_filters[i].strPatterns.trimmed().compare(start.strPattern, Qt::CaseInsensitive) ==
                0)
            {
                pDialog->ShowFilters(static_cast<int>(i) + (pDialog->m_custom ? 1 : 0));
                bFound = true;
                break;
            }
        }
        if (!bFound)
        {
            pDialog->UsePattern(start.strPattern);
        }
    }
    else if (!start.strName.isEmpty())
    {
        pDialog->selectFile(start.strName);
    }

    std::vector<DialogControl> controls = {
        {pDialog->findChild<QLabel*>(QStringLiteral("lookInLabel")), ControlKind::Static, stc4},
        {pDialog->findChild<QComboBox*>(QStringLiteral("lookInCombo")), ControlKind::Other, cmb2},
        {pDialog->findChild<QListView*>(QStringLiteral("listView")), ControlKind::Other, lst1},
        {pDialog->findChild<QLabel*>(QStringLiteral("fileNameLabel")), ControlKind::Static, stc3},
        {pDialog->NameEdit(), ControlKind::Edit, cmb13},
        {pDialog->findChild<QLabel*>(QStringLiteral("fileTypeLabel")), ControlKind::Static, stc2},
        {pDialog->TypeCombo(), ControlKind::ComboBox, cmb1},
    };
    if (auto* pButtons = pDialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
    {
        for (QAbstractButton* pButton : pButtons->buttons())
        {
            const QDialogButtonBox::ButtonRole role = pButtons->buttonRole(pButton);
            if (role == QDialogButtonBox::AcceptRole || role == QDialogButtonBox::RejectRole)
            {
                controls.push_back(
                    {pButton, ControlKind::Button, role == QDialogButtonBox::AcceptRole ? IDOK : IDCANCEL});
            }
        }
    }
    QPointer<CFileDialog> pGuard(pDialog);
    const INT_PTR nResult =
        RunModalDialog(pDialog, u"OrvelleFileDialog", ofn->hwndOwner, controls, pDialog->NameEdit());
    if (!pGuard)
    {
        return FALSE;
    }
    if (!pDialog->m_hWnd)
    {
        SetExtendedError(CDERR_DIALOGFAILURE);
        return FALSE;
    }
    const QString strChosen = pDialog->m_strChosen;
    const DWORD nFilterIndex = pDialog->FilterIndex();
    const std::optional<Filter> customFilter = pDialog->m_custom;
    DestroyWindow(pDialog->m_hWnd);
    if (nResult != IDOK)
    {
        return FALSE;
    }

    const qsizetype nNeeded = strChosen.size() + 1;
    if (ofn->lpstrFile && static_cast<qsizetype>(ofn->nMaxFile) < nNeeded)
    {
        // The size needed, in characters, goes into the first two bytes, as Windows does.
        if (ofn->nMaxFile >= 1)
        {
            *reinterpret_cast<WORD*>(ofn->lpstrFile) =
                static_cast<WORD>(std::min<qsizetype>(nNeeded, 0xFFFF));
        }
        SetExtendedError(FNERR_BUFFERTOOSMALL);
        return FALSE;
    }
    CopyString(ofn->lpstrFile, ofn->nMaxFile, strChosen);
    const qsizetype nName = strChosen.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype nExtension = ExtensionStart(strChosen);
    ofn->nFileOffset = static_cast<WORD>(nName);
    if (nExtension < 0)
    {
        ofn->nFileExtension = static_cast<WORD>(ofn->lpstrFile ? strChosen.size() : 0);
    }
    else
    {
        ofn->nFileExtension = static_cast<WORD>(nExtension == strChosen.size() ? 0 : nExtension);
    }
    CopyString(ofn->lpstrFileTitle, ofn->nMaxFileTitle, strChosen.mid(nName));
    ofn->nFilterIndex = nFilterIndex;
    if (customFilter && ofn->lpstrCustomFilter && ofn->nMaxCustFilter > 0)
    {
        const QString strDescription = TextOf(ofn->lpstrCustomFilter);
        const QString strPair = strDescription + QChar(0) + customFilter->strPatterns + QChar(0);
        if (static_cast<qsizetype>(ofn->nMaxCustFilter) >= strPair.size() + 1)
        {
            CopyString(ofn->lpstrCustomFilter, ofn->nMaxCustFilter, strPair);
        }
    }
    ofn->Flags &= ~(OFN_READONLY | OFN_EXTENSIONDIFFERENT);
    if (ofn->lpstrDefExt && nExtension >= 0 &&
        strChosen.mid(nExtension).compare(TextOf(ofn->lpstrDefExt), Qt::CaseInsensitive) != 0)
    {
        ofn->Flags |= OFN_EXTENSIONDIFFERENT;
    }
    return TRUE;
}
} // namespace
} // namespace orvelle::comdlg

using namespace orvelle::comdlg;

BOOL GetOpenFileNameW(LPOPENFILENAMEW lpofn)
{
    return RunFileDialog(lpofn, false);
}

BOOL GetSaveFileNameW(LPOPENFILENAMEW lpofn)
{
    return RunFileDialog(lpofn, true);
}
