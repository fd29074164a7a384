// Stand-in for the document-ready script until the local event readers it calls are in place.
#include "core/QuorvaneExtension.h"

CString CQuorvaneExtension::GetDocumentReadyScript()
{
    return CString();
}
