#pragma once
// The variable behind a control (its "use"): a field of a record buffer or a
// program variable. Values travel as the record's text (Windows-1252); numbers
// and dates (day numbers) as their plain decimal text. Belongs to the thread
// of the window it is bound into.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace quillora {

class UseBinding {
 public:
  virtual ~UseBinding() = default;
  virtual std::string Get() const = 0;
  virtual void Set(const std::string& value) = 0;
};

// A std::string variable (not owned; must outlive the binding).
std::shared_ptr<UseBinding> BindText(std::string* variable);
// A fixed-length, blank-padded text field of `size` bytes (not owned).
std::shared_ptr<UseBinding> BindField(char* field, std::size_t size);
// A signed 32-bit variable (numbers and day numbers; not owned).
std::shared_ptr<UseBinding> BindNumber(std::int32_t* variable);
// Any variable, through two functions.
std::shared_ptr<UseBinding> BindFunctions(std::function<std::string()> get,
                                          std::function<void(const std::string&)> set);

}  // namespace quillora
