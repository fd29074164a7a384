#include "TestSupport.h"

#include <functional>

namespace
{
CString Join(const CStringArray& arr)
{
    CString s;
    for (INT_PTR i = 0; i < arr.GetSize(); ++i)
        s += (i ? u"," : u"") + arr[i];
    return s;
}

CString JoinMap(const CMapStringToString& map)
{
    CString s, key, value;
    for (POSITION pos = map.GetStartPosition(); pos != nullptr;)
    {
        map.GetNextAssoc(pos, key, value);
        s += (s.IsEmpty() ? u"" : u",") + key + u"=" + value;
    }
    return s;
}

bool ThrowsInvalidArg(const std::function<void()>& f)
{
    return Throws<CInvalidArgException>(f);
}

class CItem : public CObject
{
public:
    explicit CItem(int n) : m_n(n) {}
    int m_n;
};
} // namespace

TEST(BaseStringArray, Operations)
{
    CStringArray arr;
    EXPECT_TRUE(arr.IsEmpty());
    EXPECT_EQ(arr.GetUpperBound(), -1);
    EXPECT_EQ(arr.Add(u"a"), 0);
    EXPECT_EQ(arr.Add(CString(u"c")), 1);
    arr.InsertAt(1, u"b");
    arr.InsertAt(5, u"f"); // past the end: grows first
    EXPECT_EQ(Join(arr), CString(u"a,b,c,,,f"));
    arr.RemoveAt(3, 2);
    EXPECT_EQ(Join(arr), CString(u"a,b,c,f"));
    arr.SetAt(3, u"d");
    arr.ElementAt(0) = u"A";
    arr[1] += u"!";
    EXPECT_EQ(Join(arr), CString(u"A,b!,c,d"));
    EXPECT_EQ(arr.GetCount(), 4);
    EXPECT_EQ(arr.GetUpperBound(), 3);

    CStringArray other;
    other.Add(u"x");
    EXPECT_EQ(arr.Append(other), 4);
    arr.InsertAt(0, &other);
    EXPECT_EQ(Join(arr), CString(u"x,A,b!,c,d,x"));
    arr.InsertAt(0, u"-", 2);
    arr.Append(arr); // itself
    EXPECT_EQ(arr.GetSize(), 16);
    other.Copy(arr);
    EXPECT_EQ(Join(other), Join(arr));
    arr.SetSize(2);
    EXPECT_EQ(Join(arr), CString(u"-,-"));
    arr.SetSize(3);
    EXPECT_TRUE(arr[2].IsEmpty());
    arr.SetAtGrow(4, arr[0]);
    EXPECT_EQ(Join(arr), CString(u"-,-,,,-"));
    arr.FreeExtra();
    arr.RemoveAll();
    EXPECT_EQ(arr.GetSize(), 0);
}

TEST(BaseStringArray, BadIndexesThrow)
{
    CStringArray arr;
    arr.Add(u"a");
    EXPECT_TRUE(ThrowsInvalidArg([&] { arr.GetAt(1); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { arr.GetAt(-1); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { arr[5] = u"x"; }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { arr.SetAt(1, u"x"); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { arr.RemoveAt(0, 2); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { arr.RemoveAt(-1); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { arr.InsertAt(0, u"x", 0); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { arr.SetSize(-1); }));
    EXPECT_EQ(Join(arr), CString(u"a"));
}

TEST(BaseMapStringToString, OperationsAndOrder)
{
    CMapStringToString map;
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_EQ(map.GetStartPosition(), nullptr);
    map.SetAt(u"b", u"2");
    map.SetAt(u"a", u"1");
    map[u"c"] = u"3";
    map.SetAt(u"b", u"two"); // keeps its place
    EXPECT_EQ(JoinMap(map), CString(u"b=two,a=1,c=3"));
    CString value;
    EXPECT_TRUE(map.Lookup(u"a", value));
    EXPECT_EQ(value, CString(u"1"));
    EXPECT_FALSE(map.Lookup(u"A", value)); // keys are compared exactly
    EXPECT_EQ(value, CString(u"1"));
    EXPECT_TRUE(map.RemoveKey(u"b"));
    EXPECT_FALSE(map.RemoveKey(u"b"));
    map.SetAt(u"b", u"again"); // a new key goes to the end
    EXPECT_EQ(JoinMap(map), CString(u"a=1,c=3,b=again"));
    EXPECT_EQ(map.GetCount(), 3);
    EXPECT_TRUE(map[u"new"].IsEmpty());
    EXPECT_EQ(map.GetSize(), 4);

    CMapStringToString copy(map);
    map.RemoveAll();
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_EQ(JoinMap(copy), CString(u"a=1,c=3,b=again,new="));
    map = copy;
    CMapStringToString moved(std::move(copy));
    EXPECT_EQ(JoinMap(moved), JoinMap(map));
    EXPECT_TRUE(copy.IsEmpty());

    // Removing the pair just returned, during the iteration.
    CString key;
    for (POSITION pos = map.GetStartPosition(); pos != nullptr;)
    {
        map.GetNextAssoc(pos, key, value);
        if (key != u"c")
            map.RemoveKey(key);
    }
    EXPECT_EQ(JoinMap(map), CString(u"c=3"));
    POSITION pos = nullptr;
    EXPECT_TRUE(ThrowsInvalidArg([&] { map.GetNextAssoc(pos, key, value); }));
}

TEST(BaseObList, Operations)
{
    CItem a(1), b(2), c(3), d(4);
    CObList list;
    EXPECT_TRUE(list.IsEmpty());
    list.AddTail(&b);
    POSITION posA = list.AddHead(&a);
    POSITION posD = list.AddTail(&d);
    POSITION posC = list.InsertBefore(posD, &c);
    EXPECT_EQ(list.GetCount(), 4);
    auto order = [&]
    {
        CString s;
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
            s.AppendFormat(u"%d", static_cast<CItem*>(list.GetNext(pos))->m_n);
        return s;
    };
    EXPECT_EQ(order(), CString(u"1234"));
    EXPECT_EQ(list.GetHead(), &a);
    EXPECT_EQ(list.GetTail(), &d);
    EXPECT_EQ(list.Find(&c), posC);
    EXPECT_EQ(list.Find(&a, posA), nullptr);
    EXPECT_EQ(list.FindIndex(3), posD);
    EXPECT_EQ(list.FindIndex(4), nullptr);

    POSITION pos = list.GetTailPosition();
    EXPECT_EQ(list.GetPrev(pos), &d);
    EXPECT_EQ(list.GetPrev(pos), &c);
    list.SetAt(posC, &b);
    list.RemoveAt(posA);
    list.InsertAfter(nullptr, &a);  // null: at the tail
    list.InsertBefore(nullptr, &c); // null: at the head
    EXPECT_EQ(order(), CString(u"32241"));
    EXPECT_EQ(list.RemoveHead(), &c);
    EXPECT_EQ(list.RemoveTail(), &a);
    EXPECT_EQ(order(), CString(u"224"));

    CObList other;
    other.AddTail(&list);
    other.AddHead(&other); // itself: doubled
    EXPECT_EQ(other.GetCount(), 6);
    list.RemoveAll();
    EXPECT_EQ(a.m_n, 1); // the objects are not the list's

    EXPECT_TRUE(ThrowsInvalidArg([&] { list.GetHead(); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { list.RemoveTail(); }));
    POSITION posNull = nullptr;
    EXPECT_TRUE(ThrowsInvalidArg([&] { list.GetNext(posNull); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { list.RemoveAt(nullptr); }));
}
