#include "site/SiteStructure.h"

#include "platform/base/Crt.h"
#include "platform/base/UnitScan.h"

#include <string>
#include <string_view>
#include <vector>

namespace
{
enum class ETagKind
{
    opening,
    closing,
    empty, // self-closing
    skipped
};

// Element texts that must be copied need no reallocation up to this size; longer ones grow the buffer by
// doubling.
const std::size_t kElementBufferSize = 4096;

// The same one character at a time, remembering the previous one, for tags with further "<" inside.
ETagKind ClassifyTagByCharacter(std::u16string_view tag, std::u16string& strBuffer, std::u16string_view& element)
{
    strBuffer.clear();
    ETagKind kind = ETagKind::opening;
    WCHAR chPrevious = 0;
    for (WCHAR ch : tag)
    {
        if (chPrevious == u'<')
        {
            if (ch == u'!' || ch == u'?')
            {
                return ETagKind::skipped;
            }
            if (ch == u'/')
            {
                kind = ETagKind::closing;
            }
            else if (ch != u'<' && ch != u'>')
            {
                strBuffer.push_back(ch);
            }
        }
        else if (ch == u'>' && chPrevious == u'/')
        {
            if (!strBuffer.empty() && strBuffer.back() == u'/')
            {
                strBuffer.pop_back();
            }
            kind = ETagKind::empty;
        }
        else if (ch != u'<' && ch != u'>')
        {
            strBuffer.push_back(ch);
        }
        chPrevious = ch;
    }
    element = strBuffer;
    return kind;
}

// Classifies one tag, from its "<" (when it has one) to its ">", and gives its element text: the
// characters of the tag without "<", ">", the "/" of a closing tag and the "/" of a self-closing one. A "!"
// or "?" right after a "<" (comments, declarations, processing instructions) makes the whole tag skipped.
// The element text is a view of the tag itself, or of strBuffer when characters had to be dropped from
// its middle.
ETagKind ClassifyTag(std::u16string_view tag, bool bInnerOpen, std::u16string& strBuffer,
                     std::u16string_view& element)
{
    // Between its "<" and its ">", a tag holds no further "<" almost always: then the element text is a
    // piece of it.
    if (tag.front() != u'<' || bInnerOpen)
    {
        return ClassifyTagByCharacter(tag, strBuffer, element);
    }
    std::u16string_view body = tag.substr(1, tag.size() - 2);
    ETagKind kind = ETagKind::opening;
    if (!body.empty())
    {
        if (body.front() == u'!' || body.front() == u'?')
        {
            return ETagKind::skipped;
        }
        bool bSelfClosing = body.back() == u'/';
        if (body.front() == u'/')
        {
            kind = ETagKind::closing;
            body.remove_prefix(1);
        }
        if (bSelfClosing)
        {
            kind = ETagKind::empty;
            if (!body.empty())
            {
                body.remove_suffix(1);
            }
        }
    }
    element = body;
    return kind;
}

// name="value" pairs. Only double quotes delimit a value and nothing in it is decoded; every search
// starts where the previous one ended, so the text is read once.
void ParseAttributes(std::u16string_view text, CMapStringToString& mapAttributes)
{
    const std::size_t npos = std::u16string_view::npos;
    std::size_t nPos = 0;
    while (nPos < text.size())
    {
        std::size_t nEquals = text.find(u'=', nPos);
        if (nEquals == npos)
        {
            return;
        }
        CString& strValue = mapAttributes[CString(AfxTrimSpace(text.substr(nPos, nEquals - nPos)))];
        std::size_t nOpen = text.find(u'"', nEquals + 1);
        if (nOpen == npos)
        {
            strValue.Empty();
            return;
        }
        std::size_t nClose = text.find(u'"', nOpen + 1);
        if (nClose == npos)
        {
            strValue = text.substr(nOpen + 1);
            return;
        }
        strValue = text.substr(nOpen + 1, nClose - nOpen - 1);
        nPos = nClose + 1;
    }
}

// The name runs to the first blank; what follows it, trimmed, is the attribute text.
void SetElement(CSiteNode& node, std::u16string_view element)
{
    std::size_t nBlank = element.find(u' ');
    if (!node.m_attributes.IsEmpty())
    {
        node.m_attributes.RemoveAll();
    }
    if (nBlank == std::u16string_view::npos)
    {
        node.m_strName = element;
        node.m_strAttributes.Empty();
        return;
    }
    node.m_strName = element.substr(0, nBlank);
    std::u16string_view attributes = AfxTrimSpace(element.substr(nBlank + 1));
    node.m_strAttributes = attributes;
    ParseAttributes(attributes, node.m_attributes);
}
} // namespace

