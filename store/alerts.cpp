// The store's warnings wait in a short queue until the store is consistent again:
// a message box runs a modal loop in which windows repaint, and repainting reads
// blocks, which must not happen while a block is half moved into the cache.
#include <string>
#include <vector>

#include "platform/msgbox.h"
#include "store/store_state.h"

namespace {

struct PendingBox {
  std::string text;
  std::string caption;  // empty: an alert
};

std::vector<PendingBox> g_pending;
StoreAlertHandler g_alertHandler = nullptr;
bool g_flushing = false;

}  // namespace

void SetStoreAlertHandler(StoreAlertHandler handler) {
  g_alertHandler = handler;
}

void QueueStoreAlert(const char* text) {
  g_pending.push_back({text, ""});
}

void QueueStoreBox(const char* text, const char* caption) {
  g_pending.push_back({text, caption});
}

void FlushStoreAlerts() {
  if (g_flushing || g_pending.empty() || g_store.lookupDepth > 0) return;
  g_flushing = true;
  std::vector<PendingBox> boxes;
  boxes.swap(g_pending);
  for (const PendingBox& box : boxes) {
    if (!box.caption.empty()) {
      ShowMessageBox(box.text.c_str(), box.caption.c_str(), BOX_OK);
    } else if (g_alertHandler) {
      g_alertHandler(box.text.c_str());
    } else {
      ShowMessageBox(box.text.c_str(), "Alert", BOX_OK | BOX_ICONWARNING);
    }
  }
  g_flushing = false;
}
