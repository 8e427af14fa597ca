#include "windows/ListSetUp.h"

#include <string>

#include "framework/ErrorReporter.h"
#include "framework/SettingsStore.h"
#include "platform/store/RecordFields.h"

namespace quillora {

namespace {

constexpr const char* kQueryFamily = "Main";

}  // namespace

void AddListNames(NameTable& names, const RecordLayout& layout, std::string_view prefix, const char* buffer) {
  const std::string head = std::string(prefix) + ":";
  for (const FieldDesc& field : layout.fields()) {
    const FieldDesc* f = &field;
    if (field.kind == FieldKind::kDate)
      names.Add(head + field.name, ExprFieldKind::Date,
                [f, buffer] { return ExprValue::Number(static_cast<double>(ReadDate(buffer, *f))); });
    else
      names.Add(head + field.name, ExprFieldKind::Text, [f, buffer] { return ExprValue::Text(ReadText(buffer, *f)); });
  }
}

void InitListQuery(QueryByExample& query, QueryDialog& dialog) {
  query.QueryInit(&dialog, &AppSettings(), &AppErrorReporter(), kQueryFamily);
  query.ShowSavedQueriesInPopup("QkLoad.ico", "QkQBE.ico");
}

}  // namespace quillora
