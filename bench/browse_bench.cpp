// The main list's reading next to the plain SQLite query that fetches the
// same rows, on notes files of 10 000 and 1 000 000 notes:
//   Browse/...  the list as the program drives it: a BrowseManager with the
//               main list's four orders and filters on an open window of the
//               scripted display, 20 rows, taking the list's events (first
//               fill of a tab, page down, scroll bottom, thumb drag, locator
//               entry, insert through the form and the refill after it);
//   List/...    the same reads straight on the view under the view manager's
//               order and filter, read ahead as the browse reads (20 rows);
//   Sql/...     the plain query.
// Read the figures as ratios: Browse/... or List/... over Sql/... of the
// same name and size (scripts/bench.sh prints them in a table). The insert
// itself is not timed, only the refill after it; this process's files skip
// flushing to the disk, so that the untimed writes take little of the run.
// peak_rss_mb is the process's peak.
//
// The notes: topics of made-up words, note dates over 26 years, reminder
// dates on 40%; a reminder that is due is done, except for ten notes per
// file, so that Current Reminders passes only those ten: the tab whose filter
// matches few notes. Files are made once in $QUILLORA_BENCH_DIR (default
// <temp>/quillora-bench) and reused.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchNotes.h"
#include "framework/BrowseManager.h"
#include "framework/EntryKeyLocator.h"
#include "framework/KeyScale.h"
#include "framework/QueryByExample.h"
#include "framework/ViewManager.h"
#include "framework/WindowController.h"
#include "platform/base/Clock.h"
#include "platform/base/Date.h"
#include "platform/base/Services.h"
#include "platform/expr/NameTable.h"
#include "platform/store/RecordFields.h"
#include "platform/store/RecordFile.h"
#include "platform/store/RecordLayout.h"
#include "platform/store/RecordView.h"
#include "support/doubles/FixedClock.h"
#include "support/doubles/ScriptedDisplay.h"
#include "platform/event/Event.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowBuilder.h"

namespace quillora {
namespace {

const bool kFlushesSkipped = (bench::SkipDiskFlushes(), true);

constexpr int kPage = 20;
const DayNumber kToday = DayFromDate(2026, 6, 15);

using bench::Notes;
using bench::TheNotes;
using bench::Word;

void FillNote(std::mt19937& rng, int i, int rows, char* buf) {
  Notes& n = TheNotes();
  ClearRecord(buf, n.layout);
  WriteText(buf, n.F(n.topic), Word(rng) + " " + Word(rng));
  WriteText(buf, n.F(n.reminder), rng() % 20 == 0 ? "Y" : "N");
  WriteDate(buf, n.F(n.notedate), kToday - 1 - static_cast<DayNumber>(rng() % (26 * 365)));
  WriteText(buf, n.F(n.mainmemo), "memo " + Word(rng) + " " + Word(rng) + " " + Word(rng));
  std::string done = rng() % 10 < 3 ? "Y" : "N";
  if (i % (rows / 10) == 7) {  // one of the ten current reminders
    WriteDate(buf, n.F(n.reminderdate), kToday - 2 + i % 5);
    done = "N";
  } else if (rng() % 10 < 4) {
    const DayNumber due = kToday - 9000 + static_cast<DayNumber>(rng() % 9400);
    WriteDate(buf, n.F(n.reminderdate), due);
    done = due <= kToday + 3 ? "Y" : "N";
  }
  WriteText(buf, n.F(n.done), done);
}

std::string NotesFile(int rows) {
  return bench::NotesFile("browse-notes-" + std::to_string(rows) + ".db", rows, 42,
                          [rows](std::mt19937& rng, int i, char* buf) { FillNote(rng, i, rows, buf); });
}

// The main list's four views, as its window sets them up.
struct Tab {
  std::size_t key;
  const char* filter;
  const char* appended;
  // The same rows in plain SQL, as the file's indexes serve them (the flag
  // compared as its NOCASE indexes compare it; the bench file holds only
  // capital flags, so the rows are the same); ?1 = today + 3 as ISO.
  const char* sqlWhere;
  const char* sqlOrder;
};
const Tab kTabs[] = {
    {0, "(sno:done ='N' and sno:reminderdate='')", "", "DONE = 'N' COLLATE NOCASE AND REMINDERDATE IS NULL",
     "REMINDER COLLATE NOCASE, REMINDERDATE, TOPIC COLLATE NOCASE, _id"},
    {2, "(sno:reminderdate <= today()+3 and sno:reminderdate > '' and sno:done='N')", "",
     "REMINDERDATE <= ?1 AND REMINDERDATE IS NOT NULL AND DONE = 'N' COLLATE NOCASE", "NOTEDATE, _id"},
    {3, "(sno:done='Y')", "-sno:notedate", "DONE = 'Y' COLLATE NOCASE", "DONE COLLATE NOCASE, REMINDERDATE, NOTEDATE DESC, _id"},
    {1, "", "sno:NOTEDATE", "1", "TOPIC COLLATE NOCASE, NOTEDATE, _id"},
};
const char* kTabNames[] = {"NotesOnly", "CurrentReminders", "DoneItems", "Everything"};

class Lists : public ViewManager {
 public:
  void Select(int order) {
    current_ = order;
    if (!ViewApplyOrder().ok()) std::exit(1);
  }
};

// A handle of its own on the notes file of `rows` notes, with a view and the
// fields' names ("SNO:TOPIC", ...) over its record buffer; today is fixed.
struct NotesHandle {
  FixedClock clock{kToday};
  std::vector<char> buf;
  std::unique_ptr<RecordFile> file;
  std::unique_ptr<RecordView> view;
  NameTable names;

