#pragma once
// Computes the value of a node tree. Internal to the expression module.
// Never fails: every operation is defined for every value (see Expression.h).
// Runs on the thread that owns the fields the tree's names read.

#include "platform/expr/Node.h"
#include "platform/expr/Value.h"

namespace quillora {

class Evaluator {
 public:
  static Value Evaluate(const Node& node);

 private:
  static Value Call(const Node& node);
};

}  // namespace quillora
