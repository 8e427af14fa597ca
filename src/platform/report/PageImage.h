#pragma once
// Page images for the print preview: a page file drawn on white paper at a
// given size and saved as a PNG file, so a window can show it as a picture.

#include <string>

#include "platform/base/Status.h"
#include "platform/report/PageQueue.h"

namespace quillora {

// Draws page `number` of `queue` `pixelWidth` pixels wide (the height keeps
// the paper's proportions) with a thin grey edge, and writes it to the PNG
// file `file`. An error when the page cannot be read or the file written.
// Requires: 1 <= number <= queue.Count(), pixelWidth > 0.
Status RenderPageImage(const PageQueue& queue, int number, int pixelWidth, const std::string& file);

}  // namespace quillora
