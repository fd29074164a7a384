// The widgets of the "ComboBox" control: a QComboBox for the drop-down kinds and an edit over a list for the
// simple kind, both showing the shared list model, behind one interface the window procedure drives. They
// report what the user does to the procedure (ComboBoxControl.cpp), which sends the notifications. Internal to
// the window layer.
#pragma once

#include "platform/user/ListModelQt.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QListView>
#include <QPointer>

namespace orvelle::user
{
class IComboView
{
public:
    virtual ~IComboView() = default;
    virtual CListModel* Model() const = 0;
    // The edit, or nullptr for a drop-down list.
    virtual QLineEdit* Edit() const = 0;
    virtual QAbstractItemView* List() const = 0;
    // Shows nIndex (-1: none) as the choice, without notifications; the edit's text becomes the item's when
    // bText.
    virtual void ShowChoice(int nIndex, bool bText) = 0;
    virtual bool IsDropped() const = 0;
    // Opens or closes the drop-down list (the notifications come as for the user).
    virtual void Drop(bool bDrop) = 0;
    // The heights of the selection field and of the drop-down list (in pixels).
    virtual void SetHeights(int nFieldHeight, int nDroppedHeight) = 0;
};

IComboView* ComboViewOf(HWND hWnd);

// What the widgets tell the procedure.
// The list is about to drop down: CBN_DROPDOWN. FALSE when the window went away meanwhile.
bool OnComboDropping(HWND hWnd);
// The list closed, by a choice (bAccepted) or not: CBN_SELENDOK or CBN_SELENDCANCEL, then CBN_CLOSEUP.
void OnComboClosed(HWND hWnd, bool bAccepted);
// The user chose nIndex: from the dropped list (bDropped) with the mouse or by Enter, or from a simple
// combo box's list.
void OnComboChosen(HWND hWnd, int nIndex, bool bDropped);
// The user moved through the dropped list with the arrow keys.
void OnComboTracked(HWND hWnd, int nIndex);
// The user changed the edit's text.
void OnComboEdited(HWND hWnd);
void OnComboDoubleClicked(HWND hWnd);

class CComboWidget : public QComboBox, public IComboView
{
public:
    CComboWidget(HWND hWnd, CListModel* pModel, bool bEditable, QWidget* pParent);

    CListModel* Model() const override { return m_pModel; }
    QLineEdit* Edit() const override { return lineEdit(); }
    QAbstractItemView* List() const override { return view(); }
    void ShowChoice(int nIndex, bool bText) override;
    bool IsDropped() const override { return m_bDropped; }
    void Drop(bool bDrop) override;
    void SetHeights(int nFieldHeight, int nDroppedHeight) override;

    void showPopup() override;

protected:
    bool event(QEvent* pEvent) override;
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;

private:
    void PaintOwnerDrawn();
    void OnHidden();

    HWND m_hWnd;
    CListModel* m_pModel;
    int m_nFieldHeight = 0;
    int m_nDroppedHeight = 0;
    bool m_bDropped = false;
    bool m_bAccepting = false;
    bool m_bKeyTracking = false;
    bool m_bShowing = false;
};

class CSimpleComboWidget : public QFrame, public IComboView
{
public:
    CSimpleComboWidget(HWND hWnd, CListModel* pModel, QWidget* pParent);

    CListModel* Model() const override { return m_pModel; }
    QLineEdit* Edit() const override { return m_pEdit; }
    QAbstractItemView* List() const override { return m_pList; }
    void ShowChoice(int nIndex, bool bText) override;
    bool IsDropped() const override { return false; }
    void Drop(bool) override {}
    void SetHeights(int nFieldHeight, int nDroppedHeight) override;

protected:
    bool event(QEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;

private:
    void Layout();

    HWND m_hWnd;
    CListModel* m_pModel;
    QLineEdit* m_pEdit;
    QListView* m_pList;
    int m_nFieldHeight = 16;
    bool m_bShowing = false;
};
} // namespace orvelle::user