  void Open(int rows) {
    Services services = InstalledServices();
    services.clock = &clock;
    InstallServices(services);
    Notes& n = TheNotes();
    buf.assign(n.layout.recordSize(), ' ');
    file = std::make_unique<RecordFile>(n.layout, NotesFile(rows) + "\\!notes", buf.data());
    if (!file->Open(open_mode::kReadWrite | open_mode::kDenyNone).ok()) std::exit(1);
    view = std::make_unique<RecordView>(*file);
    for (const FieldDesc& field : n.layout.fields()) {
      const FieldDesc* f = &field;
      const char* buffer = buf.data();
      if (field.kind == FieldKind::kDate) {
        names.Add("SNO:" + field.name, ExprFieldKind::Date,
                  [f, buffer] { return ExprValue::Number(static_cast<double>(ReadDate(buffer, *f))); });
      } else {
        names.Add("SNO:" + field.name, ExprFieldKind::Text, [f, buffer] { return ExprValue::Text(ReadText(buffer, *f)); });
      }
    }
  }
};

struct ListHandle : NotesHandle {
  Lists lists;
  KeyScale scale;
};

ListHandle& List(int rows) {
  static std::map<int, std::unique_ptr<ListHandle>> handles;
  auto& h = handles[rows];
  if (!h) {
    h = std::make_unique<ListHandle>();
    h->Open(rows);
    Notes& n = TheNotes();
    h->lists.ViewInit(*h->view, *h->file, h->names);
    for (const Tab& t : kTabs) {
      h->lists.ViewAddOrder(n.keys[t.key], nullptr);
      h->lists.ViewSetFilter(t.filter);
      h->lists.ViewAppendOrder(t.appended);
    }
    h->scale.KeyScaleInit(KeyScaleUpper);
    if (!h->lists.ViewMakeIndexes(nullptr).ok()) std::exit(1);  // the indexes the views want, once per file
    for (int tab = 1; tab <= 4; ++tab) h->lists.Select(tab);
  }
  return *h;
}

sqlite3* Sql(int rows) {
  static std::map<int, sqlite3*> dbs;
  sqlite3*& db = dbs[rows];
  if (!db) {
    List(rows);
    sqlite3_open_v2(NotesFile(rows).c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  }
  return db;
}

std::string Iso(DayNumber day) {
  const CivilDate d = DateFromDay(day);
  char iso[16];
  std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", d.year, d.month, d.day);
  return iso;
}

const char* kColumns = "_id, _version, TOPIC, REMINDER, NOTEDATE, REMINDERDATE, MAINMEMO, DONE, URL, EMAILADDRESS";

sqlite3_stmt* Prepared(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "%s: %s\n", sql.c_str(), sqlite3_errmsg(db));
    std::exit(1);
  }
  return st;
}

// Binds `binds` to `st`'s ?1, ?2... and steps through its rows, reading every
// column; answers the rows read.
int StepThrough(sqlite3_stmt* st, const std::vector<std::string>& binds) {
  for (std::size_t i = 0; i < binds.size(); ++i) {
    sqlite3_bind_text(st, static_cast<int>(i + 1), binds[i].c_str(), -1, SQLITE_TRANSIENT);
  }
  int n = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    for (int c = 0; c < 10; ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
    ++n;
  }
  return n;
}

// Runs `sql` on `db` and steps through its rows; the plain query's share of
// the work. Statements are kept per file: the same text on the file of
// another size is another statement.
int RunSql(sqlite3* db, const std::string& sql, const std::vector<std::string>& binds) {
  static std::map<std::pair<sqlite3*, std::string>, sqlite3_stmt*> cache;
  sqlite3_stmt*& st = cache[{db, sql}];
  if (!st) st = Prepared(db, sql);
  const int n = StepThrough(st, binds);
  sqlite3_reset(st);
  return n;
}

// Runs `sql` on `db` as a person's query runs in a SQLite shell: prepared,
// bound, stepped through its rows and finalized.
int RunSqlOnce(sqlite3* db, const std::string& sql, const std::vector<std::string>& binds) {
  sqlite3_stmt* st = Prepared(db, sql);
  const int n = StepThrough(st, binds);
  sqlite3_finalize(st);
  return n;
}

void PeakRss(benchmark::State& state) {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  state.counters["peak_rss_mb"] = static_cast<double>(u.ru_maxrss) / 1024.0;
}

// Reads a page as the browse does: the view reads ahead the rows to fill.
int ReadRows(RecordView& view, bool forward, int n = kPage) {
  view.SetReadAhead(n);
  int got = 0;
  while (got < n && (forward ? view.Next() : view.Previous()).ok()) ++got;
  return got;
}

// --- First fill of each tab ---
void List_FirstFill(benchmark::State& state) {
  ListHandle& h = List(static_cast<int>(state.range(0)));
  const int tab = static_cast<int>(state.range(1));
  h.lists.Select(tab + 1);
  for (auto _ : state) {
    h.view->SetToFirst();
    benchmark::DoNotOptimize(ReadRows(*h.view, true));
  }
  state.SetLabel(kTabNames[tab]);
  PeakRss(state);
}

void Sql_FirstFill(benchmark::State& state) {
  sqlite3* db = Sql(static_cast<int>(state.range(0)));
  const Tab& t = kTabs[state.range(1)];
  const std::string sql = std::string("SELECT ") + kColumns + " FROM notes WHERE " + t.sqlWhere + " ORDER BY " +
                          t.sqlOrder + " LIMIT 20";
  const bool today = std::string(t.sqlWhere).find("?1") != std::string::npos;
  for (auto _ : state) benchmark::DoNotOptimize(RunSql(db, sql, today ? std::vector{Iso(kToday + 3)} : std::vector<std::string>{}));
  state.SetLabel(kTabNames[state.range(1)]);
}

// --- Page down from the first page, and scroll to the bottom ---
void List_PageDown(benchmark::State& state) {
  ListHandle& h = List(static_cast<int>(state.range(0)));
  const int tab = static_cast<int>(state.range(1));
  h.lists.Select(tab + 1);
  h.view->SetToFirst();
  ReadRows(*h.view, true);
  std::optional<ViewPosition> bottom = h.view->Position();
  for (auto _ : state) {
    // From the last row read, page after page; the first page again (untimed) at the end.
    if (bottom && !h.view->SetToPosition(*bottom, true).ok()) std::exit(1);
    if (ReadRows(*h.view, true) == 0) {
      state.PauseTiming();
      h.view->SetToFirst();
      ReadRows(*h.view, true);
      state.ResumeTiming();
    }
    bottom = h.view->Position();
  }
  state.SetLabel(kTabNames[tab]);
  PeakRss(state);
}

// The order `order` (SQL) the other way round.
std::string Reversed(const std::string& order) {
  std::string out, item;
  std::size_t at = 0;
  while (at <= order.size()) {
    const std::size_t comma = order.find(", ", at);
    item = order.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    const bool desc = item.size() > 5 && item.substr(item.size() - 5) == " DESC";
    out += (out.empty() ? "" : ", ") + (desc ? item.substr(0, item.size() - 5) : item + " DESC");
    if (comma == std::string::npos) break;
    at = comma + 2;
  }
  return out;
}

// A tab's rows read by keyset after a given row, as a hand-written query
// would read them. A row-value comparison does not reach the NOCASE indexes
// (nor, beside Current Reminders' filter, the index of its order),
// and Done Items' order mixes directions (reminder date up, note date down),
// which one cannot state: the rows after a row are read as up to three index
// ranges (the rows equal on every component after it, then equal on fewer
// and beyond it), as the view does.
class Keyset {
 public:
  // The order's values of a row, and its id.
  struct Row {
    sqlite3_int64 id = 0;
    std::string reminder, topic, notedate;
    std::optional<std::string> reminderdate;
  };

