#pragma once
// What the benchmarks share: the folder where generated notes files are kept
// between runs, a notes-like record layout for the store-level benchmarks, a
// made-up word, and the one-time writing of a notes file of n rows.

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/store/RecordFile.h"
#include "platform/store/RecordLayout.h"

namespace quillora::bench {

// $QUILLORA_BENCH_DIR, or <temp>/quillora-bench; made when missing.
inline std::filesystem::path BenchDir() {
  const char* env = std::getenv("QUILLORA_BENCH_DIR");
  std::filesystem::path dir =
      env && *env ? std::filesystem::path(env) : std::filesystem::temp_directory_path() / "quillora-bench";
  std::filesystem::create_directories(dir);
  return dir;
}

// Makes the files this process opens skip flushing to the disk: the
// benchmarks that add and take out a note around each timed refill would
// otherwise spend nearly all their run waiting for two flushes per round,
// none of it timed. Everything else (the log, its index, locks, reads) is
// SQLite's own. Call before any file is opened.
inline void SkipDiskFlushes() {
  static sqlite3_vfs vfs;
  static const sqlite3_vfs* base = nullptr;
  if (base) return;
  base = sqlite3_vfs_find(nullptr);
  if (!base) return;
  vfs = *base;
  vfs.zName = "quillora-bench-noflush";
  // One copy of each method table the base hands out, with xSync a no-op.
  struct Methods {
    const sqlite3_io_methods* from;
    sqlite3_io_methods to;
  };
  static std::vector<std::unique_ptr<Methods>> copies;
  vfs.xOpen = [](sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    const int rc = base->xOpen(const_cast<sqlite3_vfs*>(base), name, file, flags, outFlags);
    if (rc != SQLITE_OK || !file->pMethods) return rc;
    Methods* m = nullptr;
    for (auto& c : copies) {
      if (c->from == file->pMethods) m = c.get();
    }
    if (!m) {
      copies.push_back(std::make_unique<Methods>(Methods{file->pMethods, *file->pMethods}));
      m = copies.back().get();
      m->to.xSync = [](sqlite3_file*, int) { return SQLITE_OK; };
    }
    file->pMethods = &m->to;
    return rc;
  };
  sqlite3_vfs_register(&vfs, 1);
}

// The notes file's layout and keys, as the store sees them.
struct Notes {
  RecordLayout layout{"notes"};
  std::size_t topic, reminder, notedate, reminderdate, mainmemo, done, url, email;
  std::size_t keys[4];
  Notes() {
    topic = layout.AddText("TOPIC", 60);
    reminder = layout.AddChar("REMINDER");
    notedate = layout.AddDate("NOTEDATE");
    reminderdate = layout.AddDate("REMINDERDATE");
    mainmemo = layout.AddText("MAINMEMO", 5050);
    done = layout.AddChar("DONE");
    url = layout.AddText("URL", 60);
    email = layout.AddText("EMAILADDRESS", 50);
    layout.SetBlob("IMAGE");
    keys[0] = layout.AddKey("SNOT", {reminder, reminderdate, topic});
    keys[1] = layout.AddKey("MAINKEY", {topic, notedate});
    keys[2] = layout.AddKey("ALLNOTES", {notedate});
    keys[3] = layout.AddKey("DONYET", {done, reminderdate});
  }
  const FieldDesc& F(std::size_t i) const { return layout.fields()[i]; }
};

inline Notes& TheNotes() {
  static Notes notes;
  return notes;
}

// A made-up word of two to four syllables.
inline std::string Word(std::mt19937& rng) {
  static const char* syllables[] = {"ka", "lo", "mi", "ne", "ru", "ta", "vo", "shi", "pe", "gu", "da", "zo"};
  std::string w;
  const int n = 2 + static_cast<int>(rng() % 3);
  for (int i = 0; i < n; ++i) w += syllables[rng() % 12];
  return w;
}

// The notes file `name` in BenchDir() with `rows` rows, written once (row i
// filled by `fill` into the record buffer, from one generator seeded with
// `seed`) and reused by later runs. Ends the benchmark when it cannot be made.
inline std::string NotesFile(const std::string& name, int rows, unsigned seed,
                             const std::function<void(std::mt19937&, int, char*)>& fill) {
  const std::string path = (BenchDir() / name).string();
  if (std::filesystem::exists(path)) {
    // The notes written have the row ids 1 to `rows`: a file that holds as
    // many notes, none above them, holds exactly those. One that a run cut
    // short left with a note added or taken out is made again.
    sqlite3* db = nullptr;
    sqlite3_stmt* count = nullptr;
    long long held = -1, highest = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT count(*), max(_id) FROM notes", -1, &count, nullptr) == SQLITE_OK &&
        sqlite3_step(count) == SQLITE_ROW) {
      held = sqlite3_column_int64(count, 0);
      highest = sqlite3_column_int64(count, 1);
    }
    sqlite3_finalize(count);
    sqlite3_close(db);
    if (held == rows && highest == rows) return path;
    std::fprintf(stderr, "%s does not hold the notes written: making it again\n", path.c_str());
    for (const char* end : {"", "-wal", "-shm", ".lck"}) std::filesystem::remove(path + end);
  }
  Notes& n = TheNotes();
  const std::string tmp = path + ".part";
  std::filesystem::remove(tmp);
  std::vector<char> buf(n.layout.recordSize());
  RecordFile file(n.layout, tmp + "\\!notes", buf.data());
  if (!file.Create().ok() || !file.Open(open_mode::kReadWrite | open_mode::kDenyAll).ok()) {
    std::fprintf(stderr, "cannot make %s: %s\n", tmp.c_str(), file.FileError().c_str());
    std::exit(1);
  }
  std::mt19937 rng(seed);
  if (!file.Begin(10).ok()) std::exit(1);
  for (int i = 0; i < rows; ++i) {
    fill(rng, i, buf.data());
    if (!file.Add().ok()) {
      std::fprintf(stderr, "add failed: %s\n", file.FileError().c_str());
      std::exit(1);
    }
    if (i % 50000 == 49999) {
      if (!file.Commit().ok()) std::exit(1);
      if (!file.Begin(10).ok()) std::exit(1);
    }
  }
  if (!file.Commit().ok()) std::exit(1);
  if (!file.Close().ok()) std::exit(1);
  std::filesystem::rename(tmp, path);
  std::filesystem::remove(tmp + ".lck");
  return path;
}

}  // namespace quillora::bench
