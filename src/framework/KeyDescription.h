#pragma once
// What a file manager knows of one of its file's keys: the key, its
// description text, its attributes and, per component, the field with the
// label text that views build their sort orders from.

#include <cstddef>
#include <string>
#include <vector>

namespace quillora {

struct KeyComponent {
  std::size_t field = 0;  // index into the layout's fields
  std::string label;      // "UPPER(SNO:TOPIC)" for a text in a case-ignoring key, else "SNO:NOTEDATE"
  bool ascending = true;
};

struct KeyDescription {
  std::size_t key = 0;         // index into the layout's keys
  std::string description;     // up to 80 characters
  bool autoNumber = false;
  bool duplicatesAllowed = true;
  bool caseIgnored = true;
  std::vector<KeyComponent> components;  // in component order
};

}  // namespace quillora
