#pragma once
// Computes the value of a node tree. Internal to the expression module.
// Never fails: every operation is defined for every value (see Expression.h).
// Runs on the thread that owns the fields the tree's names read.

#include "platform/expr/ExprNode.h"
#include "platform/expr/ExprValue.h"

namespace quillora::expr_internal {

class Evaluator {
 public:
  static ExprValue Evaluate(const ExprNode& node);

 private:
  static ExprValue Call(const ExprNode& node);
};

}  // namespace quillora::expr_internal
