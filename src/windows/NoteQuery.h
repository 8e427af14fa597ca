#pragma once
// The query of the main list's "Find By..." button: its six items, and a
// dialog that always opens with empty criteria. Belongs to the main list's thread.

#include "framework/QueryByExample.h"

namespace quillora {

class NoteQuery : public QueryByExample {
 public:
  // Defines the six items over the notes file, in the dialog's order.
  void DefineNoteItems();
  // A saved query just chosen from the popup is applied as loaded; otherwise
  // every limit is cleared and the dialog runs. QueryNothing when there is
  // nothing to apply.
  int QueryRunDialog(bool useLast) override;
};

}  // namespace quillora
