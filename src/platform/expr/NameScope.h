#pragma once
// How an expression reaches the fields its names stand for. The caller (a
// window's names scope) supplies a NameScope; each name is looked up once when
// the expression is parsed, and the accessor it gives is read afresh at every
// evaluation, so the expression sees the record buffer as it is then.

#include <memory>
#include <string_view>

#include "platform/expr/ExprValue.h"

namespace quillora {

enum class ExprFieldKind { Text, Number, Date };

class FieldAccessor {
 public:
  virtual ~FieldAccessor() = default;
  virtual ExprFieldKind kind() const = 0;
  // The field's current value: a text (blank-padded as stored), a number, or a
  // date as its day number (0 = no date). Called on the thread that owns the
  // record buffer.
  virtual ExprValue Read() const = 0;
};

class NameScope {
 public:
  virtual ~NameScope() = default;
  // The accessor of `name` (given in upper case, e.g. "SNO:TOPIC"), or null
  // when the scope does not know it.
  virtual std::shared_ptr<const FieldAccessor> Find(std::string_view name) const = 0;
};

}  // namespace quillora
