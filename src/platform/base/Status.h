#pragma once
// Failures inside the platform travel as values: a Status (family + code +
// text) or a Result<T> holding either a value or a Status.
//
// Every code belongs to a family, and the same number means different things
// in different families: 5 is the store's "Access Denied" and also errno EIO.
// So a code never travels as a bare int. Each family has its own scoped enum
// (StoreCode, PrintCode, ProfileCode, ...) declared by the module that makes
// those failures, next to a `FamilyOf(code)` that names its StatusFamily; an
// errno travels as OsCode{errno}.
//   - Making:  Status::Error(StoreCode::AccessDenied, text) — the family
//     comes from the code's type.
//   - Reading: s.Is(StoreCode::AccessDenied) is true only for that family
//     and number; s.CodeIn<StoreCode>() gives the code when s is a store
//     failure, for passing it on. A code of another family never matches,
//     and a bare number does not compile.
//   - Showing: shownCode() is the plain number the user sees (ERRORCODE,
//     the per-thread error status); nothing compares it.
// Code 0 is success in every family: Error() with it gives an Ok status.

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace quillora {

// The families of codes the program makes.
enum class StatusFamily : std::uint8_t {
  None,          // success
  Os,            // an errno value (OsCode)
  Store,         // the record store (StoreCode, platform/store/StoreError.h)
  Print,         // reports and printing, 71xx (PrintCode, platform/report/PrintCode.h)
  Description,   // window descriptions, 7001 (DescriptionCode, platform/ui/DescriptionParser.h)
  Profile,       // the settings file's writes (ProfileCode, platform/profile/PrivateProfile.h)
  Help,          // the compiled help file (HelpCode, platform/help/HelpFile.h)
  Picture,       // pictures (PictureCode, platform/picture/PictureErrors.h)
  Expression,    // filter and order texts (ExprCode, platform/expr/ExprErrors.h)
  MessageBlock,  // the built-in message table (MessageBlockCode, framework/DefaultMessages.h)
};

// An errno value (ENOSPC, EIO, ...), made as OsCode{errno}.
enum class OsCode : int {};
constexpr StatusFamily FamilyOf(OsCode) { return StatusFamily::Os; }

// A scoped enum of one family's codes: it has a FamilyOf found beside it.
template <class Code>
concept FamilyCode = std::is_enum_v<Code> && requires(Code c) {
  { FamilyOf(c) } -> std::same_as<StatusFamily>;
};

class [[nodiscard]] Status {
 public:
  Status() = default;
  static Status Ok() { return Status(); }
  template <FamilyCode Code>
  static Status Error(Code code, std::string text) {
    const int number = static_cast<int>(code);
    return Status(number == 0 ? StatusFamily::None : FamilyOf(code), number, std::move(text));
  }

  bool ok() const { return family_ == StatusFamily::None; }
  StatusFamily family() const { return family_; }
  // True when this is `code` of `code`'s own family.
  template <FamilyCode Code>
  bool Is(Code code) const {
    return !ok() && family_ == FamilyOf(code) && code_ == static_cast<int>(code);
  }
  // The code when this is a failure of Code's family; nothing otherwise.
  template <FamilyCode Code>
  std::optional<Code> CodeIn() const {
    if (ok() || family_ != FamilyOf(Code{})) return std::nullopt;
    return static_cast<Code>(code_);
  }
  // The code as the user sees it (0 when ok). For showing and for the
  // per-thread error status only: ask Is() to compare.
  int shownCode() const { return code_; }
  const std::string& text() const { return text_; }

 private:
  Status(StatusFamily family, int code, std::string text)
      : family_(family), code_(code), text_(std::move(text)) {}
  StatusFamily family_ = StatusFamily::None;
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
