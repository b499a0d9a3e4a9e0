// The private message through which an operation's worker reaches the
// Utilities window, and the window's operation time-out timer.
#pragma once

#include <windows.h>

// The worker of a run has queued news for the window (CRunEventQueue).
// wParam: the run's number; lParam: 0. The message carries no text or
// pointer: the window takes the events from the queue it owns, and a stray
// message of this number only makes it look into that queue.
constexpr UINT WM_UTIL_SHOW_TEXT = WM_USER + 6;

// The operation time-out: identifier and period.
constexpr UINT_PTR kOperationTimerId = 1224;
constexpr UINT kOperationTimerPeriodMs = 40000;

// The timer on which the window gives the message pane the text waiting
// for it, and its period: the pane takes text at most once a tick, a period
// after its last change (sooner only while more than a whole change waits).
// Timer messages come after input and painting, so the window answers the
// keyboard and the mouse and repaints between the changes (a message posted
// for each change would come before them and shut them out).
constexpr UINT_PTR kPaneStepTimerId = 1225;
constexpr UINT kPaneTimerPeriodMs = 100;
