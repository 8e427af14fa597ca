#include "platform/expr/NameTable.h"

#include "platform/base/Text.h"

namespace quillora {

namespace {

class FunctionField : public FieldAccessor {
 public:
  FunctionField(ExprFieldKind kind, std::function<ExprValue()> read) : kind_(kind), read_(std::move(read)) {}
  ExprFieldKind kind() const override { return kind_; }
  ExprValue Read() const override { return read_(); }

 private:
  ExprFieldKind kind_;
  std::function<ExprValue()> read_;
};

}  // namespace

void NameTable::Add(std::string_view name, ExprFieldKind kind, std::function<ExprValue()> read) {
  fields_[UpperAscii(name)] = std::make_shared<FunctionField>(kind, std::move(read));
}

std::shared_ptr<const FieldAccessor> NameTable::Find(std::string_view name) const {
  auto it = fields_.find(UpperAscii(name));
  return it == fields_.end() ? nullptr : it->second;
}

}  // namespace quillora
