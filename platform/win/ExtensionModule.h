// The extension-module record, its initialisation and termination, and the search for the module that holds a
// resource: the program's resource module first, then the chain of extension modules, newest first.
#pragma once

#include "platform/win/DynLinkLibrary.h"
#include "platform/win/WinTypes.h"

struct AFX_EXTENSION_MODULE
{
    BOOL bInitialized;
    HMODULE hModule;
    HMODULE hResource;
};

// Fills the record with the module's handle (also its resource handle). FALSE for a null handle.
ORVELLE_EXPORT BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule);
// Deletes the module's CDynLinkLibrary objects (every module's when bAll) and marks the record uninitialised.
ORVELLE_EXPORT void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll = FALSE);

// The module that holds the resource; when none does, the program's resource handle (on which the following
// look-up then fails, as with the framework).
ORVELLE_EXPORT HINSTANCE AfxFindResourceHandle(LPCWSTR lpszName, LPCWSTR lpszType);
// The program's resource module (the program itself unless AfxSetResourceHandle chose another).
ORVELLE_EXPORT HINSTANCE AfxGetResourceHandle();
ORVELLE_EXPORT void AfxSetResourceHandle(HINSTANCE hInstResource);
// The program's instance handle: an extension module asks its own record for its handle.
ORVELLE_EXPORT HINSTANCE AfxGetInstanceHandle();
