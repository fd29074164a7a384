// The framework's ODBC classes, for code that would include <afxdb.h>.
#pragma once

#include "platform/odbc/DBException.h"
#include "platform/odbc/Database.h"
#include "platform/odbc/Recordset.h"
