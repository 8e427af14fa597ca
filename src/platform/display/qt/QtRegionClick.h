#pragma once
// A region lies over other controls (the note form's hot spots lie over its
// Send Mail and GoToURL buttons) and takes their mouse clicks: a left click
// released over a region, after the region has posted its EVENT:MouseUp,
// also clicks the enabled button beneath it, as the click would have done
// without the region. GUI thread only.

class QEvent;
class QObject;

namespace quillora {

// Looks at every event of the application; acts on a left-button release over
// a region. Never takes the event: the region still sees it.
void PassRegionClick(QObject* watched, QEvent* event);

}  // namespace quillora
