#pragma once
// A window as its description file gives it (resources/windows/<name>.win,
// format in resources/windows/README.md): the view the window opens with, plus
// what only the program side needs (pictures, use names, help ids, timer).

#include <string>
#include <vector>

#include "platform/display/WindowView.h"

namespace quillora {

struct ControlDescription {
  ControlView view;                      // texts in the view are UTF-8
  std::string picture;                   // "@s60", "@d17"; empty none
  std::string use;                       // the field or variable named ("SNO:TOPIC"); informational
  std::string trueValue = "1";           // check box: the value when ticked
  std::string falseValue = "0";          // and when clear
  std::vector<std::string> columnPictures;  // a list's column pictures, one per column
  std::vector<int> alertKeys;            // keys alerted while the control has the focus
};

struct WindowDescription {
  std::string name;          // the description's name ("about")
  WindowProperties window;   // id and thread are filled when the window is made
  std::string helpId;
  bool immediate = false;
  int timer = 0;             // hundredths of a second; 0 none
  std::vector<ControlDescription> controls;
};

}  // namespace quillora
