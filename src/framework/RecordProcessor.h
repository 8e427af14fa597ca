#pragma once
// The record process of a report run: reads the records of one file through
// a view, in the order of one key (with an optional range and filters), one
// at a time into the file's record buffer; counts them and keeps the run's
// percentage in a progress value (through a step object) and a percent text.
// Results are severity codes. Belongs to the report's thread.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Severity.h"
#include "framework/ViewManager.h"
#include "platform/base/Status.h"

namespace quillora {

class KeyScale;
class RelationManager;
class Window;

// A range holds no more than this many characters of filter text, range and
// filters together.
inline constexpr std::size_t kProcessFilterMax = 4999;

class RecordProcessor : public ViewManager {
 public:
  RecordProcessor() = default;
  // Shuts the process down when that has not happened yet.
  ~RecordProcessor() override;
  RecordProcessor(const RecordProcessor&) = delete;
  RecordProcessor& operator=(const RecordProcessor&) = delete;

  // The records read so far in this run.
  std::int32_t RecordsRead() const { return recordsRead_; }
  // The run's progress value, 0..100 (0 without one).
  std::int32_t ProgressPercent() const { return progress_ ? *progress_ : 0; }
  // Off: the value field is upper-cased before the step object places it.
  void SetValueCaseSensitive(bool on) { valueCaseSensitive_ = on; }

  // Binds the process to `view` over `primary`'s file, filter names from
  // `scope`, the percent text control `percentText` of `window`, the value
  // field and step object; the progress value `progress`, cleared to 0;
  // the value case-sensitive. Requires: all outlive the process; primary's Manager() set.
  void ProcessInit(RecordView& view, RelationManager& primary, const NameScope& scope, Window& window,
                   int percentText, std::size_t valueField, KeyScale* step, std::int32_t* progress);

  // Adds a sort order on layout key `key`, with an empty range, and makes it current.
  void ViewDefineOrder(std::size_t key);

  // Gives the current order a range: the key's components up to and
  // including `field`, each at the value it holds in the record buffer now.
  // Does nothing when `field` is not a component of the order's key.
  void ViewLimitToField(std::size_t field);

  // The current order's filter text as a reset hands it to the view: one
  // condition per range field (`name = value`, joined by " AND "), then the
  // order's filters, each in parentheses, all joined by " AND " and cut to
  // kProcessFilterMax characters.
  std::string ProcessFilterText() const;

  // --- Operations ---
  // No record read yet; the step object's limits from the first and the last
  // record of the range; the view before its first record with range and
  // filter applied. A filter text the view cannot use is dropped (the view
  // then reads the range without it) and its failure returned (for
  // MessageId::ViewOpenError). An order or a range the view refuses is
  // returned at once; the view then reads without the filter.
  virtual Status ProcessReset();
  // Reads the next record into the buffer: Severity::None with a record (the
  // count and percentage brought up to date), Severity::Notify at the end,
  // Severity::Cancel when the view's interrupt check stopped the read,
  // Severity::Fatal when reading failed (the thread's last error says why).
  virtual Severity ProcessNext();
  // The per-record hook a report overrides to print its band; the base does
  // nothing and returns Severity::None.
  virtual Severity ProcessOnRecord() { return Severity::None; }
  // Places the current record's value field with the step object and, when
  // the whole percent changed, shows it in the progress value and the percent text.
  virtual void ProcessShowPercent();
  // Takes the range, filter and interrupt check off the view and turns the
  // quick scan of the file off again. Later calls do nothing.
  virtual void ProcessShutdown();

  // Replaces the view's filter by `text` as it stands (no range, no
  // parentheses added); a text the view cannot use leaves the view as it was.
  // The view stands before its first record afterwards.
  void ProcessSetViewFilter(std::string_view text);

  // The quick scan of the primary file (RelationQuickScan) for the run.
  void ProcessQuickScan(bool on);

  // The relation manager of the file the process reads; null before ProcessInit.
  RelationManager* Primary() const { return primary_; }

 private:
  struct RangeLimit {
    std::size_t field;
    std::string condition;  // "UPPER(SNO:TOPIC) = UPPER('abc')"
  };
  std::vector<RangeLimit>& Range();
  void SetLimits();
  Status ApplyRange();
  // Hands filter_ to the view (none when it is empty).
  void UseFilter();

  RelationManager* primary_ = nullptr;
  Window* window_ = nullptr;
  std::string prefix_;
  std::vector<std::vector<RangeLimit>> ranges_;  // per order
  std::vector<std::vector<char>> rangeRecords_;  // per order: the buffer when the range was set
  bool quickScan_ = false;
  bool shutDown_ = false;
  std::int32_t* progress_ = nullptr;       // the run's progress value, 0..100 (not owned)
  std::int32_t percentTextControl_ = 0;    // the control showing the percent text; 0 none
  std::int32_t recordsRead_ = 0;
  KeyScale* step_ = nullptr;               // not owned
  std::optional<std::size_t> valueField_;  // the field the step object places
  bool valueCaseSensitive_ = true;
};

}  // namespace quillora
