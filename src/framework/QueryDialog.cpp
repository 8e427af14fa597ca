#include "framework/QueryDialog.h"

#include <algorithm>
#include <memory>

#include "framework/ErrorReporter.h"
#include "framework/SettingsStore.h"
#include "framework/WindowController.h"
#include "platform/event/KeyCode.h"
#include "platform/picture/Picture.h"
#include "platform/ui/ControlKindRegistry.h"
#include "platform/ui/UseBinding.h"
#include "platform/ui/WindowBuilder.h"

namespace quillora {

namespace {

namespace C = QueryDialogControl;
constexpr std::size_t kValueMax = 100;
constexpr int kInsertKey = 0x2D;
constexpr int kDeleteKey = 0x2E;

bool Blank(const std::string& t) { return t.find_first_not_of(' ') == std::string::npos; }

class QueryDialogWindow : public WindowController {
 public:
  QueryDialogWindow(Window& window, QueryByExample& query) : WindowController(window), query_(query) {}

  Severity WindowInit() override {
    if (Severity r = InitBegin("QBE-" + query_.Family(), 0); r != Severity::None) return r;
    WindowAddButtonAction(C::Cancel, Response::Cancelled);
    window().Bind(C::Name, BindText(&name_));
    InitOpen(/*withResizer=*/true);
    if (!query_.KeepsSavedQueries()) window().SetHide(C::SavedTab, true);
    rows_ = query_.QueryCriteria();
    ShowCriteria();
    ShowSaved(SavedHighlight::First);
    SetFirstField(query_.KeepsSavedQueries() && !saved_.empty() ? C::SavedList : C::Criteria);
    if (FirstField() == C::Criteria) window().SetSelected(C::Sheet, C::SettingsTab);
    window().Alert(KeyCode::CtrlBit | KeyCode::Enter);
    window().Alert(kInsertKey);
    window().Alert(kDeleteKey);
    return Severity::None;
  }

  Severity WindowShutdown() override {
    if (Severity r = ShutdownBegin(); r != Severity::None) return r;
    query_.QueryKeepAsLast();
    ShutdownEnd();
    return Severity::None;
  }

  Severity WindowOnAccepted() override {
    if (Severity r = WindowController::WindowOnAccepted(); r != Severity::None) return r;
    const Event& e = CurrentEvent();
    switch (e.control) {
      case C::Ok: Ok(); break;
      case C::Clear:
        EndEdit();
        query_.QueryClearLimits({}, true);
        rows_.clear();
        ShowCriteria();
        Ok();
        break;
      case C::InsertRow: StartEdit(static_cast<int>(rows_.size()) + 1, true); break;
      case C::ChangeRow: StartEdit(Highlighted(C::Criteria), false); break;
      case C::DeleteRow: DeleteRow(); break;
      case C::Criteria:
        if (e.keyCode == KeyCode::MouseLeft2) StartEdit(Highlighted(C::Criteria), false);
        break;
      case C::SavedList:
        if (e.keyCode == KeyCode::MouseLeft2 && Highlighted(C::SavedList) > 0) {
          name_ = saved_[static_cast<std::size_t>(Highlighted(C::SavedList) - 1)];
          Load();
          Ok();
        }
        break;
      case C::Name: NameChanged(); break;
      case C::Save: Save(); break;
      case C::DeleteSaved:
        query_.QueryDelete(name_);
        name_.clear();
        window().Display(C::Name);
        ShowSaved(SavedHighlight::None);
        break;
      case C::Load: Load(); break;
      case C::EditField:
        edit_.title = e.text;
        touched_ = true;
        break;
      case C::EditOperator:
        edit_.op = e.text;
        touched_ = true;
        break;
      case C::EditValue:
        typed_ = e.text;
        touched_ = true;
        CommitEdit();
        break;
      default: break;
    }
    return Severity::None;
  }

