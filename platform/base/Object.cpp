#include "platform/base/Object.h"

CObject::~CObject() = default;

void CObject::Serialize(CArchive&) {}
