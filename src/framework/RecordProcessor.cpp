#include "framework/RecordProcessor.h"

#include <cstring>

#include "framework/FileManager.h"
#include "framework/FilterPushdown.h"
#include "framework/KeyScale.h"
#include "framework/RecordNames.h"
#include "framework/RelationManager.h"
#include "platform/base/LastError.h"
#include "platform/base/Text.h"
#include "platform/store/RecordView.h"
#include "platform/store/StoreError.h"
#include "platform/ui/Window.h"

namespace quillora {

namespace {

// A text literal of the filter language: in single quotes, quotes doubled.
std::string Quoted(std::string_view text) {
  std::string out = "'";
  for (char c : TrimRight(text)) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out + "'";
}

std::string Trimmed(const ExprValue& v) { return std::string(TrimRight(v.isText() ? v.text() : v.AsText())); }

}  // namespace

RecordProcessor::~RecordProcessor() { ProcessShutdown(); }

void RecordProcessor::ProcessInit(RecordView& view, RelationManager& primary, const NameScope& scope, Window& window,
                                  int percentText, std::size_t valueField, KeyScale* step,
                                  std::int32_t* progress) {
  progress_ = progress;
  if (progress_) *progress_ = 0;
  percentTextControl_ = percentText;
  step_ = step;
  valueField_ = valueField;
  valueCaseSensitive_ = true;
  primary_ = &primary;
  window_ = &window;
  prefix_ = primary.Manager() ? primary.Manager()->FieldPrefix() : std::string();
  ViewInit(view, *primary.Manager()->File(), scope);
}

void RecordProcessor::ViewDefineOrder(std::size_t key) {
  current_ = ViewAddOrder(key, step_);
  ranges_.resize(orders_.size());
  rangeRecords_.resize(orders_.size());
}

std::vector<RecordProcessor::RangeLimit>& RecordProcessor::Range() {
  ranges_.resize(orders_.size());
  return ranges_[static_cast<std::size_t>(current_ - 1)];
}

void RecordProcessor::ViewLimitToField(std::size_t field) {
  if (orders_.empty() || !CurrentOrder().key) return;
  const RecordLayout& layout = file_->layout();
  const KeyDesc& key = layout.keys()[*CurrentOrder().key];
  std::vector<RangeLimit> range;
  bool found = false;
  for (std::size_t component : key.components) {
    const FieldDesc& f = layout.fields()[component];
    ExprValue value = RecordFieldValue(layout, component, file_->buffer());
    std::string name = prefix_.empty() ? f.name : prefix_ + ":" + f.name;
    std::string condition;
    if (f.kind == FieldKind::kDate) {
      condition = name + " = " + Trimmed(value);
    } else if (key.options.caseSensitive) {
      condition = name + " = " + Quoted(value.text());
    } else {
      condition = "UPPER(" + name + ") = UPPER(" + Quoted(value.text()) + ")";
    }
    range.push_back(RangeLimit{component, std::move(condition)});
    if (component == field) {
      found = true;
      break;
    }
  }
  if (!found) return;
  Range() = std::move(range);
  rangeRecords_.resize(orders_.size());
  const char* buffer = file_->buffer();
  rangeRecords_[static_cast<std::size_t>(current_ - 1)].assign(buffer, buffer + layout.recordSize());
  CurrentOrder().dirty = true;
}

std::string RecordProcessor::ProcessFilterText() const {
  std::string text;
  if (orders_.empty()) return text;
  std::size_t order = static_cast<std::size_t>(current_ - 1);
  if (order < ranges_.size())
    for (const RangeLimit& limit : ranges_[order]) {
      if (!text.empty()) text += " AND ";
      text += limit.condition;
    }
  std::string filters = ViewJoinedFilter();
  if (!filters.empty()) {
    if (!text.empty()) text += " AND ";
    text += filters;
  }
  return Cut(text, kProcessFilterMax);
}

// The store reads only the range's rows: it takes the range's values from
// the buffer, so the buffer as it was when the range was set stands in for
// that moment. Fails when the store cannot take one of those values.
Status RecordProcessor::ApplyRange() {
  std::size_t order = static_cast<std::size_t>(current_ - 1);
  std::vector<std::size_t> fields;
  if (order < ranges_.size())
    for (const RangeLimit& limit : ranges_[order]) fields.push_back(limit.field);
  if (fields.empty()) return view_->SetRange({});
  const std::vector<char>& saved = rangeRecords_[order];
  char* buffer = file_->buffer();
  std::vector<char> now(buffer, buffer + saved.size());
  std::memcpy(buffer, saved.data(), saved.size());
  Status ranged = view_->SetRange(fields);
  std::memcpy(buffer, now.data(), now.size());
  return ranged;
}

void RecordProcessor::SetLimits() {
  if (!step_ || !valueField_) return;
  const RecordLayout& layout = file_->layout();
  auto value = [&] {
    std::string v = Trimmed(RecordFieldValue(layout, *valueField_, file_->buffer()));
    return UpperAscii(v);
  };
  view_->SetToFirst();
  if (!view_->Next().ok()) return;
  std::string low = value();
  view_->SetToLast();
  if (!view_->Previous().ok()) return;
  step_->KeyScaleSetLimit(low, value());
}

Status RecordProcessor::ProcessReset() {
  recordsRead_ = 0;
  SortOrder& order = CurrentOrder();
  order.dirty = false;
  order.applied = ProcessFilterText();
  view_->SetFilter({});
  view_->SetPushedConditions({});
  filter_ = Expression();
  if (Status s = view_->SetOrder(order.key, order.appended); !s.ok()) return s;
  if (Status s = ApplyRange(); !s.ok()) return s;
  // The limits come from the range alone: the filter would make finding the
  // last record a scan of the file.
  std::vector<char> before(file_->buffer(), file_->buffer() + file_->layout().recordSize());
  SetLimits();
  std::memcpy(file_->buffer(), before.data(), before.size());
  Status result;
  if (Result<Expression> parsed = Expression::Parse(order.applied, *scope_); parsed.ok()) {
    filter_ = parsed.value();
  } else {
    result = parsed.status();
  }
  UseFilter();
  view_->SetToFirst();
  return result;
}

void RecordProcessor::ProcessSetViewFilter(std::string_view text) {
  Result<Expression> parsed = Expression::Parse(text, *scope_);
  if (!parsed.ok()) return;
  filter_ = parsed.value();
  UseFilter();
  view_->SetToFirst();
}

void RecordProcessor::UseFilter() {
  if (filter_.empty()) {
    view_->SetFilter({});
    view_->SetPushedConditions({});
    return;
  }
  Expression* filter = &filter_;
  view_->SetFilter([filter] { return filter->Passes(); });
  // Its simple conditions are tested in the database too, so that a filter
  // that passes few notes does not read the whole file.
  view_->SetPushedConditions(PushableConditions(filter_, *file_));
}

Severity RecordProcessor::ProcessNext() {
  Status s = view_->Next();
  if (!s.ok()) {
    if (s.Is(StoreCode::RecordNotAvailable)) return Severity::Notify;
    if (s.Is(StoreCode::ReadInterrupted)) return Severity::Cancel;
    SetLastError(s, file_->FileErrorCode(), file_->FileError());
    return Severity::Fatal;
  }
  ++recordsRead_;
  if (progress_) ProcessShowPercent();
  return Severity::None;
}

void RecordProcessor::ProcessShowPercent() {
  if (!progress_ || !step_ || !valueField_) return;
  std::string value = Trimmed(RecordFieldValue(file_->layout(), *valueField_, file_->buffer()));
  if (!valueCaseSensitive_) value = UpperAscii(value);
  int percent = step_->KeyScaleGetPercent(value);
  if (percent > 100) percent = 100;
  if (percent == *progress_) return;
  *progress_ = percent;
  if (window_) {
    if (percentTextControl_ != 0) window_->SetText(percentTextControl_, std::to_string(percent) + "% Complete");
    window_->Display();
  }
}

void RecordProcessor::ProcessQuickScan(bool on) {
  if (!primary_) return;
  primary_->RelationQuickScan(on);
  quickScan_ = on;
}

void RecordProcessor::ProcessShutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  if (view_) {
    // The view outlives the process: it must not keep this process's filter.
    view_->SetFilter({});
    view_->SetPushedConditions({});
    (void)view_->SetRange({});  // removing a range reads no values: it cannot fail
    view_->SetInterruptCheck({});
  }
  if (quickScan_) ProcessQuickScan(false);
}

}  // namespace quillora
