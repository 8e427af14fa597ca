#pragma once
// The help viewer service: shows pages of a compiled help file. Program threads
// ask for a page with HtmlHelp; the installed viewer takes the request (the Qt
// one hands it to the GUI thread and returns at once). Tests install a
// RecordingHelpViewer. Thread-safe to call.

#include <mutex>
#include <string>
#include <vector>

namespace quillora {

// HtmlHelp commands.
inline constexpr int kHelpDisplayTopic = 0;     // path "file::/topic" or the file alone
inline constexpr int kHelpTableOfContents = 1;  // path is the file

// Separates a help file from a topic inside it: "notes.chm::/Main.htm".
inline constexpr const char* kHelpTopicSeparator = "::/";

struct HelpRequest {
  std::string path;  // "notes.chm::/Main.htm" or "notes.chm"
  int command = kHelpDisplayTopic;
  bool operator==(const HelpRequest&) const = default;
};

// The two halves of a help path; `topic` is empty when the path names the file alone.
struct HelpPath {
  std::string file;
  std::string topic;
};
HelpPath SplitHelpPath(const std::string& path);

class HelpViewer {
 public:
  virtual ~HelpViewer() = default;
  // Takes one request; never blocks on the viewer's window. A missing file or
  // page is the viewer's to report to the user; nothing comes back.
  virtual void Show(const HelpRequest& request) = 0;
};

class RecordingHelpViewer : public HelpViewer {
 public:
  void Show(const HelpRequest& request) override;
  std::vector<HelpRequest> Requests() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<HelpRequest> requests_;  // guarded by mutex_
};

// The installed viewer: the services' helpViewer slot (platform/base/Services.h).
// Until one is installed, requests go to a built-in recording viewer
// (DefaultHelpRecorder), so a program without a GUI keeps them for tests.
HelpViewer& CurrentHelpViewer();
RecordingHelpViewer& DefaultHelpRecorder();

// Asks the installed viewer to show `path` with `command` (kHelpDisplayTopic or
// kHelpTableOfContents). Any thread; returns at once.
void HtmlHelp(const std::string& path, int command);

}  // namespace quillora