  Severity WindowOnFieldEvent() override {
    const Event& e = CurrentEvent();
    if (e.code == EventCode::NewSelection && e.control == C::SavedList && e.data >= 1 &&
        e.data <= static_cast<std::int64_t>(saved_.size())) {
      name_ = saved_[static_cast<std::size_t>(e.data - 1)];
      window().Display(C::Name);
      UpdateButtons();
    } else if (e.code == EventCode::NewSelection && e.control == C::Name) {
      name_ = e.text;
      UpdateButtons();
    } else if (e.code == EventCode::AlertKey && e.control == C::Criteria) {
      if (e.keyCode == (KeyCode::CtrlBit | KeyCode::Enter)) StartEdit(Highlighted(C::Criteria), false);
      if (e.keyCode == kInsertKey) StartEdit(static_cast<int>(rows_.size()) + 1, true);
      if (e.keyCode == kDeleteKey) DeleteRow();
    }
    return Severity::None;
  }

 private:
  const QueryItem* Item(const std::string& title) const {
    for (const QueryItem& i : query_.Items())
      if (i.title == title) return &i;
    return nullptr;
  }
  static bool Forced(const QueryItem& item) { return item.forceEditPicture && item.picture.substr(0, 1) != "S"; }

  int Highlighted(int list) const {
    const ControlView* c = const_cast<QueryDialogWindow*>(this)->window().Control(list);
    return c ? c->selected : 0;
  }

  std::string ShownValue(const QueryCriterion& row) const {
    std::string v = row.value.substr(0, 1) == "^" ? row.value.substr(1) : row.value;
    const QueryItem* item = Item(row.title);
    if (item && Forced(*item) && !Blank(v))
      if (Result<Picture> p = Picture::Parse("@" + item->picture); p.ok()) return p->Format(NumberOfText(v));
    return v;
  }

  void ShowCriteria() {
    std::vector<ListRow> shown;
    for (const QueryCriterion& row : rows_)
      shown.push_back(ListRow{{ListCell{row.title}, ListCell{row.op}, ListCell{ShownValue(row)}}});
    int selected = std::clamp(Highlighted(C::Criteria), rows_.empty() ? 0 : 1, static_cast<int>(rows_.size()));
    window().SetRows(C::Criteria, std::move(shown), selected, 0);
    window().SetDisable(C::ChangeRow, rows_.empty());
    window().SetDisable(C::DeleteRow, rows_.empty());
  }

  // Which row of the saved list is highlighted after it is refilled.
  enum class SavedHighlight { First, Named, None };

  // Refills the saved list. A highlighted name is the query name, as when the
  // user highlights it: the first name when the dialog opens, the name just
  // saved after a save; after a delete no name is highlighted (the query
  // name was emptied).
  void ShowSaved(SavedHighlight highlight) {
    saved_ = query_.QuerySavedNames();
    std::vector<ListRow> shown;
    for (const std::string& n : saved_) shown.push_back(ListRow{{ListCell{n}}});
    int row = 0;
    if (highlight == SavedHighlight::First && !saved_.empty()) row = 1;
    if (highlight == SavedHighlight::Named)
      for (std::size_t i = 0; i < saved_.size(); ++i)
        if (saved_[i] == name_) row = static_cast<int>(i) + 1;
    window().SetRows(C::SavedList, std::move(shown), row, 0);
    if (row > 0) {
      name_ = saved_[static_cast<std::size_t>(row - 1)];
      window().Display(C::Name);
    }
    UpdateButtons();
  }

  void UpdateButtons() {
    bool named = !Blank(name_);
    window().SetDisable(C::Save, !named);
    window().SetDisable(C::Load, !named);
    window().SetDisable(C::DeleteSaved, !named || !query_.QueryExists(name_));
  }

  void NameChanged() { UpdateButtons(); }

  void Load() {
    if (Blank(name_)) return;
    EndEdit();  // the loaded query replaces every row
    query_.QueryLoad(name_);
    rows_ = query_.QueryCriteria();
    ShowCriteria();
    window().SetSelected(C::Sheet, C::SettingsTab);
  }

  void Ok() {
    if (!TakeEdit()) return;
    query_.QuerySetCriteria(rows_);
    WindowCloseWithResponse(Response::Completed);
  }

