#pragma once
// The query dialog "Query by Example Settings": a tab of saved queries
// (save, delete, load by name) and a tab of criteria rows edited in place
// (field, operator, value). OK turns the rows into the query's limits;
// closing saves the window's geometry under "QBE-" + family and takes the
// limits to be kept as the query "tsMRU" (QueryByExample::QueryKeepAsLast:
// the list writes them once it shows the query's rows). Runs on the list
// window's thread, above that window.

#include <string>
#include <vector>

#include "framework/QueryByExample.h"

namespace quillora {

// The dialog's controls.
namespace QueryDialogControl {
inline constexpr int Ok = 1000, Cancel = 1001, Clear = 1002;
inline constexpr int InsertRow = 1003, ChangeRow = 1004, DeleteRow = 1005, Criteria = 1006;
inline constexpr int Sheet = 1007, SettingsTab = 1008, SavedList = 1009;
inline constexpr int Save = 1010, DeleteSaved = 1011, Load = 1012, NamePrompt = 1013, Name = 1014;
inline constexpr int SavedTab = 1015;
// The in-place editors of a criteria row, made while a row is edited.
inline constexpr int EditField = 1100, EditOperator = 1101, EditValue = 1102;
}  // namespace QueryDialogControl

class QueryDialog : public QueryEditor {
 public:
  // The query whose limits the dialog edits; QueryInit links it.
  void SetQuery(QueryByExample* query) override { query_ = query; }

  // Builds the dialog from its description and runs it until it closes:
  // QueryDialogOk after OK (or C&lear), QueryNothing otherwise (also when
  // the description cannot be built).
  int QueryDialogRun(bool useLast) override;

 private:
  QueryByExample* query_ = nullptr;
};

}  // namespace quillora
