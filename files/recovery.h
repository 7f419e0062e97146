// Recovery copies: while the diagram has changes that are not saved, a copy of it
// is written in idle time, so that a crash of the editor or the machine loses at
// most the last few minutes of work; and the leftovers of editors that stopped
// without cleaning up are removed at the next start.
//
// The copies live in $XDG_STATE_HOME/zozadi/recovery (recovery_copies.h). The first
// one is written once the diagram has changed, the next ones at most every
// AutoSaveMinutes ([Zozadi] of WIN.INI, default 3; 0 writes none).
#pragma once

#include <cstdint>
#include <string>

// The shell calls this from its idle timer when the user is neither typing nor
// dragging nor in a dialog (`now` in CurrentTime() milliseconds): writes a copy
// when one is due.
void RecoveryIdle(uint32_t now);
// The diagram's changes were saved or given up: its copy goes.
void DiscardRecoveryCopy();
// Start-up, before a diagram named on the command line is opened: asks about each
// copy that no running editor owns. True when the user opened one (the command
// line's diagram is then not opened).
bool OfferRecoveredCopies();
// Start-up: removes the paging files (~SEB, ~HAN, ~TAB) and the editor's other
// temporary files (~DES) that no running editor holds.
void RemoveLeftoverTempFiles();
// Remembers the name a diagram without a file of its own was opened under (the
// command line), for the question that offers its copy.
void SetRecoveryName(const std::string& name);
// Forgets the copy without removing it, as an editor that stopped would (tests),
// and the timing of copies.
void ResetRecoveryState();

// --- Test support and the benchmark ---------------------------------------------
// Writes the copy now, whether or not one is due; false when it failed.
bool WriteRecoveryCopy();
// The host path of this editor's copy; empty when it has none.
std::string RecoveryCopyPath();
