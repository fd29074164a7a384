#include "platform/user/WindowRecordQt.h"

#include "platform/user/WindowManagerQt.h"
#include "platform/win/WinError.h"

#include <QVariant>

#include <algorithm>
#include <mutex>

namespace orvelle::user
{
namespace
{
// The property that ties a widget to its window's handle.
const char kHwndProperty[] = "orvelleHwnd";
const char kNativeInputProperty[] = "orvelleNativeInput";

// Handles are the slot's index in the low word and the slot's generation in the high word; a slot's
// generation grows every time it is reused, so a stale handle never finds a newer window.
struct Slot
{
    WindowPtr pRecord;
    UINT nGeneration = 0;
};

class CHandleTable
{
public:
    HWND Add(const WindowPtr& pRecord)
    {
        std::lock_guard lock(m_mutex);
        size_t nIndex;
        if (!m_free.empty())
        {
            nIndex = m_free.back();
            m_free.pop_back();
        }
        else
        {
            nIndex = m_slots.size();
            m_slots.emplace_back();
        }
        Slot& slot = m_slots[nIndex];
        slot.nGeneration = slot.nGeneration % 0x7FFF + 1;
        slot.pRecord = pRecord;
        auto nValue = (static_cast<UINT_PTR>(slot.nGeneration) << 16) | (nIndex + 1);
        HWND hWnd = reinterpret_cast<HWND>(nValue);
        pRecord->m_hWnd = hWnd;
        return hWnd;
    }

    WindowPtr Find(HWND hWnd)
    {
        auto nValue = reinterpret_cast<UINT_PTR>(hWnd);
        size_t nIndex = (nValue & 0xFFFF);
        UINT nGeneration = static_cast<UINT>(nValue >> 16);
        if (nIndex == 0 || (nValue >> 31) != 0)
        {
            return nullptr;
        }
        std::lock_guard lock(m_mutex);
        if (nIndex > m_slots.size())
        {
            return nullptr;
        }
        const Slot& slot = m_slots[nIndex - 1];
        if (slot.nGeneration != nGeneration || !slot.pRecord)
        {
            return nullptr;
        }
        return slot.pRecord;
    }

    void Remove(HWND hWnd)
    {
        auto nValue = reinterpret_cast<UINT_PTR>(hWnd);
        size_t nIndex = nValue & 0xFFFF;
        std::lock_guard lock(m_mutex);
        if (nIndex == 0 || nIndex > m_slots.size())
        {
            return;
        }
        Slot& slot = m_slots[nIndex - 1];
        if (slot.pRecord && slot.pRecord->m_hWnd == hWnd)
        {
            slot.pRecord.reset();
            m_free.push_back(nIndex - 1);
        }
    }

    std::vector<WindowPtr> All()
    {
        std::lock_guard lock(m_mutex);
        std::vector<WindowPtr> records;
        for (const Slot& slot : m_slots)
        {
            if (slot.pRecord)
            {
                records.push_back(slot.pRecord);
            }
        }
        return records;
    }

private:
    std::mutex m_mutex;
    std::vector<Slot> m_slots;
    std::vector<size_t> m_free;
};

CHandleTable& Table()
{
    static CHandleTable* s_pTable = new CHandleTable;
    return *s_pTable;
}

std::vector<QPointer<QWidget>>& Graveyard()
{
    static std::vector<QPointer<QWidget>>* s_pGraveyard = new std::vector<QPointer<QWidget>>;
    return *s_pGraveyard;
}
} // namespace

QPoint CWindowRecord::ClientOffset() const
{
    if (HasDesktopFrame())
    {
        return {0, 0};
    }
    return {m_rcClient.left - m_rcWindow.left, m_rcClient.top - m_rcWindow.top};
}

RECT CWindowRecord::ClientRect() const
{
    return {0, 0, m_rcClient.right - m_rcClient.left, m_rcClient.bottom - m_rcClient.top};
}

QRect CWindowRecord::WidgetGeometry() const
{
    if (HasDesktopFrame())
    {
        return QRect(m_rcClient.left, m_rcClient.top, m_rcClient.right - m_rcClient.left,
                     m_rcClient.bottom - m_rcClient.top);
    }
    QRect rect(m_rcWindow.left, m_rcWindow.top, m_rcWindow.right - m_rcWindow.left,
               m_rcWindow.bottom - m_rcWindow.top);
    if (m_pParent)
    {
        rect.translate(m_pParent->ClientOffset());
    }
    return rect;
}

void CWindowRecord::CollectSubtree(std::vector<CWindowRecord*>& out)
{
    out.push_back(this);
    for (CWindowRecord* pChild : m_children)
    {
        pChild->CollectSubtree(out);
    }
}

WindowPtr FindWindowRecord(HWND hWnd)
{
    return Table().Find(hWnd);
}

WindowPtr CheckWindow(HWND hWnd)
{
    WindowPtr pRecord = Table().Find(hWnd);
    if (!pRecord)
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    }
    return pRecord;
}

