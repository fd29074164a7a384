#include "TestSupport.h"

#include "platform/base/TextFileDecoding.h"
#include "tests/support/TextFileCases.h"

TEST(BaseTextFileDecoding, EveryFileDecodesToTheTextOfItsEncoding)
{
    for (const STextFileCase& c : TextFileCases())
        EXPECT_EQ(CString(DecodeTextFile(c.strBytes)), CString(c.strText)) << c.pszName;
}
