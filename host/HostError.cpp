#include "host/HostError.h"

#include "platform/base/Exception.h"
#include "platform/base/String.h"

std::string TakeFrameworkErrorText(CException* pException)
{
    if (pException == nullptr)
        return "unknown error";
    std::string strText = pException->GetErrorText().ToUtf8();
    pException->Delete();
    return strText.empty() ? "unknown error" : strText;
}
