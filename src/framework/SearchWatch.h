#pragma once
// Watches the reads of a list's view while a query is applied to it. Once
// the reads have taken half a second the list window shows that it is
// searching (the wait cursor, "Searching..." after its title) and takes
// Escape; Escape, the close box or a click on the window's cancel button
// then stops the read (RecordView::SetInterruptCheck), and the list puts
// back what it showed. Escape is taken for the stop; a close or a click
// stays queued and acts after it. Belongs to the list window's thread.

#include <cstdint>
#include <string>

namespace quillora {

class RecordView;
class Window;

class SearchWatch {
 public:
  // How long a search runs before the window shows it, in hundredths.
  static constexpr int kShowAfter = 50;
  static constexpr const char* kTitleSuffix = " - Searching... (Esc stops)";

  // Installs the view's interrupt check. Requires: `window` and `view`
  // outlive the watch; the caller is the view's thread.
  SearchWatch(Window& window, RecordView& view);
  // Removes the check; the window as it was before the search showed.
  ~SearchWatch();
  SearchWatch(const SearchWatch&) = delete;
  SearchWatch& operator=(const SearchWatch&) = delete;

  // Whether the user asked to stop the search.
  bool Stopped() const { return stopped_; }

 private:
  bool StopAsked();
  void ShowSearching();
  void HideSearching();

  Window& window_;
  RecordView& view_;
  std::int64_t start_ = 0;  // hundredths on the clock
  bool shown_ = false;
  bool escapeAlerted_ = false;  // Escape was alerted by this watch
  bool stopped_ = false;
  std::string title_;  // the title before the search showed
};

}  // namespace quillora
