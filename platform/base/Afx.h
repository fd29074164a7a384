// Everything of the platform base layer in one include.
#pragma once

#include "platform/base/Types.h"

#include "platform/base/Archive.h"
#include "platform/base/ArchiveException.h"
#include "platform/base/Crt.h"
#include "platform/base/Exception.h"
#include "platform/base/File.h"
#include "platform/base/FileException.h"
#include "platform/base/FormatArg.h"
#include "platform/base/InvalidArgException.h"
#include "platform/base/MapStringToString.h"
#include "platform/base/MemFile.h"
#include "platform/base/MemoryException.h"
#include "platform/base/NotSupportedException.h"
#include "platform/base/ObList.h"
#include "platform/base/Object.h"
#include "platform/base/String.h"
#include "platform/base/StringArray.h"
#include "platform/base/TextConversion.h"
#include "platform/base/UserException.h"
