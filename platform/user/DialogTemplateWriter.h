// Dialog templates written into bytes: the extended form (DLGTEMPLATEEX and DLGITEMTEMPLATEEX), for dialogs
// that the layer builds in memory (the property sheet's frame) or copies with changes (its pages). What
// ParseDialogTemplate reads back from the bytes is the template that was written. Internal to the window
// layer.
#pragma once

#include "platform/user/DialogTemplate.h"

#include <vector>

namespace orvelle::user
{
// The font is written when the template has one (DS_SETFONT is then added to the style); a template read
// from the classic form gets the default character set.
std::vector<BYTE> WriteDialogTemplate(const DialogTemplate& dialog);
} // namespace orvelle::user
