// Starting the windows of the process: the application object of the window layer and the display.
//
// The host calls OrvelleInitWindowing once, in its application start-up, before it creates a window or shows
// a message box; commands that draw nothing never call it, and drawing into bitmaps needs none of it. With a
// display (DISPLAY naming an X server that answers, or WAYLAND_DISPLAY naming a compositor's socket when Qt's
// Wayland platform is installed) the windows are real top-level windows of the desktop; without one, or with
// ORVELLE_WINDOWING_OFFSCREEN, or when QT_QPA_PLATFORM is "offscreen", they live off screen: they work
// the same way, take input from the test driver and can be captured as pictures. QT_QPA_PLATFORM, when set,
// chooses the platform.
//
// Creating a window or waiting for messages before this was called starts the windowing as if called with
// no flags. A process that drew with GDI before has GDI's application object already, which is off screen:
// the windows then live off screen too. Everything runs on the thread that started it.
#pragma once

#include "platform/win/WinTypes.h"

#define ORVELLE_WINDOWING_OFFSCREEN 0x00000001

// FALSE when the platform cannot be started; the reason is written to standard error. Calling it again
// returns TRUE and changes nothing.
ORVELLE_EXPORT BOOL OrvelleInitWindowing(DWORD dwFlags);
ORVELLE_EXPORT BOOL OrvelleIsWindowingStarted();
// TRUE when the windows are on a real display (not off screen).
ORVELLE_EXPORT BOOL OrvelleHasDisplay();
// Destroys the windows that are left and deletes their widgets (at the end of the program). The application
// object stays until the process ends: device contexts and fonts may be used until then.
ORVELLE_EXPORT void OrvelleShutdownWindowing();
