#include "framework/SearchWatch.h"

#include "platform/base/Clock.h"
#include "platform/event/Event.h"
#include "platform/event/EventQueue.h"
#include "platform/event/KeyCode.h"
#include "platform/store/RecordView.h"
#include "platform/ui/Window.h"

namespace quillora {

namespace {
constexpr const char* kWaitCursor = "*wait";

// The clock's time in hundredths, days included (a search may pass midnight).
std::int64_t Hundredths() {
  const Clock& clock = CurrentClock();
  return static_cast<std::int64_t>(clock.Today()) * 8640000 + clock.TimeOfDay();
}
}  // namespace

SearchWatch::SearchWatch(Window& window, RecordView& view) : window_(window), view_(view), start_(Hundredths()) {
  view_.SetInterruptCheck([this] { return StopAsked(); });
}

SearchWatch::~SearchWatch() {
  view_.SetInterruptCheck({});
  HideSearching();
}

bool SearchWatch::StopAsked() {
  if (stopped_) return true;
  if (!shown_) {
    if (Hundredths() - start_ < kShowAfter) return false;
    ShowSearching();
  }
  std::shared_ptr<EventQueue> queue = ThisThreadQueue();
  if (!queue) return false;
  const int id = window_.Id();
  Event escape;
  // Escape was pressed to stop the search, not to act on the window.
  if (queue->TakeFirst([id](const Event& e) {
        return e.window == id && e.keyCode == KeyCode::Esc &&
               (e.code == EventCode::AlertKey || e.code == EventCode::Accepted || e.code == EventCode::CloseWindow);
      }, escape)) {
    stopped_ = true;
    return true;
  }
  stopped_ = queue->Holds([this, id](const Event& e) {
    if (e.window != id) return false;
    if (e.code == EventCode::CloseWindow) return true;
    if (e.code != EventCode::Accepted) return false;
    const ControlView* c = window_.Control(e.control);
    return c && c->isCancel;
  });
  return stopped_;
}

void SearchWatch::ShowSearching() {
  shown_ = true;
  title_ = window_.Title();
  window_.SetTitle(title_ + kTitleSuffix);
  window_.SetCursor(kWaitCursor);
  if (!window_.IsAlerted(KeyCode::Esc)) {
    window_.Alert(KeyCode::Esc);
    escapeAlerted_ = true;
  }
}

void SearchWatch::HideSearching() {
  if (!shown_) return;
  shown_ = false;
  if (escapeAlerted_) window_.Unalert(KeyCode::Esc);
  escapeAlerted_ = false;
  window_.SetCursor("");
  window_.SetTitle(title_);
}

}  // namespace quillora