  // Why the settings file could not keep a query under `name`, or null when
  // it can. The saved-query list keeps a name between commas, and the file
  // keeps the query's lines under an entry name that cannot hold "=". It
  // keeps each "$" of the name three times and the listed form within 99
  // characters: a longer one would be cut when read back and the query would
  // vanish at the next start.
  static const char* UnkeepableName(const std::string& name) {
    if (name.find_first_of(",=") != std::string::npos) return "a query name cannot hold \",\" or \"=\"";
    if (!SettingsStore::SettingsSectorItemFits(name))
      return "with each \"$\" counted three times, a query name cannot be longer than 99 characters";
    return nullptr;
  }

  // Saves the rows as they stand, the one being edited included, under the
  // name typed; the limits the list applies change only with OK.
  void Save() {
    if (Blank(name_)) return;
    if (const char* why = UnkeepableName(name_)) {
      if (query_.Errors()) {
        query_.Errors()->ErrorSetField("Query name");
        query_.Errors()->ErrorRaiseWithMessage(MessageId::FieldContentsError, why);
      }
      window().SetSelected(C::Sheet, C::SavedTab);
      window().Select(C::Name);
      return;
    }
    if (!TakeEdit()) return;
    query_.QuerySave(name_, rows_);
    ShowSaved(SavedHighlight::Named);
  }

  // Takes the row being edited into the rows, as its value's acceptance
  // would. A row the user has not touched stays as it was (a row just
  // inserted is dropped). False when the row cannot be taken (the editor then
  // has the focus).
  bool TakeEdit() {
    if (editRow_ == 0) return true;
    if (!touched_) {
      EndEdit();
      return true;
    }
    return CommitEdit(/*tell=*/true);
  }

  void DeleteRow() {
    int row = Highlighted(C::Criteria);
    if (row < 1 || row > static_cast<int>(rows_.size())) return;
    rows_.erase(rows_.begin() + (row - 1));
    ShowCriteria();
  }

  // In-place editing: a drop combo for the field and one for the operator
  // over the row, and an entry for the value; the row takes them when the
  // value is accepted.
  void StartEdit(int row, bool adding) {
    if (row < 1 || (!adding && row > static_cast<int>(rows_.size()))) return;
    EndEdit();
    editRow_ = row;
    adding_ = adding;
    touched_ = false;
    edit_ = adding ? QueryCriterion{query_.Items().empty() ? "" : query_.Items().front().title, "=", "", ""}
                   : rows_[static_cast<std::size_t>(row - 1)];
    // The editors lie over the row (below the header, rows 10 units high)
    // and inside the list, clear of its vertical scroll bar; a drop combo's
    // height is that of its dropped list, which shows every choice.
    const ControlView* list = window().Control(C::Criteria);
    constexpr int kHeader = 12, kRow = 10, kScrollBar = 12;
    int y = list ? list->rect.y + kHeader + kRow * (std::min(row, 15) - 1) : 30;
    int x = list ? list->rect.x : 10;
    int valueWidth = list ? std::clamp(list->rect.width - 135 - kScrollBar, 20, 120) : 120;
    ControlView field;
    field.number = C::EditField;
    field.label = "?EDITFIELD";
    field.kind = ControlKind::DropCombo;
    field.parent = C::SettingsTab;
    for (const QueryItem& i : query_.Items()) field.items.push_back(i.title);
    field.rect = DialogRect{x, y, 91, kRow * (static_cast<int>(field.items.size()) + 1)};
    field.text = edit_.title;
    ControlView op = field;
    op.number = C::EditOperator;
    op.label = "?EDITOPERATOR";
    op.items.assign(std::begin(kQueryOperators), std::end(kQueryOperators));
    op.rect = DialogRect{x + 91, y, 44, kRow * (static_cast<int>(op.items.size()) + 1)};
    op.text = edit_.op;
    ControlView value;
    value.number = C::EditValue;
    value.label = "?EDITVALUE";
    value.kind = ControlKind::Entry;
    value.parent = C::SettingsTab;
    value.rect = DialogRect{x + 135, y, valueWidth, kRow};
    value.text = ShownValue(edit_);
    typed_ = value.text;
    value.maxLength = static_cast<int>(kValueMax);
    window().CreateControl(field);
    window().CreateControl(op);
    window().CreateControl(value);
    window().Select(C::EditField);
  }