  Keyset(sqlite3* db, int tab) : db_(db), tab_(tab) {
    const Tab& t = kTabs[tab];
    // Current Reminders passes few notes: read through the index of its
    // filter and sorted, not along its order's index past every other note.
    select_ = std::string("SELECT ") + kColumns + " FROM notes" + (tab == 1 ? " INDEXED BY notes_DONYET" : "") +
              " WHERE " + t.sqlWhere;
    order_ = std::string(" ORDER BY ") + t.sqlOrder + " LIMIT ";
    today_ = std::string(t.sqlWhere).find("?1") != std::string::npos;
    auto arg = [&](int i) { return "?" + std::to_string(i + (today_ ? 1 : 0)); };
    backOrder_ = std::string(" ORDER BY ") + Reversed(t.sqlOrder) + " LIMIT ";
    switch (tab) {
      case 0:
        before_ = {" AND REMINDER = " + arg(1) + " COLLATE NOCASE AND TOPIC = " + arg(2) + " COLLATE NOCASE AND _id < " + arg(3),
                   " AND REMINDER = " + arg(1) + " COLLATE NOCASE AND TOPIC < " + arg(2) + " COLLATE NOCASE",
                   " AND REMINDER < " + arg(1) + " COLLATE NOCASE"};
        after_ = {" AND REMINDER = " + arg(1) + " COLLATE NOCASE AND TOPIC = " + arg(2) + " COLLATE NOCASE AND _id > " + arg(3),
                  " AND REMINDER = " + arg(1) + " COLLATE NOCASE AND TOPIC > " + arg(2) + " COLLATE NOCASE",
                  " AND REMINDER > " + arg(1) + " COLLATE NOCASE"};
        break;
      case 1:
        before_ = {" AND NOTEDATE = " + arg(1) + " AND _id < " + arg(2), " AND NOTEDATE < " + arg(1)};
        after_ = {" AND NOTEDATE = " + arg(1) + " AND _id > " + arg(2), " AND NOTEDATE > " + arg(1)};
        break;
      case 2:
        after_ = {" AND REMINDERDATE IS " + arg(1) + " AND NOTEDATE = " + arg(2) + " AND _id > " + arg(3),
                  " AND REMINDERDATE IS " + arg(1) + " AND NOTEDATE < " + arg(2),
                  " AND REMINDERDATE > " + arg(1)};  // IS NOT NULL after a row without a date
        break;
      default:
        before_ = {" AND TOPIC = " + arg(1) + " COLLATE NOCASE AND NOTEDATE = " + arg(2) + " AND _id < " + arg(3),
                   " AND TOPIC = " + arg(1) + " COLLATE NOCASE AND NOTEDATE < " + arg(2),
                   " AND TOPIC < " + arg(1) + " COLLATE NOCASE"};
        after_ = {" AND TOPIC = " + arg(1) + " COLLATE NOCASE AND NOTEDATE = " + arg(2) + " AND _id > " + arg(3),
                  " AND TOPIC = " + arg(1) + " COLLATE NOCASE AND NOTEDATE > " + arg(2),
                  " AND TOPIC > " + arg(1) + " COLLATE NOCASE"};
        break;
    }
  }
  ~Keyset() {
    for (auto& [sql, st] : stmts_) sqlite3_finalize(st);
  }

  // The tab's first page; the last row read is kept.
  int FirstPage() {
    last_.reset();
    sqlite3_stmt* st = Prepare(select_ + order_ + std::to_string(kPage));
    if (today_) sqlite3_bind_text(st, 1, Iso(kToday + 3).c_str(), -1, SQLITE_TRANSIENT);
    return Run(st);
  }
  // Up to a page of the rows after `from`; the last row read is kept.
  int PageAfter(const Row& from) { return Read(from, after_, order_, kPage); }
  // Up to `rows` rows before `from`, nearest first (not in Done Items, whose
  // mixed directions the refill never needs to read back over).
  int RowsBefore(const Row& from, int rows) { return tab_ == 2 ? 0 : Read(from, before_, backOrder_, rows); }
  const std::optional<Row>& last() const { return last_; }

 private:
  int Read(const Row& from, const std::vector<std::string>& ranges, const std::string& order, int rows) {
    int got = 0;
    for (std::string cond : ranges) {
      if (tab_ == 2 && !from.reminderdate && cond == ranges.back()) cond = " AND REMINDERDATE IS NOT NULL";
      sqlite3_stmt* st = Prepare(select_ + cond + order + std::to_string(rows - got));
      int i = 1;
      if (today_) sqlite3_bind_text(st, i++, Iso(kToday + 3).c_str(), -1, SQLITE_TRANSIENT);
      switch (tab_) {
        case 0: Bind(st, i, from.reminder); Bind(st, i + 1, from.topic); sqlite3_bind_int64(st, i + 2, from.id); break;
        case 1: Bind(st, i, from.notedate); sqlite3_bind_int64(st, i + 1, from.id); break;
        case 2: Bind(st, i, from.reminderdate); Bind(st, i + 1, from.notedate); sqlite3_bind_int64(st, i + 2, from.id); break;
        default: Bind(st, i, from.topic); Bind(st, i + 1, from.notedate); sqlite3_bind_int64(st, i + 2, from.id); break;
      }
      got += Run(st);
      if (got >= rows) break;
    }
    return got;
  }
  sqlite3_stmt* Prepare(const std::string& sql) {
    sqlite3_stmt*& st = stmts_[sql];
    if (!st && sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
      std::fprintf(stderr, "%s: %s\n", sql.c_str(), sqlite3_errmsg(db_));
      std::exit(1);
    }
    return st;
  }
  static void Bind(sqlite3_stmt* st, int i, const std::optional<std::string>& v) {
    if (v) sqlite3_bind_text(st, i, v->c_str(), -1, SQLITE_TRANSIENT);
    else sqlite3_bind_null(st, i);
  }
  // Steps through the rows of `st` (bound already), keeping the last one.
  int Run(sqlite3_stmt* st) {
    int got = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      for (int c = 0; c < 10; ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
      auto text = [&](int c) {
        const auto* v = sqlite3_column_text(st, c);
        return v ? std::optional<std::string>(reinterpret_cast<const char*>(v)) : std::nullopt;
      };
      last_ = Row{sqlite3_column_int64(st, 0), text(3).value_or(""), text(2).value_or(""), text(4).value_or(""), text(5)};
      ++got;
    }
    sqlite3_reset(st);
    return got;
  }

