#pragma once
// The "Pages to Print" text of the print preview: items split at commas; an
// item is a page number ("4") or a range "a-b" with 0 < a <= b ("4-5"). An
// item of any other form ("5-4", "0-3", "x", "") lists nothing; blanks around
// numbers are allowed.

#include <string>
#include <string_view>

namespace quillora {

// Whether `pagesToPrint` lists page `page`.
bool PagesListed(std::string_view pagesToPrint, int page);

// "1-" followed by `pageCount`: every page.
std::string AllPagesText(int pageCount);

}  // namespace quillora
