#include "platform/user/ControlTesting.h"

#include "platform/user/ControlKitQt.h"

#include <QAccessible>
#include <QMetaEnum>

#include <cstring>

using namespace orvelle::user;

BOOL OrvelleTestGetAccessibleInfo(HWND hWnd, ORVELLE_ACCESSIBLE_INFO* pInfo)
{
    QWidget* pWidget = WidgetOf(hWnd);
    if (!pInfo || !pWidget)
    {
        return FALSE;
    }
    std::memset(pInfo, 0, sizeof(*pInfo));
    QAccessibleInterface* pInterface = QAccessible::queryAccessibleInterface(pWidget);
    if (!pInterface || !pInterface->isValid())
    {
        return FALSE;
    }
    const char* pszRole = QMetaEnum::fromType<QAccessible::Role>().valueToKey(pInterface->role());
    std::strncpy(pInfo->szRole, pszRole ? pszRole : "", sizeof(pInfo->szRole) - 1);
    CopyTextTo(pInterface->text(QAccessible::Name), pInfo->szName, std::size(pInfo->szName));
    QString strValue = pInterface->text(QAccessible::Value);
    if (strValue.isEmpty())
    {
        if (QAccessibleValueInterface* pValue = pInterface->valueInterface())
        {
            strValue = pValue->currentValue().toString();
        }
    }
    CopyTextTo(strValue, pInfo->szValue, std::size(pInfo->szValue));
    for (const auto& [pOther, relation] : pInterface->relations(QAccessible::Label))
    {
        if (pOther)
        {
            CopyTextTo(pOther->text(QAccessible::Name), pInfo->szLabel, std::size(pInfo->szLabel));
            break;
        }
    }
    QAccessible::State state = pInterface->state();
    pInfo->bChecked = state.checked;
    pInfo->bFocused = state.focused;
    return TRUE;
}

void OrvelleTestSetLabelFor(HWND hLabel, HWND hControl)
{
    SetLabelFor(hLabel, hControl);
}
