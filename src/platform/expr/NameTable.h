#pragma once
// A NameScope made of named fields, each read through a function the owner
// gives (usually one that looks into a record buffer). Names are matched
// without regard to letter case. Belongs to one thread; not locked.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/expr/NameScope.h"

namespace quillora {

class NameTable : public NameScope {
 public:
  // Adds (or replaces) `name`, of `kind`, whose value `read` gives.
  void Add(std::string_view name, ExprFieldKind kind, std::function<ExprValue()> read);

  std::shared_ptr<const FieldAccessor> Find(std::string_view name) const override;

 private:
  std::map<std::string, std::shared_ptr<const FieldAccessor>, std::less<>> fields_;
};

}  // namespace quillora
