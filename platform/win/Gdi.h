// GDI moved to platform/gdi; this name stays for code that included it here.
#pragma once

#include "platform/gdi/Gdi.h"
