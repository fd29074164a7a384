// The Windows user interface of the platform layer: windows, messages, input, painting, message loops.
#pragma once

#include "platform/user/ButtonControl.h"
#include "platform/user/EditControl.h"
#include "platform/user/Input.h"
#include "platform/user/Message.h"
#include "platform/user/ModalLoop.h"
#include "platform/user/OwnerDraw.h"
#include "platform/user/Paint.h"
#include "platform/user/Rect.h"
#include "platform/user/StaticControl.h"
#include "platform/user/UserMessages.h"
#include "platform/user/UserStyles.h"
#include "platform/user/UserTypes.h"
#include "platform/user/VirtualKeys.h"
#include "platform/user/Window.h"
#include "platform/user/Windowing.h"
