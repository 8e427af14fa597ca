#pragma once
// A window's context help: the window's own topic and one topic per control,
// pages of a compiled help file that the help viewer shows (HtmlHelp). The
// help key (F12, and F1 while any help object is live) shows the focused
// control's topic, else the window's, else the file's table of contents.
//
// Each window procedure owns one object (created in its Init, shut down and
// released in its Shutdown); it belongs to the window's thread. The help key
// code and the F1 alias are shared by all help objects of all threads.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quillora {

// What a help object asks of the window it belongs to. The window runtime
// implements it for its current window; without one (a test, a window with no
// runtime) the object still shows topics when asked.
class HelpWindowLink {
 public:
  virtual ~HelpWindowLink() = default;
  // Presses of `keyCode` (and of keys aliased to it) on the window arrive as
  // EVENT:AlertKey.
  virtual void AlertKey(int keyCode) = 0;
  // Calls `handler`(key code of the event, number of the control with the
  // focus, 0 when none) for each EVENT:AlertKey of the window, any control.
  // Returns an id for RemoveAlertKeyHandler.
  virtual int AddAlertKeyHandler(std::function<void(int keyCode, int focusControl)> handler) = 0;
  virtual void RemoveAlertKeyHandler(int id) = 0;
};

class ContextHelp {
 public:
  static constexpr int kHelpKey = 0x7B;  // F12, no Shift, Ctrl or Alt
  static constexpr int kF1Key = 0x70;
  static constexpr std::size_t kTextLimit = 255;  // topics and the file name
  static constexpr std::size_t kPathLimit = 511;  // "file::/topic"

  ContextHelp() = default;
  ~ContextHelp();  // shuts down first when still ready
  ContextHelp(const ContextHelp&) = delete;
  ContextHelp& operator=(const ContextHelp&) = delete;

  // Readies the object for help file `file` (trailing blanks removed, cut to
  // 255) and help key `keyCode`: sets the program-wide help key and F1 alias,
  // alerts the key on `window` and handles it there. Returns 1; refuses with
  // 0 and the stop box "HTML Help Cannot use the F1Key as it's Aliased KEY!"
  // when `keyCode` is F1 (the object stays inert). Window thread only.
  std::uint8_t HelpInit(std::string_view file, int keyCode, HelpWindowLink* window = nullptr);

  // The window's topic / a control's topic (one entry per control: a second
  // call replaces the first); stored without trailing blanks, cut to 255.
  // Nothing happens before HelpInit.
  void HelpSetProcedureTopic(std::string_view topic);
  void HelpAddControlTopic(std::int32_t control, std::string_view topic);

  // Shows `topic` of the help file; with `windowTopic` not 0 the window's
  // topic instead (the file's default page when the window has none).
  void HelpShowTopic(std::string_view topic, std::uint8_t windowTopic);
  // Shows the help file's table of contents.
  void HelpShowContents();
  // Shows the control's topic, else the window's, else the table of contents.
  // Returns 0.
  std::uint8_t HelpShowControlTopic(std::int32_t control);
  // The window's answer to EVENT:AlertKey: for the help key or F1, the topic
  // of `focusControl`. Returns 0 (Severity::None) always.
  int HelpKeyHandler(int keyCode, std::int32_t focusControl);

  // Back to inert: the F1 alias released, the key handler removed, the topics
  // dropped. Returns 1; does nothing on an inert object.
  std::uint8_t HelpShutdown();

  // What the help key would show for `control` (0: no control): the help
  // path ("notes.chm::/Delete.htm", or the file alone) and whether it is the
  // table of contents. Empty path when the object shows nothing.
  struct Target {
    std::string path;
    bool contents = false;
  };
  Target HelpFor(std::int32_t control) const;

  bool Ready() const { return initDone_ != 0; }
  const std::string& HelpFile() const { return helpFile_; }
  const std::string& ProcedureTopic() const { return procedureTopic_; }
  // The control's topic, empty when it has none.
  std::string ControlTopic(std::int32_t control) const;
  std::size_t ControlTopicCount() const { return topics_.size(); }

  // Program-wide: the help key of the last HelpInit (0 before any), and
  // whether F1 is delivered as the help key (while any help object is ready).
  static int HelpKeyCode();
  static bool F1Aliased();

 private:
  struct ControlTopic_ {
    std::int32_t control;
    std::string topic;
  };

  std::string TopicPath(std::string_view topic) const;
  const ControlTopic_* Find(std::int32_t control) const;

  std::string procedureTopic_;        // PROCEDURETOPIC
  std::vector<ControlTopic_> topics_;  // QHELPTOPICS, in the order added
  std::string helpFile_;              // SZHELPFILE
  std::uint8_t initDone_ = 0;         // BINITDONE
  HelpWindowLink* window_ = nullptr;
  int handlerId_ = 0;
  bool holdsAlias_ = false;
};

// Topic name for a help id: "Main" gives "Main.htm"; an empty id gives "".
std::string HelpTopicName(std::string_view helpId);

}  // namespace quillora