  sqlite3* db_;
  int tab_;
  std::string select_, order_, backOrder_;
  bool today_ = false;
  std::vector<std::string> after_, before_;
  std::map<std::string, sqlite3_stmt*> stmts_;
  std::optional<Row> last_;
};

// Page after page from the last row read, back to the first page (untimed)
// at the end of the order.
void Sql_PageDown(benchmark::State& state) {
  const int tab = static_cast<int>(state.range(1));
  Keyset keyset(Sql(static_cast<int>(state.range(0))), tab);
  keyset.FirstPage();
  for (auto _ : state) {
    if (!keyset.last() || keyset.PageAfter(*keyset.last()) == 0) {
      state.PauseTiming();
      keyset.FirstPage();
      state.ResumeTiming();
    }
  }
  state.SetLabel(kTabNames[tab]);
}

void List_ScrollBottom(benchmark::State& state) {
  ListHandle& h = List(static_cast<int>(state.range(0)));
  const int tab = static_cast<int>(state.range(1));
  h.lists.Select(tab + 1);
  for (auto _ : state) {
    h.view->SetToLast();
    benchmark::DoNotOptimize(ReadRows(*h.view, false));
  }
  state.SetLabel(kTabNames[tab]);
  PeakRss(state);
}

void Sql_ScrollBottom(benchmark::State& state) {
  sqlite3* db = Sql(static_cast<int>(state.range(0)));
  const Tab& t = kTabs[state.range(1)];
  const std::string sql = std::string("SELECT ") + kColumns + " FROM notes WHERE " + t.sqlWhere + " ORDER BY " +
                          Reversed(t.sqlOrder) + " LIMIT 20";
  const bool today = std::string(t.sqlWhere).find("?1") != std::string::npos;
  for (auto _ : state) benchmark::DoNotOptimize(RunSql(db, sql, today ? std::vector{Iso(kToday + 3)} : std::vector<std::string>{}));
  state.SetLabel(kTabNames[state.range(1)]);
}

// --- Everything: thumb drag to 50 through the step object, locator jump ---
std::string TopicAt(ListHandle& h, bool last) {
  h.view->SetReadAhead(1);
  last ? h.view->SetToLast() : h.view->SetToFirst();
  (last ? h.view->Previous() : h.view->Next());
  return ReadText(h.buf.data(), TheNotes().F(TheNotes().topic));
}

void List_ThumbDrag50(benchmark::State& state) {
  ListHandle& h = List(static_cast<int>(state.range(0)));
  h.lists.Select(4);
  for (auto _ : state) {
    // The step object's limits are the first and last keys of the order.
    h.scale.KeyScaleSetLimit(TopicAt(h, false), TopicAt(h, true));
    WriteText(h.buf.data(), TheNotes().F(TheNotes().topic), h.scale.KeyScaleGetValue(50));
    h.view->SetReadAhead(kPage);
    if (!h.view->SetToKeyValues(1).ok()) std::exit(1);
    benchmark::DoNotOptimize(ReadRows(*h.view, true));
  }
  PeakRss(state);
}

void Sql_ThumbDrag50(benchmark::State& state) {
  sqlite3* db = Sql(static_cast<int>(state.range(0)));
  ListHandle& h = List(static_cast<int>(state.range(0)));
  h.lists.Select(4);
  h.scale.KeyScaleSetLimit(TopicAt(h, false), TopicAt(h, true));
  const std::string at = h.scale.KeyScaleGetValue(50);
  const std::string ends = "SELECT TOPIC FROM notes ORDER BY TOPIC COLLATE NOCASE, NOTEDATE, _id LIMIT 1";
  const std::string endsBack = "SELECT TOPIC FROM notes ORDER BY TOPIC COLLATE NOCASE DESC, NOTEDATE DESC, _id DESC LIMIT 1";
  const std::string sql = std::string("SELECT ") + kColumns +
                          " FROM notes WHERE TOPIC >= ?1 COLLATE NOCASE ORDER BY TOPIC COLLATE NOCASE, NOTEDATE, _id LIMIT 20";
  for (auto _ : state) {
    RunSql(db, ends, {});
    RunSql(db, endsBack, {});
    benchmark::DoNotOptimize(RunSql(db, sql, {at}));
  }
}

const char* kLocatorTexts[] = {"ka", "mishi", "ru", "ta lo", "zozo", "pe", "gu", "vo"};

void List_LocatorJump(benchmark::State& state) {
  ListHandle& h = List(static_cast<int>(state.range(0)));
  h.lists.Select(4);
  h.view->SetReadAhead(kPage);
  int i = 0;
  for (auto _ : state) {
    WriteText(h.buf.data(), TheNotes().F(TheNotes().topic), kLocatorTexts[i++ % 8]);
    if (!h.view->SetToKeyValues(1).ok()) std::exit(1);
    benchmark::DoNotOptimize(ReadRows(*h.view, true));
  }
  PeakRss(state);
}

void Sql_LocatorJump(benchmark::State& state) {
  sqlite3* db = Sql(static_cast<int>(state.range(0)));
  const std::string sql = std::string("SELECT ") + kColumns +
                          " FROM notes WHERE TOPIC >= ?1 COLLATE NOCASE ORDER BY TOPIC COLLATE NOCASE, NOTEDATE, _id LIMIT 20";
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(RunSql(db, sql, {kLocatorTexts[i++ % 8]}));
}

// --- Refill after an insert: add a note, read the page from it, take it out again ---

// The note each refill case adds (the plain query's INSERT adds the same): a
// current reminder, which passes every tab but two.
void FillAdded(char* buf) {
  Notes& n = TheNotes();
  ClearRecord(buf, n.layout);
  WriteText(buf, n.F(n.topic), "kalo mishi");
  WriteText(buf, n.F(n.reminder), "N");
  WriteDate(buf, n.F(n.notedate), kToday - 100);
  WriteDate(buf, n.F(n.reminderdate), kToday);
  WriteText(buf, n.F(n.mainmemo), "memo");
  WriteText(buf, n.F(n.done), "N");
}

void List_RefillAfterInsert(benchmark::State& state) {
  ListHandle& h = List(static_cast<int>(state.range(0)));
  const int tab = static_cast<int>(state.range(1));
  h.lists.Select(tab + 1);
  for (auto _ : state) {
    state.PauseTiming();
    FillAdded(h.buf.data());
    const bool added = h.file->Add().ok();
    const std::optional<RowId> id = h.file->CurrentRowId();
    state.ResumeTiming();
    h.view->Flush();
    h.view->SetReadAhead(kPage);
    if (!h.view->SetToKeyValues(h.lists.ViewOrderComponents()).ok()) std::exit(1);
    // The page from the note on; when the order ends first, the rows before
    // it that fill the page.
    std::optional<ViewPosition> first;
    int got = 0;
    for (; got < kPage && h.view->Next().ok(); ++got) {
      if (!first) first = h.view->Position();
    }
    if (got < kPage && first && h.view->SetToPosition(*first).ok()) got += ReadRows(*h.view, false, kPage - got);
    benchmark::DoNotOptimize(got);
    state.PauseTiming();
    // The note added, not the last one read.
    if (added && id && h.file->GetAt(*id).ok() && !h.file->Delete().ok()) std::exit(1);
    state.ResumeTiming();
  }
  state.SetLabel(kTabNames[tab]);
  PeakRss(state);
}

// The page from the note added on, where it stands in the tab's order (a
// note that the tab's filter refuses: where it would stand), and when the
// order ends first, the rows before it that fill the page. Done Items puts
// its done notes after every note not done: there the page is the first one.
void Sql_RefillAfterInsert(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const int tab = static_cast<int>(state.range(1));
  List(rows);
  sqlite3* db = nullptr;
  sqlite3_open_v2(NotesFile(rows).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_busy_timeout(db, 10000);
  sqlite3_stmt* ins = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO notes (TOPIC, REMINDER, NOTEDATE, REMINDERDATE, MAINMEMO, DONE, URL, EMAILADDRESS) "
                     "VALUES ('kalo mishi', 'N', ?1, ?2, 'memo', 'N', '', '')",
                     -1, &ins, nullptr);
  Keyset keyset(db, tab);
  for (auto _ : state) {
    state.PauseTiming();
    sqlite3_bind_text(ins, 1, Iso(kToday - 100).c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(ins, 2, Iso(kToday).c_str(), -1, SQLITE_TRANSIENT);
    const int inserted = sqlite3_step(ins);
    sqlite3_reset(ins);
    if (inserted != SQLITE_DONE) {
      state.SkipWithError(sqlite3_errmsg(db));
      break;
    }
    const sqlite3_int64 id = sqlite3_last_insert_rowid(db);
    state.ResumeTiming();
    if (tab == 2) {
      benchmark::DoNotOptimize(keyset.FirstPage());
    } else {
      // The page from the note on; when the order ends first, the rows
      // before it that fill the page, as the list fills it.
      const int got = keyset.PageAfter(Keyset::Row{id - 1, "N", "kalo mishi", Iso(kToday - 100), Iso(kToday)});
      if (got < kPage) {
        benchmark::DoNotOptimize(
            keyset.RowsBefore(Keyset::Row{id, "N", "kalo mishi", Iso(kToday - 100), Iso(kToday)}, kPage - got));
      }
    }
    state.PauseTiming();
    if (sqlite3_exec(db, ("DELETE FROM notes WHERE _id = " + std::to_string(id)).c_str(), nullptr, nullptr, nullptr) !=
        SQLITE_OK) {
      state.SkipWithError(sqlite3_errmsg(db));
      break;
    }
    state.ResumeTiming();
  }
  sqlite3_finalize(ins);
  sqlite3_close(db);
  state.SetLabel(kTabNames[tab]);
}

// --- The list as the program drives it ---

// A list window of 20 rows over the notes: the main list's columns, its
// topic entry and its buttons.
constexpr const char* kBrowseWindow = R"(window
  title "Notes"
  size 400 260
control 1 entry "?TOPIC"
  at 2 2 100 10
control 2 list "?BROWSE"
  at 2 16 396 210
  vscroll
  column 50 left 0 "Reminder" left "@D17B"
  column 50 left 0 "Noted" left "@d17"
  column 120 left 0 "Topic" left "@s60"
  column 170 left 0 "Memo" left "@s255"
control 3 button "?INSERT"
  at 2 240 40 14
  text "&Add New Note"
control 4 button "?CHANGE"
  at 44 240 40 14
  text "&Change"
control 5 button "?DELETE"
  at 86 240 40 14
  text "&Delete"
)";
constexpr int kTopicEntry = 1, kBrowseList = 2, kInsertButton = 3;

// The window's procedure as far as the browse needs it: its form adds the
// note that the case gives (untimed).
class BenchListWindow : public WindowController {
 public:
  explicit BenchListWindow(Window& w) : WindowController(w) {}
  Response WindowRunChild(std::uint16_t, Request request) override {
    if (request != Request::Insert || !form) return Response::Cancelled;
    return form() ? Response::Completed : Response::Cancelled;
  }
  std::function<bool()> form;
};

struct BrowseHandle : NotesHandle {
  std::unique_ptr<Window> window;
  std::unique_ptr<BenchListWindow> procedure;
  BrowseManager browse;
  KeyScale step;
  EntryKeyLocator notesOnlyLocator, everythingLocator;
  QueryByExample query;  // the main list's Find By items
};

ScriptedDisplay& BenchDisplay() {
  static ScriptedDisplay* display = [] {
    auto* d = new ScriptedDisplay;
    Services services = InstalledServices();
    services.display = d;
    InstallServices(services);
    return d;
  }();
  return *display;
}

// The browse over a file of `rows` notes, set up as the main list sets up
// its own (orders, filters, step object, locators, columns), window open.
BrowseHandle& Browse(int rows) {
  static std::map<int, BrowseHandle*> handles;  // kept to the end of the run
  BrowseHandle*& h = handles[rows];
  if (h) return *h;
  List(rows);  // makes the file and the views' indexes
  BenchDisplay();
  h = new BrowseHandle;
  h->Open(rows);
  Notes& n = TheNotes();
  Result<std::unique_ptr<Window>> built = BuildWindowFromText(kBrowseWindow, "BenchList");
  if (!built.ok()) {
    std::fprintf(stderr, "window: %s\n", built.status().text().c_str());
    std::exit(1);
  }
  h->window = std::move(built.value());
  h->procedure = std::make_unique<BenchListWindow>(*h->window);
  BrowseManager& b = h->browse;
  b.SetFormButtons(kInsertButton, 4, 5);
  b.SetFormItemsInPopup(true);
  b.BrowseInit(kBrowseList, *h->view, *h->file, h->names, *h->procedure);
  h->window->Open();
  b.BrowseDefineOrder(nullptr, n.keys[0]);
  b.ViewSetFilter(kTabs[0].filter);
  b.BrowseAttachLocator(h->notesOnlyLocator, kTopicEntry);
  b.BrowseDefineOrder(nullptr, n.keys[2]);
  b.ViewSetFilter(kTabs[1].filter);
  b.BrowseDefineOrder(nullptr, n.keys[3]);
  b.ViewSetFilter(kTabs[2].filter);
  b.ViewAppendOrder(kTabs[2].appended);
  h->step.KeyScaleInit(KeyScaleUpper, KeyScaleCharacterSetMode);
  b.BrowseDefineOrder(&h->step, n.keys[1]);
  b.ViewAppendOrder(kTabs[3].appended);
  b.BrowseAttachLocator(h->everythingLocator, kTopicEntry);
  b.BrowseMapColumn(n.reminderdate, 1, "@D17B");
  b.BrowseMapColumn(n.notedate, 2, "@d17");
  b.BrowseMapColumn(n.topic, 3, "@s60");
  b.BrowseMapColumn(n.mainmemo, 4, "@s255");
  b.BrowseMapColumn(n.done, 0);
  b.BrowseMapColumn(n.reminder, 0);
  h->query.QueryInit(nullptr, nullptr, nullptr, "Main");
  h->query.QueryDefineField("UPPER(sno:MAINMEMO)", "3: Memo Body", "@s60", true);
  h->query.QueryDefineField("UPPER(sno:NOTEDATE)", "2: Note Date", "@D1B", true);
  h->query.QueryDefineField("UPPER(sno:TOPIC)", "1: Topic", "@s60", true);
  b.SetQuery(0, h->query);
  for (int tab = 4; tab >= 1; --tab) b.BrowseSelectOrder(tab, true);
  if (b.VisibleRows() != kPage) {
    std::fprintf(stderr, "the list shows %d rows, not %d\n", b.VisibleRows(), kPage);
    std::exit(1);
  }
  return *h;
}

void Send(BrowseHandle& h, int code, int control, std::int64_t data = 0) {
  Event e;
  e.code = code;
  e.window = h.window->Id();
  e.control = control;
  e.data = data;
  h.browse.TakeEvent(e);
}

// The list emptied, then the tab chosen: the first fill of the tab.
void Browse_FirstFill(benchmark::State& state) {
  BrowseHandle& h = Browse(static_cast<int>(state.range(0)));
  const int tab = static_cast<int>(state.range(1));
  for (auto _ : state) {
    h.browse.ClearRows();
    h.browse.BrowseSelectOrder(tab + 1, true);
    benchmark::DoNotOptimize(h.browse.Rows().size());
  }
  state.SetLabel(kTabNames[tab]);
  PeakRss(state);
}

// Page down again and again; back to the top (untimed) at the end of the order.
void Browse_PageDown(benchmark::State& state) {
  BrowseHandle& h = Browse(static_cast<int>(state.range(0)));
  const int tab = static_cast<int>(state.range(1));
  h.browse.BrowseSelectOrder(tab + 1, true);
  Send(h, EventCode::ScrollTop, kBrowseList);
  for (auto _ : state) {
    const ViewPosition last = h.browse.Rows().empty() ? ViewPosition() : h.browse.Rows().back().position;
    Send(h, EventCode::PageDown, kBrowseList);
    if (h.browse.Rows().empty() || h.browse.Rows().back().position == last) {
      state.PauseTiming();
      Send(h, EventCode::ScrollTop, kBrowseList);
      state.ResumeTiming();
    }
  }
  state.SetLabel(kTabNames[tab]);
  PeakRss(state);
}

void Browse_ScrollBottom(benchmark::State& state) {
  BrowseHandle& h = Browse(static_cast<int>(state.range(0)));
  const int tab = static_cast<int>(state.range(1));
  h.browse.BrowseSelectOrder(tab + 1, true);
  for (auto _ : state) Send(h, EventCode::ScrollBottom, kBrowseList);
  state.SetLabel(kTabNames[tab]);
  PeakRss(state);
}

// Everything: the thumb dragged to 50 (the step object's value there, the
// list refilled around it, the step object's limits read again).
void Browse_ThumbDrag50(benchmark::State& state) {
  BrowseHandle& h = Browse(static_cast<int>(state.range(0)));
  h.browse.BrowseSelectOrder(4, true);
  for (auto _ : state) Send(h, EventCode::ScrollDrag, kBrowseList, 50);
  PeakRss(state);
}

// Everything under a query, passing one note in 144, spread over the whole
// order: the thumb dragged to 50 (the step object's value there, the list
// refilled around it), the step object's limits read through the query.
// The memo's first nine characters: the database tests the part of it that
// it can (the text occurs in the memo), or, case ignored on the part, none.
struct DragQuery {
  const char* name;
  const char* filter;  // the query's filter
  const char* where;   // the same test in plain SQL
};
const DragQuery kDragQueries[] = {
    {"TestedInSql", "SUB(SNO:MAINMEMO,1,9) = 'memo kalo'", "substr(MAINMEMO, 1, 9) = 'memo kalo'"},
    {"NotTestedInSql", "UPPER(SUB(SNO:MAINMEMO,1,9)) = 'MEMO KALO'", "upper(substr(MAINMEMO, 1, 9)) = 'MEMO KALO'"},
};

void Browse_ThumbDrag50Query(benchmark::State& state) {
  BrowseHandle& h = Browse(static_cast<int>(state.range(0)));
  const DragQuery& q = kDragQueries[state.range(1)];
  h.browse.ViewSetOrderFilter(4, kQueryFilterId, q.filter);
  h.browse.BrowseSelectOrder(4, true);
  for (auto _ : state) Send(h, EventCode::ScrollDrag, kBrowseList, 50);
  h.browse.ViewSetOrderFilter(4, kQueryFilterId, "");
  h.browse.BrowseSelectOrder(4, true);
  state.SetLabel(q.name);
  PeakRss(state);
}

void Sql_ThumbDrag50Query(benchmark::State& state) {
  sqlite3* db = Sql(static_cast<int>(state.range(0)));
  BrowseHandle& h = Browse(static_cast<int>(state.range(0)));
  const DragQuery& q = kDragQueries[state.range(1)];
  h.browse.ViewSetOrderFilter(4, kQueryFilterId, q.filter);
  h.browse.BrowseSelectOrder(4, true);
  const std::string at = h.step.KeyScaleGetValue(50);
  h.browse.ViewSetOrderFilter(4, kQueryFilterId, "");
  h.browse.BrowseSelectOrder(4, true);
  const std::string where = std::string(" FROM notes WHERE ") + q.where;
  const std::string ends = "SELECT TOPIC" + where + " ORDER BY TOPIC COLLATE NOCASE, NOTEDATE, _id LIMIT 1";
  const std::string endsBack = "SELECT TOPIC" + where + " ORDER BY TOPIC COLLATE NOCASE DESC, NOTEDATE DESC, _id DESC LIMIT 1";
  const std::string sql = std::string("SELECT ") + kColumns + where +
                          " AND TOPIC >= ?1 COLLATE NOCASE ORDER BY TOPIC COLLATE NOCASE, NOTEDATE, _id LIMIT 20";
  for (auto _ : state) {
    RunSql(db, ends, {});
    RunSql(db, endsBack, {});
    benchmark::DoNotOptimize(RunSql(db, sql, {at}));
  }
  state.SetLabel(q.name);
}

// Everything under a query that the database cannot test and that passes
// one note of the file, or none: the query applied (the list emptied and
// filled again from the first note). Each reads the whole order; the plain
// query scans the whole file once.
std::string OneNoteMemo(int rows) {
  // The memo of the note in the middle of the file, which no other note has.
  static std::map<int, std::string> found;
  if (found.count(rows)) return found[rows];
  sqlite3* db = Sql(rows);
  sqlite3_stmt* st = nullptr;
  std::string memo;
  if (sqlite3_prepare_v2(db, "SELECT MAINMEMO, (SELECT count(*) FROM notes n WHERE n.MAINMEMO = m.MAINMEMO) FROM notes m WHERE _id >= ?1 LIMIT 50", -1, &st, nullptr) == SQLITE_OK) {
    sqlite3_bind_int(st, 1, rows / 2);
    while (memo.empty() && sqlite3_step(st) == SQLITE_ROW) {
      if (sqlite3_column_int(st, 1) == 1) memo = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    }
  }
  sqlite3_finalize(st);
  if (memo.empty()) {
    std::fprintf(stderr, "no note with a memo of its own near the middle\n");
    std::exit(1);
  }
  for (char& c : memo) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return found[rows] = memo;
}

// The query's filter and plain SQL test for case `which`: 0 one note, 1 none.
std::pair<std::string, std::string> RareQuery(int rows, int which) {
  const std::string memo = which == 0 ? OneNoteMemo(rows) : "NO SUCH MEMO";
  const std::string n = std::to_string(memo.size());
  return {"UPPER(SUB(SNO:MAINMEMO,1," + n + ")) = '" + memo + "'",
          "upper(substr(MAINMEMO, 1, " + n + ")) = '" + memo + "'"};
}
const char* kRareNames[] = {"OneNote", "NoNote"};

void Browse_RareQuery(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  BrowseHandle& h = Browse(rows);
  h.browse.ViewSetOrderFilter(4, kQueryFilterId, RareQuery(rows, static_cast<int>(state.range(1))).first);
  int shown = 0;
  for (auto _ : state) {
    h.browse.ClearRows();
    h.browse.BrowseSelectOrder(4, true);
    shown = static_cast<int>(h.browse.Rows().size());
  }
  h.browse.ViewSetOrderFilter(4, kQueryFilterId, "");
  h.browse.BrowseSelectOrder(4, true);
  state.SetLabel(std::string(kRareNames[state.range(1)]) + " (rows shown: " + std::to_string(shown) + ")");
  PeakRss(state);
}

void Sql_RareQuery(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  sqlite3* db = Sql(rows);
  const std::string sql = std::string("SELECT ") + kColumns + " FROM notes WHERE " +
                          RareQuery(rows, static_cast<int>(state.range(1))).second +
                          " ORDER BY TOPIC COLLATE NOCASE, NOTEDATE, _id LIMIT 20";
  int shown = 0;
  for (auto _ : state) shown = RunSql(db, sql, {});
  state.SetLabel(std::string(kRareNames[state.range(1)]) + " (rows shown: " + std::to_string(shown) + ")");
}

// Find By on Everything, as the user waits for it: the criteria that OK in
// the query dialog takes, applied to the list (the filter set, the list
// filled around its place, the step object's limits read, the popup built
// again). Each round starts from the list without a query (untimed), so
// that nothing found by an earlier round is reused. Not timed here: the
// query dialog's close before the list is filled, which remembers the query
// as "tsMRU" in the settings file (a durable write whatever the query and
// the notes file; settings_bench's BM_SaveLastQuery times it).
// The plain query is what a person typing the same test into a SQLite shell
// or browser waits for to see the rows the list shows: the statement
// prepared from its text, the values bound, stepped through to its end and
// finalized, every round (only the text is built once), its rows in the
// list's order (Everything's: topic without regard to case, note date, row)
// and as many as the list shows (LIMIT 20), so that the database reads every
// row that passes and sorts them before the first one comes.
// With QUILLORA_BENCH_FINDBY_5M set (non-empty), the Find By cases also run
// on a file of 5 000 000 notes (made once, several minutes; not part of the
// usual run).
struct FindBy {
  const char* name;
  std::vector<QueryCriterion> criteria;
  std::string where;  // the plain query's test; ?1, ?2 bound to `binds`
  std::vector<std::string> binds;
};

// The topic of the note in the middle of the file.
std::string MiddleTopic(int rows) {
  static std::map<int, std::string> found;
  if (found.count(rows)) return found[rows];
  sqlite3* db = Sql(rows);
  sqlite3_stmt* st = nullptr;
  std::string topic;
  if (sqlite3_prepare_v2(db, "SELECT TOPIC FROM notes WHERE _id = ?1", -1, &st, nullptr) == SQLITE_OK) {
    sqlite3_bind_int(st, 1, rows / 2);
    if (sqlite3_step(st) == SQLITE_ROW) topic = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  }
  sqlite3_finalize(st);
  for (char& c : topic) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return found[rows] = topic;
}

FindBy FindByCase(int rows, int which) {
  const std::string memo = OneNoteMemo(rows), topic = MiddleTopic(rows);
  const DayNumber day = kToday - 400;
  const std::string from = std::to_string(day), to = std::to_string(day + 1);
  const std::string none = std::to_string(kToday + 400);
  switch (which) {
    case 0: return {"MemoContainsOne", {{"3: Memo Body", "Contains", memo, ""}}, "instr(upper(MAINMEMO), ?1) > 0", {memo}};
    case 1: return {"MemoContainsNone", {{"3: Memo Body", "Contains", "NOSUCHWORD", ""}}, "instr(upper(MAINMEMO), ?1) > 0", {"NOSUCHWORD"}};
    case 2: return {"TopicBegins", {{"1: Topic", "Begins", topic, ""}},
                    "substr(upper(TOPIC), 1, " + std::to_string(topic.size()) + ") = ?1", {topic}};
    case 3: return {"TopicBeginsNone", {{"1: Topic", "Begins", "QQQ", ""}}, "substr(upper(TOPIC), 1, 3) = ?1", {"QQQ"}};
    case 4: return {"TopicEquals", {{"1: Topic", "=", topic, ""}}, "TOPIC = ?1 COLLATE NOCASE", {topic}};
    case 5: return {"NoteDateRange", {{"2: Note Date", ">=", from, ""}, {"2: Note Date", "<=", to, ""}},
                    "NOTEDATE BETWEEN ?1 AND ?2", {Iso(day), Iso(day + 1)}};
    default: return {"NoteDateRangeNone", {{"2: Note Date", ">=", none, ""}, {"2: Note Date", "<=", none, ""}},
                     "NOTEDATE BETWEEN ?1 AND ?2", {Iso(kToday + 400), Iso(kToday + 400)}};
  }
}
constexpr int kFindByCases = 7;

// The timed part of a Find By round, a function of its own so that a
// profile can tell it from the untimed set-up around it.
// Gives the rows shown.
[[gnu::noinline]] int ApplyFindBy(BrowseHandle& h) {
  h.browse.BrowseApplyQueryFilter();
  return static_cast<int>(h.browse.Rows().size());
}

void Browse_FindBy(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  BrowseHandle& h = Browse(rows);
  const FindBy f = FindByCase(rows, static_cast<int>(state.range(1)));
  h.browse.BrowseSelectOrder(4, true);
  int shown = 0;
  for (auto _ : state) {
    state.PauseTiming();
    h.query.QueryClearLimits({}, true);
    h.browse.BrowseApplyQueryFilter();
    h.query.QuerySetCriteria(f.criteria);
    state.ResumeTiming();
    shown = ApplyFindBy(h);
  }
  h.query.QueryClearLimits({}, true);
  h.browse.BrowseApplyQueryFilter();
  state.SetLabel(std::string(f.name) + " (rows shown: " + std::to_string(shown) + ")");
  PeakRss(state);
}

void Sql_FindBy(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  sqlite3* db = Sql(rows);
  const FindBy f = FindByCase(rows, static_cast<int>(state.range(1)));
  const std::string sql = std::string("SELECT ") + kColumns + " FROM notes WHERE " + f.where +
                          " ORDER BY TOPIC COLLATE NOCASE, NOTEDATE, _id LIMIT 20";
  int shown = 0;
  for (auto _ : state) shown = RunSqlOnce(db, sql, f.binds);
  state.SetLabel(std::string(f.name) + " (rows shown: " + std::to_string(shown) + ")");
}

// Everything: a topic typed into the entry and accepted.
void Browse_LocatorJump(benchmark::State& state) {
  BrowseHandle& h = Browse(static_cast<int>(state.range(0)));
  h.browse.BrowseSelectOrder(4, true);
  int i = 0;
  for (auto _ : state) {
    h.everythingLocator.SetTypedText(kLocatorTexts[i++ % 8]);
    Send(h, EventCode::Accepted, kTopicEntry);
  }
  PeakRss(state);
}

// A note added through the form (untimed) and the list refilled around it;
// the note taken out again (untimed).
void Browse_RefillAfterInsert(benchmark::State& state) {
  BrowseHandle& h = Browse(static_cast<int>(state.range(0)));
  const int tab = static_cast<int>(state.range(1));
  h.browse.BrowseSelectOrder(tab + 1, true);
  std::optional<RowId> added;
  h.procedure->form = [&] {
    state.PauseTiming();
    FillAdded(h.buf.data());
    const bool ok = h.file->Add().ok();
    added = h.file->CurrentRowId();
    state.ResumeTiming();
    return ok;
  };
  for (auto _ : state) {
    state.PauseTiming();
    Send(h, EventCode::NewSelection, kBrowseList, 1);  // the note added takes the top row
    state.ResumeTiming();
    Send(h, EventCode::Accepted, kInsertButton);
    state.PauseTiming();
    if (added && h.file->GetAt(*added).ok() && !h.file->Delete().ok()) std::exit(1);
    added.reset();
    state.ResumeTiming();
  }
  h.procedure->form = nullptr;
  state.SetLabel(kTabNames[tab]);
  PeakRss(state);
}

void Tabs(benchmark::internal::Benchmark* b) {
  for (int rows : {10000, 1000000})
    for (int tab = 0; tab < 4; ++tab) b->Args({rows, tab});
  b->Unit(benchmark::kMicrosecond);
}
void TwoKinds(benchmark::internal::Benchmark* b) {
  for (int rows : {10000, 1000000})
    for (int kind = 0; kind < 2; ++kind) b->Args({rows, kind});
  b->Unit(benchmark::kMicrosecond);
}
void FindByCases(benchmark::internal::Benchmark* b) {
  std::vector<int> sizes{10000, 1000000};
  if (const char* big = std::getenv("QUILLORA_BENCH_FINDBY_5M"); big && *big) sizes.push_back(5000000);
  for (int rows : sizes)
    for (int which = 0; which < kFindByCases; ++which) b->Args({rows, which});
  b->Unit(benchmark::kMicrosecond);
}
void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
}

