#include "platform/desktop/HelpViewer.h"

#include "platform/base/Services.h"

namespace quillora {

HelpPath SplitHelpPath(const std::string& path) {
  const std::string separator = kHelpTopicSeparator;
  const std::size_t at = path.find(separator);
  if (at == std::string::npos) return {path, {}};
  return {path.substr(0, at), path.substr(at + separator.size())};
}

void RecordingHelpViewer::Show(const HelpRequest& request) {
  std::lock_guard<std::mutex> lock(mutex_);
  requests_.push_back(request);
}

std::vector<HelpRequest> RecordingHelpViewer::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

void RecordingHelpViewer::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  requests_.clear();
}

namespace {
RecordingHelpViewer gDefaultRecorder;
}  // namespace

RecordingHelpViewer& DefaultHelpRecorder() { return gDefaultRecorder; }

HelpViewer& CurrentHelpViewer() {
  HelpViewer* viewer = InstalledServices().helpViewer;
  return viewer ? *viewer : gDefaultRecorder;
}

void HtmlHelp(const std::string& path, int command) {
  CurrentHelpViewer().Show(HelpRequest{path, command});
}

}  // namespace quillora
