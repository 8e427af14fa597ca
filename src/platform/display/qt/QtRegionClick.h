#pragma once
// A region lies over other controls (the note form's hot spots lie over its
// Send Mail and GoToURL buttons). One click does one thing: a left click
// released over a region with an enabled button beneath it clicks that button
// (the region only shows its cursor); over nothing clickable, the region
// posts its EVENT:MouseUp. Either way the focused entry's typed text is
// accepted first, as any click accepts it. GUI thread only.

class QEvent;
class QObject;

namespace quillora {

// Looks at every event of the application; acts on a left-button release over
// a region. True when it handed the click to a button beneath (the event is
// then taken: the region does not see it).
bool PassRegionClick(QObject* watched, QEvent* event);

}  // namespace quillora
