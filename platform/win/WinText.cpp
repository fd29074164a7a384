#include "platform/win/WinText.h"

#include "platform/base/Crt.h"

namespace orvelle::win
{
bool EqualNoCase(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size())
    {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i)
    {
        if (AfxCharFold(a[i]) != AfxCharFold(b[i]))
        {
            return false;
        }
    }
    return true;
}

std::u16string FoldedCopy(std::u16string_view text)
{
    std::u16string out(text);
    for (auto& ch : out)
    {
        ch = AfxCharFold(ch);
    }
    return out;
}
} // namespace orvelle::win