HWND AddWindowRecord(const WindowPtr& pRecord)
{
    return Table().Add(pRecord);
}

void RemoveWindowRecord(HWND hWnd)
{
    Table().Remove(hWnd);
}

std::vector<WindowPtr> AllWindowRecords()
{
    return Table().All();
}

std::vector<CWindowRecord*>& TopLevelWindows()
{
    static std::vector<CWindowRecord*>* s_pTopLevel = new std::vector<CWindowRecord*>;
    return *s_pTopLevel;
}

std::vector<CWindowRecord*>& SiblingsOf(CWindowRecord& record)
{
    return record.m_pParent ? record.m_pParent->m_children : TopLevelWindows();
}

CWindowRecord* WindowOfWidget(const QObject* pObject)
{
    for (const QObject* p = pObject; p; p = p->parent())
    {
        if (p->property(kNativeInputProperty).toBool())
        {
            return nullptr;
        }
        QVariant value = p->property(kHwndProperty);
        if (value.isValid())
        {
            WindowPtr pRecord = FindWindowRecord(reinterpret_cast<HWND>(value.value<quintptr>()));
            // The record lives on in the table while the widget does, so the raw pointer stays good for the
            // caller's event.
            return pRecord && pRecord->m_pWidget == p ? pRecord.get() : nullptr;
        }
        // A window of Qt's own inside a control (a drop-down list) takes its input natively unless the
        // control binds it to a window.
        if (p->isWidgetType() && static_cast<const QWidget*>(p)->isWindow())
        {
            return nullptr;
        }
    }
    return nullptr;
}

CWindowRecord* WindowBoundTo(const QObject* pObject)
{
    QVariant value = pObject ? pObject->property(kHwndProperty) : QVariant();
    if (!value.isValid())
    {
        return nullptr;
    }
    WindowPtr pRecord = FindWindowRecord(reinterpret_cast<HWND>(value.value<quintptr>()));
    return pRecord && pRecord->m_pWidget == pObject ? pRecord.get() : nullptr;
}

void BindWidget(CWindowRecord& record, QWidget* pWidget)
{
    record.m_pWidget = pWidget;
    pWidget->setProperty(kHwndProperty, QVariant::fromValue(reinterpret_cast<quintptr>(record.m_hWnd)));
}

void MarkNativeInput(QWidget* pWidget)
{
    pWidget->setProperty(kNativeInputProperty, true);
}

void BuryWidget(QWidget* pWidget)
{
    if (!pWidget)
    {
        return;
    }
    pWidget->setProperty(kHwndProperty, QVariant());
    // Qt moves its focus out of a widget it hides; that is not the user's doing.
    CApplyingToQt applying;
    pWidget->hide();
    Graveyard().emplace_back(pWidget);
}

void DeleteBuriedWidgets()
{
    if (CallDepth() != 0)
    {
        return;
    }
    std::vector<QPointer<QWidget>> widgets;
    widgets.swap(Graveyard());
    // Children first would be deleted twice; a QPointer notices a widget that its parent took along.
    for (QPointer<QWidget>& pWidget : widgets)
    {
        delete pWidget.data();
    }
}
} // namespace orvelle::user
