#pragma once
// A filter text, parsed once and evaluated for each record.
//
// Language: conditions joined by AND / OR, NOT, comparisons = <> < > <= >=,
// + and -, parentheses, 'texts' (a quote inside doubled), numbers, names of the
// form prefix:FIELD (any letter case; resolved through a NameScope), and the
// functions TODAY(), UPPER(x), INSTRING(sub, text, step, start),
// SUB(text, start, length), LEFT(text), FORMAT(x, @picture).
//
// Values are texts and numbers; dates are day numbers (0 = no date).
//  - Comparing: two texts compare byte by byte with regard to letter case
//    (wrap in UPPER() to ignore it) and without regard to trailing blanks; when
//    either side is a number both compare as numbers, a text by the number it
//    starts with ('' and 'abc' are 0), so sno:reminderdate = '' holds for a note
//    without a reminder date.
//  - + and - are arithmetic on numbers (texts by the number they start with).
//  - A condition gives 1 or 0; a value counts as true when it is a number other
//    than 0 or a text that is not blank.
//  - INSTRING looks for sub at start, start + step, ... and gives the first
//    1-based position where it occurs, 0 when none (or sub is empty); a step or
//    start below 1 counts as 1. SUB takes length characters from 1-based start,
//    clipped to the text. Numbers given where a text is wanted become their
//    plain decimal text. UPPER changes ASCII letters only and leaves a number a
//    number.
//
// Parsing is pure (it only looks names up); evaluation reads the fields, so it
// runs on the thread that owns the scope's record buffers. An Expression is
// cheap to copy (the tree is shared and never changes).

#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Status.h"
#include "platform/expr/ExprErrors.h"
#include "platform/expr/NameScope.h"
#include "platform/expr/ExprNode.h"
#include "platform/expr/ExprValue.h"

namespace quillora {

class Expression {
 public:
  // An empty expression: no filter, every record passes.
  Expression() = default;

  // The expression of `text`, its names bound through `scope`. A blank text
  // gives an empty expression (no filter). A text that does not parse gives
  // ExprCode::Syntax, an unknown name ExprCode::UnknownName; the status text
  // says what was expected at which position.
  static Result<Expression> Parse(std::string_view text, const NameScope& scope);

  bool empty() const { return root_ == nullptr; }
  const std::string& text() const { return text_; }
  // The tree, for callers that look into the conditions; null when empty().
  const ExprNode* root() const { return root_.get(); }

  // The value for the fields as they are now; the number 1 when empty().
  ExprValue Evaluate() const;
  // Whether the current record passes: empty(), or Evaluate() is true.
  bool Passes() const;

 private:
  std::string text_;
  std::shared_ptr<const ExprNode> root_;
};

}  // namespace quillora
