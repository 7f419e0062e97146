// What the frame and the test support need of the system-message sources. Not for
// use outside platform/.
#pragma once

#include <QtCore/QString>
#include <functional>

#include "platform/window.h"

namespace sysmsg_internal {

// The session manager's side of a request to save, so that tests can make one.
struct SessionRequest {
  std::function<bool()> allowsInteraction;  // asked before the frame is
  std::function<void()> cancel;
};
struct SessionOutcome {
  bool delivered = false;  // the frame's procedure got the shutdown message
  bool cancelled = false;  // it refused and the session's end was cancelled
};
SessionOutcome HandleSessionRequest(const SessionRequest& request);

// Connects the sources to `frame` (OpenFrame) and disconnects them (CloseFrame).
void InstallSystemMessages(WindowHandle frame);
void RemoveSystemMessages();

// Tests: how often the WIN.INI watcher reported, and the file it watches.
int WatcherReports();
QString WatchedWinIni();

}  // namespace sysmsg_internal
