// The framework's run-time class information: names, the class tree, and objects made from their class.
#include "platform/odbc/AfxDb.h"
#include "platform/win/AfxWin.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
class CShape : public CObject
{
    DECLARE_DYNAMIC(CShape)
};
IMPLEMENT_DYNAMIC(CShape, CObject)

class CCircle : public CShape
{
    DECLARE_DYNCREATE(CCircle)

public:
    int m_nRadius = 3;
};
IMPLEMENT_DYNCREATE(CCircle, CShape)

// A class without its own information answers as its nearest base that has it.
class CUnnamedCircle : public CCircle
{
};

class CPickerButton : public CButton
{
    DECLARE_DYNCREATE(CPickerButton)
};
IMPLEMENT_DYNCREATE(CPickerButton, CButton)

TEST(AfxRuntimeClass, ClassesKnowTheirNameSizeAndBases)
{
    struct Case
    {
        const CRuntimeClass* pClass;
        const char* pszName;
        const CRuntimeClass* pBase;
    };
    const Case kCases[] = {
        {RUNTIME_CLASS(CObject), "CObject", nullptr},
        {RUNTIME_CLASS(CCmdTarget), "CCmdTarget", RUNTIME_CLASS(CObject)},
        {RUNTIME_CLASS(CWnd), "CWnd", RUNTIME_CLASS(CCmdTarget)},
        {RUNTIME_CLASS(CDialog), "CDialog", RUNTIME_CLASS(CWnd)},
        {RUNTIME_CLASS(CButton), "CButton", RUNTIME_CLASS(CWnd)},
        {RUNTIME_CLASS(CComboBox), "CComboBox", RUNTIME_CLASS(CWnd)},
        {RUNTIME_CLASS(CRecordset), "CRecordset", RUNTIME_CLASS(CObject)},
        {RUNTIME_CLASS(CShape), "CShape", RUNTIME_CLASS(CObject)},
        {RUNTIME_CLASS(CCircle), "CCircle", RUNTIME_CLASS(CShape)},
        {RUNTIME_CLASS(CPickerButton), "CPickerButton", RUNTIME_CLASS(CButton)},
    };
    for (const Case& c : kCases)
    {
        EXPECT_STREQ(c.pClass->m_lpszClassName, c.pszName);
        EXPECT_EQ(c.pClass->m_pBaseClass, c.pBase) << c.pszName;
    }
    EXPECT_EQ(RUNTIME_CLASS(CCircle)->m_nObjectSize, static_cast<int>(sizeof(CCircle)));
}

TEST(AfxRuntimeClass, IsKindOfFollowsTheClassTree)
{
    CCircle circle;
    CUnnamedCircle unnamed;
    CPickerButton picker;
    CObject& object = circle;
    EXPECT_EQ(object.GetRuntimeClass(), RUNTIME_CLASS(CCircle));
    EXPECT_TRUE(object.IsKindOf(RUNTIME_CLASS(CCircle)));
    EXPECT_TRUE(object.IsKindOf(RUNTIME_CLASS(CShape)));
    EXPECT_TRUE(object.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(object.IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_FALSE(object.IsKindOf(nullptr));
    EXPECT_EQ(unnamed.GetRuntimeClass(), RUNTIME_CLASS(CCircle));
    EXPECT_TRUE(picker.IsKindOf(RUNTIME_CLASS(CButton)));
    EXPECT_TRUE(picker.IsKindOf(RUNTIME_CLASS(CCmdTarget)));
    EXPECT_FALSE(picker.IsKindOf(RUNTIME_CLASS(CDialog)));

    EXPECT_EQ(DYNAMIC_DOWNCAST(CShape, &object), &circle);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CWnd, &object), nullptr);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CButton, static_cast<CObject*>(&picker)), &picker);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CShape, static_cast<CObject*>(nullptr)), nullptr);
}

TEST(AfxRuntimeClass, CreateObjectMakesCreatableClassesOnly)
{
    std::unique_ptr<CObject> pCircle(RUNTIME_CLASS(CCircle)->CreateObject());
    ASSERT_NE(pCircle, nullptr);
    EXPECT_EQ(pCircle->GetRuntimeClass(), RUNTIME_CLASS(CCircle));
    EXPECT_EQ(static_cast<CCircle*>(pCircle.get())->m_nRadius, 3);

    std::unique_ptr<CObject> pPicker(RUNTIME_CLASS(CPickerButton)->CreateObject());
    ASSERT_NE(pPicker, nullptr);
    EXPECT_TRUE(pPicker->IsKindOf(RUNTIME_CLASS(CButton)));
    EXPECT_EQ(static_cast<CWnd*>(pPicker.get())->m_hWnd, nullptr);

    std::unique_ptr<CObject> pWnd(RUNTIME_CLASS(CWnd)->CreateObject());
    EXPECT_NE(pWnd, nullptr);
    EXPECT_EQ(RUNTIME_CLASS(CShape)->CreateObject(), nullptr);
    EXPECT_EQ(RUNTIME_CLASS(CDialog)->CreateObject(), nullptr);
}
} // namespace