  void EndEdit() {
    if (editRow_ == 0) return;
    window().DestroyControl(C::EditField);
    window().DestroyControl(C::EditOperator);
    window().DestroyControl(C::EditValue);
    editRow_ = 0;
  }

  // Takes the edited row with the value as typed: true when it was taken; a
  // field, operator or value that cannot be taken gets the focus, with a beep
  // when the user left it, or with a message saying what it takes when `tell`
  // (OK or Save wanted the row: a beep alone would look like a dead button).
  bool CommitEdit(bool tell = false) {
    const QueryItem* item = Item(edit_.title);
    bool knownOp = std::find(std::begin(kQueryOperators), std::end(kQueryOperators), edit_.op) !=
                   std::end(kQueryOperators);
    auto refuse = [&](int editor, const std::string& expected) {
      window().SetSelected(C::Sheet, C::SettingsTab);
      if (tell && query_.Errors()) {
        query_.Errors()->ErrorSetField(editor == C::EditField ? "Field" : editor == C::EditOperator ? "Operator" : "Value");
        if (expected.empty())
          query_.Errors()->ErrorRaise(MessageId::ValueNotOffered);
        else
          query_.Errors()->ErrorRaiseWithMessage(MessageId::FieldContentsError, expected);
      } else {
        window().Beep();
      }
      window().Select(editor);
      return false;
    };
    if (!item || !knownOp) return refuse(item ? C::EditOperator : C::EditField, {});
    std::string value = typed_.substr(0, kValueMax);
    // A value typed with the item's own picture is kept as the picture reads it.
    std::string picture = item->forceEditPicture ? "@" + item->picture : "@s30";
    if (item->forceEditPicture && !Blank(value)) {
      Result<Picture> p = Picture::Parse(picture);
      if (p.ok() && p->kind() != Picture::Kind::Text) {
        Result<double> n = p->DeformatNumber(value);
        if (!n.ok()) return refuse(C::EditValue, p->Expected());
        value = TextOfNumber(n.value());
      }
    }
    edit_.value = value;
    edit_.picture = item->picture;
    if (adding_)
      rows_.push_back(edit_);
    else
      rows_[static_cast<std::size_t>(editRow_ - 1)] = edit_;
    int row = adding_ ? static_cast<int>(rows_.size()) : editRow_;
    EndEdit();
    ShowCriteria();
    window().SetSelected(C::Criteria, row);
    window().Select(C::Criteria);
    return true;
  }

  QueryByExample& query_;
  std::vector<QueryCriterion> rows_;
  std::vector<std::string> saved_;
  std::string name_;
  QueryCriterion edit_;
  std::string typed_;     // the value as last typed into the row's editor
  int editRow_ = 0;
  bool adding_ = false;
  bool touched_ = false;  // the user has set the row's field, operator or value
};

}  // namespace

int QueryDialog::QueryDialogRun(bool /*useLast*/) {
  if (!query_) return QueryNothing;
  if (ControlKindRegistry::Restricting())
    ControlKindRegistry::Enter({ControlKind::Sheet, ControlKind::Tab, ControlKind::List, ControlKind::Button,
                                ControlKind::Prompt, ControlKind::Entry, ControlKind::DropCombo});
  Result<std::unique_ptr<Window>> built = BuildWindow("qbe");
  if (!built.ok()) return QueryNothing;
  std::unique_ptr<Window> window = std::move(built.value());
  Response response;
  {
    QueryDialogWindow controller(*window, *query_);
    response = controller.WindowRun(Request::None);
  }
  window->Close();
  return response == Response::Completed ? QueryDialogOk : QueryNothing;
}

}  // namespace quillora
