#include "platform/expr/NameTable.h"

#include "platform/base/Text.h"

namespace quillora {

namespace {

class FunctionField : public FieldAccessor {
 public:
  FunctionField(FieldKind kind, std::function<Value()> read) : kind_(kind), read_(std::move(read)) {}
  FieldKind kind() const override { return kind_; }
  Value Read() const override { return read_(); }

 private:
  FieldKind kind_;
  std::function<Value()> read_;
};

}  // namespace

void NameTable::Add(std::string_view name, FieldKind kind, std::function<Value()> read) {
  fields_[UpperAscii(name)] = std::make_shared<FunctionField>(kind, std::move(read));
}

std::shared_ptr<const FieldAccessor> NameTable::Find(std::string_view name) const {
  auto it = fields_.find(UpperAscii(name));
  return it == fields_.end() ? nullptr : it->second;
}

}  // namespace quillora
