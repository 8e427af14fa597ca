#pragma once
// Lays a window's controls out when the window's size changes (strategy 2):
// buttons, radios and checks keep their distance to the nearer side of their
// container; entries, combos, spins and strings move proportionally across,
// keep their top and scale their width; lists, sheets, panels, images,
// options, groups, regions and multi-line texts keep their top-left and their
// right and bottom margins: they take the room the window gains.
//
// What lies round such a growing control in the same container (and on the
// same tab) follows it, so that nothing it grows into is covered and a field
// stays beside its label: a control below it keeps its distance to the
// container's bottom edge and one above it its top; one to its right keeps
// its distance to the right edge and one to its left its left; a label or
// field above or below it keeps its left offset, and a field lying within
// its width keeps its right margin too. Those controls keep their height
// (and, beside it, their width). A region laid exactly over another control
// (a click spot over a button) keeps lying over it. At the size the window
// opened with every control is back exactly where it was. Belongs to the
// window's thread.

#include <vector>

#include "platform/display/WindowView.h"

namespace quillora {

class Window;

class WindowResizer {
 public:
  // Records the window's present size and every control's rectangle. With
  // `minimumSize` the window cannot be made smaller than that size; with
  // `maximumSize` not larger.
  void Init(Window& window, bool minimumSize, bool maximumSize);
  // Lays the controls out for the window's present size; does nothing when
  // that size is the size of the last layout. True when it laid them out
  // (the size had changed). Requires: Init ran.
  bool Layout();
  // Forgets the window (the window's shut-down).
  void Kill();
  bool Active() const { return window_ != nullptr; }

  // The container rule: for a control on a tab, the sheet holding the tab;
  // otherwise the smallest larger control whose rectangle holds the control's
  // top-left corner; 0 = the window.
  int ContainerOf(int control) const;

 private:
  struct Original {
    int number;
    ControlKind kind;
    DialogRect rect;
    int container;
    int depth;
    int tab;   // the tab the control lies on, 0 = none
    int over;  // a region: the control it lies exactly over, 0 = none
  };
  // Where a control stands next to the controls that grow in its container.
  struct Neighbourhood {
    bool below = false, above = false;       // under / over a growing control it shares columns with
    bool right = false, left = false;        // beside one it shares rows with
    bool withinWidth = false;                // above or below one, and no wider to the right
  };
  const Original* Find(int number) const;
  Neighbourhood NeighbourhoodOf(const Original& o) const;
  DialogRect NewRect(const Original& o, const std::vector<DialogRect>& placed) const;

  Window* window_ = nullptr;
  int width_ = 0;   // the size at Init
  int height_ = 0;
  int lastWidth_ = 0;
  int lastHeight_ = 0;
  std::vector<Original> controls_;  // containers before their contents
};

}  // namespace quillora