BENCHMARK(Browse_FirstFill)->Apply(Tabs);
BENCHMARK(List_FirstFill)->Apply(Tabs);
BENCHMARK(Sql_FirstFill)->Apply(Tabs);
BENCHMARK(Browse_PageDown)->Apply(Tabs);
BENCHMARK(List_PageDown)->Apply(Tabs);
BENCHMARK(Sql_PageDown)->Apply(Tabs);
BENCHMARK(Browse_ScrollBottom)->Apply(Tabs);
BENCHMARK(List_ScrollBottom)->Apply(Tabs);
BENCHMARK(Sql_ScrollBottom)->Apply(Tabs);
BENCHMARK(Browse_ThumbDrag50)->Apply(Sizes);
BENCHMARK(List_ThumbDrag50)->Apply(Sizes);
BENCHMARK(Sql_ThumbDrag50)->Apply(Sizes);
BENCHMARK(Browse_ThumbDrag50Query)->Apply(TwoKinds);
BENCHMARK(Sql_ThumbDrag50Query)->Apply(TwoKinds);
BENCHMARK(Browse_RareQuery)->Apply(TwoKinds);
BENCHMARK(Sql_RareQuery)->Apply(TwoKinds);
BENCHMARK(Browse_FindBy)->Apply(FindByCases);
BENCHMARK(Sql_FindBy)->Apply(FindByCases);
BENCHMARK(Browse_LocatorJump)->Apply(Sizes);
BENCHMARK(List_LocatorJump)->Apply(Sizes);
BENCHMARK(Sql_LocatorJump)->Apply(Sizes);
BENCHMARK(Browse_RefillAfterInsert)->Apply(Tabs);
BENCHMARK(List_RefillAfterInsert)->Apply(Tabs);
BENCHMARK(Sql_RefillAfterInsert)->Apply(Tabs);

}  // namespace
}  // namespace quillora

BENCHMARK_MAIN();
