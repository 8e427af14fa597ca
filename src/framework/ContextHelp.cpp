#include "framework/ContextHelp.h"

#include <atomic>
#include <mutex>

#include "framework/StopAndHalt.h"
#include "platform/base/Text.h"
#include "platform/desktop/HelpViewer.h"
#include "platform/event/KeyAlias.h"

namespace quillora {

namespace {

constexpr const char* kF1Refused = "HTML Help Cannot use the F1Key as it's Aliased KEY!";

std::atomic<int> gHelpKeyCode{0};

// The F1 alias is one setting for the whole program while help objects belong
// to single windows: it stays set while any help object is ready, so closing
// the note form does not take F1 away from the main list beneath it.
std::mutex gAliasMutex;
int gAliasHolders = 0;  // guarded by gAliasMutex

void HoldF1Alias(int helpKey) {
  std::lock_guard<std::mutex> lock(gAliasMutex);
  ++gAliasHolders;
  SetKeyAlias(ContextHelp::kF1Key, helpKey);
}

void ReleaseF1Alias() {
  std::lock_guard<std::mutex> lock(gAliasMutex);
  if (gAliasHolders > 0 && --gAliasHolders == 0) ClearKeyAlias(ContextHelp::kF1Key);
}

std::string Stored(std::string_view text) { return Cut(TrimRight(text), ContextHelp::kTextLimit); }

}  // namespace

ContextHelp::~ContextHelp() { HelpShutdown(); }

std::uint8_t ContextHelp::HelpInit(std::string_view file, int keyCode, HelpWindowLink* window) {
  HelpShutdown();  // a second init must not leave the first one's alias and handler behind
  initDone_ = 0;
  helpFile_ = Stored(file);
  if (keyCode == kF1Key) {
    StopStatement(kF1Refused);
    return 0;
  }
  gHelpKeyCode.store(keyCode);
  HoldF1Alias(keyCode);
  holdsAlias_ = true;
  window_ = window;
  if (window_) {
    window_->AlertKey(keyCode);
    handlerId_ = window_->AddAlertKeyHandler(
        [this](int key, int focusControl) { HelpKeyHandler(key, focusControl); });
  }
  topics_.clear();
  initDone_ = 1;
  return 1;
}

void ContextHelp::HelpSetProcedureTopic(std::string_view topic) {
  if (initDone_) procedureTopic_ = Stored(topic);
}

void ContextHelp::HelpAddControlTopic(std::int32_t control, std::string_view topic) {
  if (!initDone_) return;
  for (ControlTopic_& entry : topics_) {
    if (entry.control == control) {
      entry.topic = Stored(topic);
      return;
    }
  }
  topics_.push_back(ControlTopic_{control, Stored(topic)});
}

std::string ContextHelp::TopicPath(std::string_view topic) const {
  std::string path = std::string(TrimRight(helpFile_)) + kHelpTopicSeparator + std::string(TrimRight(topic));
  return Cut(path, kPathLimit);
}

void ContextHelp::HelpShowTopic(std::string_view topic, std::uint8_t windowTopic) {
  if (!initDone_ || TrimRight(helpFile_).empty()) return;
  std::string path = helpFile_;
  if (windowTopic == 0) {
    path = TopicPath(topic);
  } else if (!TrimRight(procedureTopic_).empty()) {
    path = TopicPath(procedureTopic_);
  }
  HtmlHelp(Cut(path, kPathLimit), kHelpDisplayTopic);
}

void ContextHelp::HelpShowContents() {
  if (!initDone_ || TrimRight(helpFile_).empty()) return;
  HtmlHelp(helpFile_, kHelpTableOfContents);
}

const ContextHelp::ControlTopic_* ContextHelp::Find(std::int32_t control) const {
  for (const ControlTopic_& entry : topics_) {
    if (entry.control == control) return &entry;
  }
  return nullptr;
}

ContextHelp::Target ContextHelp::HelpFor(std::int32_t control) const {
  if (!initDone_ || TrimRight(helpFile_).empty()) return {};
  if (const ControlTopic_* entry = Find(control)) return {TopicPath(entry->topic), false};
  if (!TrimRight(procedureTopic_).empty()) return {TopicPath(procedureTopic_), false};
  return {helpFile_, true};
}

std::uint8_t ContextHelp::HelpShowControlTopic(std::int32_t control) {
  const Target target = HelpFor(control);
  if (!target.path.empty()) {
    HtmlHelp(target.path, target.contents ? kHelpTableOfContents : kHelpDisplayTopic);
  }
  return 0;
}

int ContextHelp::HelpKeyHandler(int keyCode, std::int32_t focusControl) {
  if (initDone_ && !TrimRight(helpFile_).empty() && (keyCode == gHelpKeyCode.load() || keyCode == kF1Key)) {
    HelpShowControlTopic(focusControl);
  }
  return 0;
}

std::uint8_t ContextHelp::HelpShutdown() {
  if (!initDone_) return 1;
  initDone_ = 0;
  if (holdsAlias_) {
    ReleaseF1Alias();
    holdsAlias_ = false;
  }
  if (window_) {
    window_->RemoveAlertKeyHandler(handlerId_);
    window_ = nullptr;
    handlerId_ = 0;
  }
  topics_.clear();
  topics_.shrink_to_fit();
  return 1;
}

std::string ContextHelp::ControlTopic(std::int32_t control) const {
  const ControlTopic_* entry = Find(control);
  return entry ? entry->topic : std::string();
}

int ContextHelp::HelpKeyCode() { return gHelpKeyCode.load(); }

bool ContextHelp::F1Aliased() {
  std::lock_guard<std::mutex> lock(gAliasMutex);
  return gAliasHolders > 0;
}

std::string HelpTopicName(std::string_view helpId) {
  const std::string_view id = TrimRight(helpId);
  if (id.empty()) return {};
  return std::string(id) + ".htm";
}

}  // namespace quillora
