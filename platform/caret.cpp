// Carets as presentation overlays.
#include "platform/caret.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QStyleHints>
#include <map>

#include "platform/app.h"
#include "platform/frame_internal.h"
#include "platform/queue.h"

namespace {

// Holds at most one caret per window in gCarets and inverts its rectangle while a frame is
// composed. Since nothing is drawn at once, a change to a visible caret works by marking client
// areas for composing again. The blink phase comes from the clock and not from the caret, so all
// carets blink in step.
struct Caret {
  int16_t width, height;
  int16_t x = 0, y = 0;
  int hideCount = 1;
};

std::map<WindowHandle, Caret> gCarets;

Caret* Find(WindowHandle window) {
  auto it = gCarets.find(window);
  return it == gCarets.end() ? nullptr : &it->second;
}

// Whether a blinking caret is in its visible phase now.
bool BlinkOn() {
  if (IsOffscreen()) return true;
  int period = QGuiApplication::styleHints()->cursorFlashTime();
  if (period <= 0) return true;
  // Even half periods are visible: with a period of 1000 ms, time 1200 gives 1200 / 500 = 2,
  // shown, and time 700 gives 1, not shown.
  return (CurrentTime() / static_cast<uint32_t>(period / 2)) % 2 == 0;
}

// Marks where the caret shows, if shown, to be composed again.
void Damage(WindowHandle window, const Caret& c) {
  // A hidden caret has left nothing on the screen, so callers must call this while the count is
  // still 0.
  if (c.hideCount > 0) return;
  frame_internal::DamageClientArea(window, {c.x, c.y, static_cast<int16_t>(c.x + c.width),
                                            static_cast<int16_t>(c.y + c.height)});
}

}  // namespace

bool CreateCaret(WindowHandle window, int16_t width, int16_t height) {
  if (!IsWindow(window) || width < 0 || height < 0) return false;
  // The old rectangle is marked before the entry is replaced, as its size and place are lost
  // afterwards. The new caret starts with hide count 1 and needs no marking.
  if (const Caret* old = Find(window)) Damage(window, *old);
  gCarets[window] = Caret{width, height};
  return true;
}

bool DestroyCaret(WindowHandle window) {
  const Caret* c = Find(window);
  if (!c) return false;
  Damage(window, *c);
  gCarets.erase(window);
  return true;
}

bool SetCaretPos(WindowHandle window, int16_t x, int16_t y) {
  Caret* c = Find(window);
  if (!c) return false;
  // Marked at both places: here to remove the old image, below to show the new one.
  Damage(window, *c);
  c->x = x;
  c->y = y;
  Damage(window, *c);
  return true;
}

bool ShowCaret(WindowHandle window) {
  Caret* c = Find(window);
  // The count stops at 0, so extra calls to ShowCaret are not saved up against a later HideCaret.
  if (!c || c->hideCount == 0) return false;
  --c->hideCount;
  Damage(window, *c);
  return true;
}

bool HideCaret(WindowHandle window) {
  Caret* c = Find(window);
  if (!c) return false;
  // Before the count rises, since Damage would skip a caret that is already hidden.
  Damage(window, *c);
  ++c->hideCount;
  return true;
}

CaretInfo GetCaretInfo(WindowHandle window) {
  const Caret* c = Find(window);
  if (!c) return {false, false, {0, 0, 0, 0}, 0};
  return {
      true,
      c->hideCount == 0,
      {c->x, c->y, static_cast<int16_t>(c->x + c->width), static_cast<int16_t>(c->y + c->height)},
      c->hideCount};
}

namespace frame_internal {

void DrawCaret(QPainter& p, WindowHandle window, QPoint origin, const QRect& clip) {
  const Caret* c = Find(window);
  if (!c || c->hideCount > 0 || !BlinkOn()) return;
  QRect r = QRect(origin.x() + c->x, origin.y() + c->y, c->width, c->height) & clip;
  if (r.isEmpty()) return;
  p.save();
  p.setClipRect(clip);
  // XOR with white inverts every colour channel, so the caret shows on both black and white.
  p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  p.fillRect(r, QColor(255, 255, 255));
  p.restore();
}

void DamageBlinkedCarets() {
  // One phase for all windows, so carets are marked only when it flips and repeated calls within a
  // half period cost no redraw.
  static bool lastPhase = true;
  bool anyShown = false;
  for (const auto& [window, caret] : gCarets)
    anyShown = anyShown || caret.hideCount == 0;
  if (!anyShown) return;
  bool phase = BlinkOn();
  if (phase == lastPhase) return;
  lastPhase = phase;
  for (const auto& [window, caret] : gCarets)
    Damage(window, caret);
}

int32_t MillisecondsToNextBlink() {
  bool anyShown = false;
  for (const auto& [window, caret] : gCarets)
    anyShown = anyShown || caret.hideCount == 0;
  if (!anyShown || IsOffscreen()) return -1;
  int period = QGuiApplication::styleHints()->cursorFlashTime();
  if (period <= 1) return -1;
  auto half = static_cast<uint32_t>(period / 2);
  // With a period of 1000 ms at time 1200 this is 500 - 200 = 300. The -1 returned above means
  // that no blink is due.
  return static_cast<int32_t>(half - CurrentTime() % half);
}

void ForgetCaret(WindowHandle window) {
  // Unlike DestroyCaret, this marks no area for composing again.
  gCarets.erase(window);
}

void ForgetAllCarets() {
  gCarets.clear();
}

}  // namespace frame_internal