CSiteStructure::CSiteStructure() : m_pCurrent(&m_root)
{
}

CSiteStructure::~CSiteStructure() = default;

void CSiteStructure::Empty()
{
    m_root.DeleteChildren();
    m_pCurrent = &m_root;
    m_root.m_pParent = nullptr;
    m_root.m_strName.Empty();
    m_root.m_strAttributes.Empty();
    m_root.m_attributes.RemoveAll();
    m_root.m_posIter = nullptr;
}

int CSiteStructure::Parse(LPCWSTR pszText)
{
    Empty();
    m_strText = pszText;

    // Text between tags does not enter the tree, so it is only skipped. A tag runs from a "<" to the next
    // ">", further "<" included; a ">" outside a tag is a tag of its own. After any tag, skipped ones
    // included, the parser is outside a tag again, so the line break after a declaration or a comment
    // does not become part of the next element's name.
    const std::u16string_view text = m_strText.GetView();
    const WCHAR* const pBegin = text.data();
    const WCHAR* const pEnd = pBegin + text.size();
    std::u16string strBuffer;
    strBuffer.reserve(kElementBufferSize);
    std::u16string_view element;
    const WCHAR* p = pBegin;
    while (p < pEnd)
    {
        p = FindFirstOf(p, pEnd, u'<', u'>');
        if (p == pEnd)
        {
            break;
        }
        const WCHAR* pTag = p;
        bool bInnerOpen = false;
        if (*p == u'<')
        {
            for (p = FindFirstOf(p + 1, pEnd, u'<', u'>'); p < pEnd && *p == u'<';
                 p = FindFirstOf(p + 1, pEnd, u'<', u'>'))
            {
                bInnerOpen = true;
            }
            if (p == pEnd)
            {
                break; // a tag that never ends adds nothing
            }
        }
        ++p;
        ETagKind kind = ClassifyTag(std::u16string_view(pTag, static_cast<std::size_t>(p - pTag)), bInnerOpen,
                                    strBuffer, element);
        if (kind == ETagKind::skipped)
        {
            continue;
        }
        if (kind == ETagKind::opening || kind == ETagKind::empty)
        {
            if (m_root.m_strName.IsEmpty())
            {
                SetElement(m_root, element);
            }
            else
            {
                CSiteNode* pNode = new CSiteNode;
                pNode->m_pParent = m_pCurrent;
                m_pCurrent->m_children.AddTail(pNode);
                m_pCurrent = pNode;
                SetElement(*pNode, element);
            }
        }
        if ((kind == ETagKind::closing || kind == ETagKind::empty) && m_pCurrent->m_pParent != nullptr)
        {
            m_pCurrent = m_pCurrent->m_pParent;
        }
    }
    return 1;
}

CSiteNode* CSiteStructure::FindByName(LPCWSTR pszName, CSiteNode* pStart)
{
    CSiteNode* pFrom = pStart != nullptr ? pStart : &m_root;
    // Depth-first without recursion: children are pushed last first, so they come off in document order.
    std::vector<CSiteNode*> pending;
    auto pushChildren = [&pending](CSiteNode* pNode)
    {
        for (POSITION pos = pNode->m_children.GetTailPosition(); pos != nullptr;)
        {
            pending.push_back(static_cast<CSiteNode*>(pNode->m_children.GetPrev(pos)));
        }
    };
    pushChildren(pFrom);
    CString strNodeName;
    while (!pending.empty())
    {
        CSiteNode* pNode = pending.back();
        pending.pop_back();
        if (pNode->m_attributes.Lookup(u"name", strNodeName) && strNodeName.CompareNoCase(pszName) == 0)
        {
            return pNode;
        }
        pushChildren(pNode);
    }
    return nullptr;
}
