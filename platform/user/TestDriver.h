// Driving windows as a person would, for tests and for pictures of the windows. Every action becomes real Qt
// input events given to the windows' widgets through Qt's input path (so focus, mouse grabs, popups and
// modality behave as for a user), and then the events and the message queue are processed until both are
// idle, so that the action's messages have arrived when the function returns.
//
// Points are in the window's client coordinates. The keyboard goes where Qt sends it: the focus window.
#pragma once

#include "platform/user/UserTypes.h"
#include "platform/user/VirtualKeys.h"

#include <vector>

// Modifier keys held during an action.
#define ORVELLE_TEST_SHIFT 0x0001
#define ORVELLE_TEST_CONTROL 0x0002
#define ORVELLE_TEST_ALT 0x0004

// nButton: VK_LBUTTON, VK_RBUTTON or VK_MBUTTON. FALSE when the window cannot take input (no such window,
// hidden, no widget).
ORVELLE_EXPORT BOOL OrvelleTestClick(HWND hWnd, int x, int y, UINT nButton = VK_LBUTTON, UINT fModifiers = 0);
ORVELLE_EXPORT BOOL OrvelleTestDoubleClick(HWND hWnd, int x, int y, UINT nButton = VK_LBUTTON,
                                           UINT fModifiers = 0);
// At the centre of the window's client area.
ORVELLE_EXPORT BOOL OrvelleTestClickCenter(HWND hWnd, UINT nButton = VK_LBUTTON, UINT fModifiers = 0);
// One half of a click, for drags: the button goes down (bDown) or up at the point.
ORVELLE_EXPORT BOOL OrvelleTestMouseButton(HWND hWnd, int x, int y, UINT nButton, BOOL bDown,
                                           UINT fModifiers = 0);
ORVELLE_EXPORT BOOL OrvelleTestMouseMove(HWND hWnd, int x, int y);

// A key pressed and released with the modifiers held (their own presses and releases included). FALSE when no
// window of the process has the keyboard.
ORVELLE_EXPORT BOOL OrvelleTestKey(UINT nVirtKey, UINT fModifiers = 0);
ORVELLE_EXPORT BOOL OrvelleTestKeyDown(UINT nVirtKey, UINT fModifiers = 0);
ORVELLE_EXPORT BOOL OrvelleTestKeyUp(UINT nVirtKey, UINT fModifiers = 0);
// Each character as a key typed.
ORVELLE_EXPORT BOOL OrvelleTestType(LPCWSTR lpszText);

// What the desktop does to a top-level window: the buttons of its frame (SC_MAXIMIZE, SC_MINIMIZE,
// SC_RESTORE, SC_CLOSE), and dragging its frame to a new window rectangle (screen coordinates).
ORVELLE_EXPORT BOOL OrvelleTestDesktopCommand(HWND hWnd, UINT nCommand);
ORVELLE_EXPORT BOOL OrvelleTestDesktopPlace(HWND hWnd, const RECT* lprcWindow);
// The user turning to another program: a window that is none of the process's becomes the desktop's active
// one, so the process loses the activation (WM_ACTIVATEAPP with FALSE to each top-level window). A click on
// one of the process's windows brings it back, or OrvelleTestDesktopActivate. FALSE when the process is
// still active afterwards.
ORVELLE_EXPORT BOOL OrvelleTestDesktopActivateOtherProgram();
// The user bringing the top-level window of hWnd to the front from the desktop (its task bar), which works
// for the dialogs Qt runs as well. FALSE when that window is not the active one afterwards.
ORVELLE_EXPORT BOOL OrvelleTestDesktopActivate(HWND hWnd);

// Processes Qt's events and the message queue until both are idle.
ORVELLE_EXPORT void OrvelleTestProcessEvents();

// Runs pfnSteps once, with the modal window, when the next modal loop (a dialog box, a message box, the
// property sheet, a common dialog) has shown its window and waits for input. Registered steps run in the
// order they were registered, one per modal loop. The steps may drive the modal window and may register
// steps for loops that they open.
typedef void (*ORVELLE_TEST_MODAL_STEPS)(HWND hWndModal, void* pContext);
ORVELLE_EXPORT void OrvelleTestWhenModal(ORVELLE_TEST_MODAL_STEPS pfnSteps, void* pContext);
// How many registered steps have not run yet.
ORVELLE_EXPORT size_t OrvelleTestPendingModalSteps();

// The window with its children as the user sees it (the client area of a window with a desktop frame),
// as a PNG file or as 32-bit pixels (0x00RRGGBB, rows top-down) at the screen's pixel ratio.
ORVELLE_EXPORT BOOL OrvelleTestGrabWindow(HWND hWnd, LPCWSTR lpszPngFile);
ORVELLE_EXPORT BOOL OrvelleTestGrabWindowPixels(HWND hWnd, std::vector<DWORD>& pixels, SIZE& size);
