#pragma once
// Failures inside the platform travel as values: a Status (code + text) or a
// Result<T> holding either a value or a Status. Code 0 means success.

#include <optional>
#include <string>
#include <utility>

namespace quillora {

class [[nodiscard]] Status {
 public:
  Status() = default;
  static Status Ok() { return Status(); }
  static Status Error(int code, std::string text) { return Status(code, std::move(text)); }

  bool ok() const { return code_ == 0; }
  int code() const { return code_; }
  const std::string& text() const { return text_; }

 private:
  Status(int code, std::string text) : code_(code), text_(std::move(text)) {}
  int code_ = 0;
  std::string text_;
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}          // NOLINT: implicit on purpose
  Result(Status status) : status_(std::move(status)) {}  // NOLINT: implicit on purpose

  bool ok() const { return value_.has_value(); }
  const Status& status() const { return status_; }
  T& value() { return *value_; }
  const T& value() const { return *value_; }
  T* operator->() { return &*value_; }
  T& operator*() { return *value_; }

 private:
  std::optional<T> value_;
  Status status_;
};

}  // namespace quillora
