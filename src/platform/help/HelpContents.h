#pragma once
// The table of contents of a help file: its contents file (a sitemap of
// nested lists of name/page pairs) turned into a page of nested links.

#include <string>
#include <string_view>

namespace quillora {

// An HTML page titled `title` with one link per sitemap entry, nested as the
// sitemap nests them. Entries without a page show as plain text; text that
// is not a sitemap gives a page with no links.
std::string ContentsPage(std::string_view sitemap, std::string_view title);

}  // namespace quillora
