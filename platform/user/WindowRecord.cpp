#include "platform/user/WindowRecordQt.h"

#include "platform/user/WindowManagerQt.h"
#include "platform/win/WinError.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace orvelle::user
{
namespace
{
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

// Which widget shows which window, and which widgets take their input natively, as a property of the widget
// would say. The input bridge asks for every event of every widget in the process, so these are found by
// address (Qt's dynamic properties are looked up by name through the whole class hierarchy). Each entry
// watches its widget with a QPointer: when Qt deletes the widget itself the entry is dropped at its next
// lookup, so an address that Qt reuses for another widget never inherits it.
struct BoundWidget
{
    HWND hWnd;
    QPointer<QObject> pWidget;
};

std::unordered_map<const QObject*, BoundWidget>& BoundWidgets()
{
    static auto* s_pBound = new std::unordered_map<const QObject*, BoundWidget>;
    return *s_pBound;
}

std::unordered_map<const QObject*, QPointer<QObject>>& NativeInputWidgets()
{
    static auto* s_pNative = new std::unordered_map<const QObject*, QPointer<QObject>>;
    return *s_pNative;
}

// The handle bound to the widget, or nullptr when it has none.
HWND BoundHandle(const QObject* pObject)
{
    auto& bound = BoundWidgets();
    auto it = bound.find(pObject);
    if (it == bound.end())
    {
        return nullptr;
    }
    if (it->second.pWidget != pObject)
    {
        bound.erase(it);
        return nullptr;
    }
    return it->second.hWnd;
}

// The window of a bound handle, when pObject is still that window's widget.
CWindowRecord* RecordShowing(HWND hWnd, const QObject* pObject)
{
    // The record lives on in the table while the widget does, so the raw pointer stays good for the caller's
    // event.
    WindowPtr pRecord = FindWindowRecord(hWnd);
    return pRecord && pRecord->m_pWidget == pObject ? pRecord.get() : nullptr;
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
        if (IsNativeInput(p))
        {
            return nullptr;
        }
        if (HWND hWnd = BoundHandle(p))
        {
            return RecordShowing(hWnd, p);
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
    HWND hWnd = pObject ? BoundHandle(pObject) : nullptr;
    return hWnd ? RecordShowing(hWnd, pObject) : nullptr;
}

void BindWidget(CWindowRecord& record, QWidget* pWidget)
{
    record.m_pWidget = pWidget;
    BoundWidgets()[pWidget] = {record.m_hWnd, pWidget};
}

void MarkNativeInput(QWidget* pWidget)
{
    NativeInputWidgets()[pWidget] = pWidget;
}

bool IsNativeInput(const QObject* pObject)
{
    auto& native = NativeInputWidgets();
    if (native.empty())
    {
        return false;
    }
    auto it = native.find(pObject);
    if (it == native.end())
    {
        return false;
    }
    if (it->second != pObject)
    {
        native.erase(it);
        return false;
    }
    return true;
}

void BuryWidget(QWidget* pWidget)
{
    if (!pWidget)
    {
        return;
    }
    BoundWidgets().erase(pWidget);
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
    // A window's children are buried before it (they get WM_NCDESTROY first). The latest go first, so that a
    // parent takes its children along (a composite widget that Qt built may still use its parts in its
    // destructor); a QPointer notices a widget that its parent took along.
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
    {
        delete it->data();
    }
}
} // namespace orvelle::user
