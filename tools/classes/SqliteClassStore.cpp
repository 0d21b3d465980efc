#include "SqliteClassStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

#include "ClassCode.h"
#include "engine/base/Log.h"
#include "state/PlayerDataJson.h"

namespace camins::tool {

namespace {

// Runs at every opening; a column changed here does not reach a table that already exists. The
// cascades chain: deleting a class takes its pupils, theirs take records and results, and results
// take their answers. UNIQUE(pupil_id, uid) makes a resent play recognisable and also indexes a
// pupil's results.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS classes(
  id INTEGER PRIMARY KEY, name TEXT NOT NULL, code TEXT NOT NULL UNIQUE);
CREATE TABLE IF NOT EXISTS pupils(
  id INTEGER PRIMARY KEY,
  class_id INTEGER NOT NULL REFERENCES classes(id) ON DELETE CASCADE,
  name TEXT NOT NULL, avatar INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS pupils_class ON pupils(class_id);
CREATE TABLE IF NOT EXISTS records(
  pupil_id INTEGER PRIMARY KEY REFERENCES pupils(id) ON DELETE CASCADE,
  saved_at INTEGER NOT NULL, record TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS results(
  id INTEGER PRIMARY KEY,
  pupil_id INTEGER NOT NULL REFERENCES pupils(id) ON DELETE CASCADE,
  uid TEXT NOT NULL, module INTEGER NOT NULL, point INTEGER NOT NULL, subject INTEGER NOT NULL,
  score INTEGER NOT NULL, questions INTEGER NOT NULL, seconds INTEGER NOT NULL,
  played_at INTEGER NOT NULL, UNIQUE(pupil_id, uid));
CREATE TABLE IF NOT EXISTS answers(
  result_id INTEGER NOT NULL REFERENCES results(id) ON DELETE CASCADE,
  question TEXT NOT NULL, wrong INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS answers_result ON answers(result_id);
)sql";

constexpr std::int32_t kQuizPoints = 22;

struct SqlError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace

// A prepared statement; every failure throws SqlError, which ends the transaction unmade.
class SqliteClassStore::Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) Fail();
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(int i, std::int64_t v) {
    if (sqlite3_bind_int64(stmt_, i, v) != SQLITE_OK) Fail();
    return *this;
  }
  Statement& Bind(int i, const std::string& v) {
    // SQLITE_TRANSIENT has SQLite copy the bytes at once, so a temporary string may be passed.
    if (sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK)
      Fail();
    return *this;
  }
  // True while there is a row.
  bool Step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Fail();
    return false;
  }
  void Run() {
    while (Step()) {
    }
  }
  std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
  std::string Text(int column) const {
    // Text is fetched before its byte count, because the fetch may convert the value and change
    // the count. An SQL NULL gives an empty string.
    const unsigned char* t = sqlite3_column_text(stmt_, column);
    return t ? std::string(reinterpret_cast<const char*>(t),
                           static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
             : std::string();
  }

 private:
  [[noreturn]] void Fail() const { throw SqlError(sqlite3_errmsg(db_)); }
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

// BEGIN IMMEDIATE … COMMIT, rolled back when left without Commit.
class SqliteClassStore::Transaction {
 public:
  // IMMEDIATE takes the write lock at the start, even for methods that only read, so no other
  // connection can change what a body has read before it writes. If BEGIN throws, there is nothing
  // to roll back.
  explicit Transaction(sqlite3* db) : db_(db) { Statement(db, "BEGIN IMMEDIATE").Run(); }
  ~Transaction() {
    // Plain sqlite3_exec with its result ignored, since a Statement could throw out of a
    // destructor, possibly while another exception is unwinding. A failed COMMIT also ends up
    // here.
    if (!done_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  void Commit() {
    Statement(db_, "COMMIT").Run();
    done_ = true;
  }

 private:
  sqlite3* db_;
  bool done_ = false;
};

namespace {

// Runs one transaction; a failure of the database is logged and gives `failed`.
template <class T, class Body>
T InTransaction(std::mutex& mutex, T failed, Body body) {
  // The body begins the transaction itself; here are only the lock and the catch. std::mutex is
  // not recursive, so a body must not call another public method of the store, only unlocked
  // helpers such as PupilInClass and ReadRecord.
  std::lock_guard lock(mutex);
  try {
    return body();
  } catch (const std::exception& e) {
    Log::Error(std::string("class store: ") + e.what());
    return failed;
  }
}

}  // namespace

std::unique_ptr<SqliteClassStore> SqliteClassStore::Open(const std::filesystem::path& file,
                                                         std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  // Made private before SQLite writes a byte into it; its -wal and -shm files take its mode.
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = "cannot open " + file.string();
    return nullptr;
  }
  // The mode given to open counts only for a file it creates; this also narrows one that was there
  // with wider rights.
  fchmod(fd, 0600);
  ::close(fd);
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr) !=
      SQLITE_OK) {
    error = "cannot open " + file.string() + ": " + (db ? sqlite3_errmsg(db) : "no memory");
    sqlite3_close(db);
    return nullptr;
  }
  // From here the store owns db, and the early returns below close it through the destructor.
  std::unique_ptr<SqliteClassStore> store(new SqliteClassStore(db));
  char* message = nullptr;
  // FULL: every commit is synced before the answer goes out.
  const char* setup =
      "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON; "
      "PRAGMA busy_timeout=5000;";
  if (sqlite3_exec(db, setup, nullptr, nullptr, &message) != SQLITE_OK ||
      sqlite3_exec(db, kSchema, nullptr, nullptr, &message) != SQLITE_OK) {
    error = file.string() + ": " + (message ? message : "cannot be set up");
    sqlite3_free(message);
    return nullptr;
  }
  try {
    // Asking for WAL need not fail when it cannot be had; SQLite keeps the old mode and reports
    // it, so the mode is read back.
    Statement mode(db, "PRAGMA journal_mode");
    if (!mode.Step() || mode.Text(0) != "wal") {
      error = file.string() + ": write-ahead mode is not available";
      return nullptr;
    }
  } catch (const std::exception& e) {
    error = e.what();
    return nullptr;
  }
  return store;
}

SqliteClassStore::~SqliteClassStore() {
  sqlite3_close(db_);
}

std::vector<SchoolClass> SqliteClassStore::Classes() {
  return InTransaction(mutex_, std::vector<SchoolClass>{}, [&] {
    Transaction t(db_);
    Statement s(db_,
                "SELECT c.id, c.name, c.code, (SELECT COUNT(*) FROM pupils p WHERE p.class_id = "
                "c.id) FROM classes c ORDER BY c.name, c.id");
    std::vector<SchoolClass> out;
    while (s.Step()) out.push_back({s.Int(0), s.Text(1), s.Text(2), s.Int(3)});
    t.Commit();
    return out;
  });
}

std::optional<SchoolClass> SqliteClassStore::CreateClass(const std::string& name) {
  return InTransaction(mutex_, std::optional<SchoolClass>{}, [&]() -> std::optional<SchoolClass> {
    Transaction t(db_);
    // A code already taken is drawn again; with 25^6 codes a few tries always do.
    for (int attempt = 0; attempt < 20; ++attempt) {
      std::optional<std::string> code = ClassCode::Make();
      if (!code) return std::nullopt;
      // Looking first keeps a duplicate from hitting the UNIQUE constraint, which would throw and
      // end the whole transaction. The write lock is already held, so the code cannot be taken
      // between this check and the insert.
      Statement taken(db_, "SELECT 1 FROM classes WHERE code = ?");
      if (taken.Bind(1, *code).Step()) continue;
      Statement insert(db_, "INSERT INTO classes(name, code) VALUES(?, ?)");
      insert.Bind(1, name).Bind(2, *code).Run();
      SchoolClass made{sqlite3_last_insert_rowid(db_), name, *code, 0};
      t.Commit();
      return made;
    }
    return std::nullopt;
  });
}

bool SqliteClassStore::RenameClass(std::int64_t id, const std::string& name) {
  return InTransaction(mutex_, false, [&] {
    Transaction t(db_);
    Statement(db_, "UPDATE classes SET name = ? WHERE id = ?").Bind(1, name).Bind(2, id).Run();
    // SQLite counts matched rows, so renaming to the same name still gives true; 0 means no class
    // has this id.
    bool changed = sqlite3_changes(db_) == 1;
    t.Commit();
    return changed;
  });
}

bool SqliteClassStore::DeleteClass(std::int64_t id) {
  return InTransaction(mutex_, false, [&] {
    Transaction t(db_);
    Statement(db_, "DELETE FROM classes WHERE id = ?").Bind(1, id).Run();
    // Rows deleted by the cascade are not counted by sqlite3_changes, so a class with 30 pupils
    // still gives 1.
    bool changed = sqlite3_changes(db_) == 1;
    t.Commit();
    return changed;
  });
}

std::optional<SchoolClass> SqliteClassStore::ClassById(std::int64_t id) {
  return InTransaction(mutex_, std::optional<SchoolClass>{}, [&]() -> std::optional<SchoolClass> {
    Transaction t(db_);
    Statement s(db_,
                "SELECT c.id, c.name, c.code, (SELECT COUNT(*) FROM pupils p WHERE p.class_id = "
                "c.id) FROM classes c WHERE c.id = ?");
    std::optional<SchoolClass> out;
    if (s.Bind(1, id).Step()) out = SchoolClass{s.Int(0), s.Text(1), s.Text(2), s.Int(3)};
    t.Commit();
    return out;
  });
}

std::optional<SchoolClass> SqliteClassStore::ClassByCode(const std::string& code) {
  return InTransaction(mutex_, std::optional<SchoolClass>{}, [&]() -> std::optional<SchoolClass> {
    Transaction t(db_);
    // The comparison is case-sensitive and the stored codes are upper case, so the caller passes a
    // normalized code. No count is made here: pupils is 0 in the result whatever the class holds.
    Statement s(db_, "SELECT id, name, code FROM classes WHERE code = ?");
    std::optional<SchoolClass> out;
    if (s.Bind(1, code).Step()) out = SchoolClass{s.Int(0), s.Text(1), s.Text(2), 0};
    t.Commit();
    return out;
  });
}

std::vector<Pupil> SqliteClassStore::Pupils(std::int64_t classId) {
  return InTransaction(mutex_, std::vector<Pupil>{}, [&] {
    Transaction t(db_);
    Statement s(db_, "SELECT id, name, avatar FROM pupils WHERE class_id = ? ORDER BY name, id");
    s.Bind(1, classId);
    std::vector<Pupil> out;
    while (s.Step()) out.push_back({s.Int(0), s.Text(1), static_cast<std::int32_t>(s.Int(2))});
    t.Commit();
    return out;
  });
}

std::optional<Pupil> SqliteClassStore::AddPupil(std::int64_t classId, const std::string& name,
                                                std::int32_t avatar) {
  return InTransaction(mutex_, std::optional<Pupil>{}, [&]() -> std::optional<Pupil> {
    Transaction t(db_);
    // An unknown classId breaks the foreign key, so the insert throws and the caller gets nothing.
    Statement(db_, "INSERT INTO pupils(class_id, name, avatar) VALUES(?, ?, ?)")
        .Bind(1, classId)
        .Bind(2, name)
        .Bind(3, avatar)
        .Run();
    Pupil made{sqlite3_last_insert_rowid(db_), name, avatar};
    t.Commit();
    return made;
  });
}

bool SqliteClassStore::UpdatePupil(std::int64_t classId, const Pupil& pupil) {
  return InTransaction(mutex_, false, [&] {
    Transaction t(db_);
    // Matching class_id as well keeps a pupil's id from reaching into another class; such a call
    // changes no row and gives false.
    Statement(db_, "UPDATE pupils SET name = ?, avatar = ? WHERE id = ? AND class_id = ?")
        .Bind(1, pupil.name)
        .Bind(2, pupil.avatar)
        .Bind(3, pupil.id)
        .Bind(4, classId)
        .Run();
    bool changed = sqlite3_changes(db_) == 1;
    t.Commit();
    return changed;
  });
}

bool SqliteClassStore::RemovePupil(std::int64_t classId, std::int64_t pupilId) {
  return InTransaction(mutex_, false, [&] {
    Transaction t(db_);
    Statement(db_, "DELETE FROM pupils WHERE id = ? AND class_id = ?")
        .Bind(1, pupilId)
        .Bind(2, classId)
        .Run();
    bool changed = sqlite3_changes(db_) == 1;
    t.Commit();
    return changed;
  });
}

// Takes no lock and begins no transaction: it runs inside the caller's, so the answer still holds
// when the caller goes on to write.
bool SqliteClassStore::PupilInClass(std::int64_t classId, std::int64_t pupilId) {
  Statement s(db_, "SELECT 1 FROM pupils WHERE id = ? AND class_id = ?");
  return s.Bind(1, pupilId).Bind(2, classId).Step();
}

std::optional<StampedRecord> SqliteClassStore::ReadRecord(std::int64_t pupilId) {
  Statement s(db_, "SELECT saved_at, record FROM records WHERE pupil_id = ?");
  if (!s.Bind(1, pupilId).Step()) return std::nullopt;
  return StampedRecord{PlayerDataJson::FromJson(s.Text(1)), s.Int(0)};
}

PostOutcome SqliteClassStore::PostProgress(std::int64_t classId, std::int64_t pupilId,
                                           const std::optional<StampedRecord>& record,
                                           const std::vector<QuizResult>& results,
                                           const std::vector<std::int32_t>& resets) {
  return InTransaction(mutex_, PostOutcome::Failed, [&] {
    Transaction t(db_);
    if (!PupilInClass(classId, pupilId)) return PostOutcome::NoSuchPupil;
    if (record) {
      // Reset modules are taken out of the stored record before merging, otherwise the merge could
      // bring their old progress back. Resets have an effect only when a new record comes along
      // and one is stored already.
      std::optional<StampedRecord> stored = ReadRecord(pupilId);
      if (stored)
        for (std::int32_t m : resets) RecordMerge::ForgetModule(stored->data, m, kQuizPoints);
      StampedRecord merged = stored ? RecordMerge::Merge(*record, *stored) : *record;
      Statement(db_, "INSERT OR REPLACE INTO records(pupil_id, saved_at, record) VALUES(?, ?, ?)")
          .Bind(1, pupilId)
          .Bind(2, merged.savedAt)
          .Bind(3, PlayerDataJson::ToJson(merged.data))
          .Run();
    }
    for (const QuizResult& r : results) {
      // IGNORE skips a play whose uid this pupil already has. If a tablet sends plays a and b,
      // gets no answer and then sends a, b and c, only c is added.
      Statement insert(
          db_,
          "INSERT OR IGNORE INTO results(pupil_id, uid, module, point, subject, score, "
          "questions, seconds, played_at) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)");
      insert.Bind(1, pupilId).Bind(2, r.uid).Bind(3, r.module).Bind(4, r.point);
      insert.Bind(5, r.subject).Bind(6, r.score).Bind(7, r.questions).Bind(8, r.seconds);
      insert.Bind(9, r.playedAt).Run();
      // The answers must be skipped too: after an ignored insert sqlite3_last_insert_rowid still
      // names an earlier row, and they would be attached to that.
      if (sqlite3_changes(db_) != 1) continue;  // sent before
      std::int64_t resultId = sqlite3_last_insert_rowid(db_);
      for (const AnswerOutcome& a : r.answers) {
        Statement(db_, "INSERT INTO answers(result_id, question, wrong) VALUES(?, ?, ?)")
            .Bind(1, resultId)
            .Bind(2, a.question)
            .Bind(3, a.wrong ? 1 : 0)
            .Run();
      }
    }
    // One commit covers record, plays and answers, so a failure at the last answer undoes the
    // merged record too and the whole post can be sent again.
    t.Commit();
    return PostOutcome::Stored;
  });
}

std::optional<StampedRecord> SqliteClassStore::Record(std::int64_t classId, std::int64_t pupilId) {
  return InTransaction(mutex_, std::optional<StampedRecord>{}, [&] {
    Transaction t(db_);
    std::optional<StampedRecord> out;
    if (PupilInClass(classId, pupilId)) out = ReadRecord(pupilId);
    t.Commit();
    return out;
  });
}

std::vector<StoredResult> SqliteClassStore::Results(std::int64_t classId,
                                                    std::optional<std::int64_t> pupilId) {
  return InTransaction(mutex_, std::vector<StoredResult>{}, [&] {
    Transaction t(db_);
    Statement s(db_,
                "SELECT r.pupil_id, r.uid, r.module, r.point, r.subject, r.score, r.questions, "
                "r.seconds, r.played_at FROM results r JOIN pupils p ON p.id = r.pupil_id "
                "WHERE p.class_id = ? AND (? = 0 OR r.pupil_id = ?) ORDER BY r.played_at, r.id");
    // The second parameter is a switch: without a pupil, 0 and 0 are bound and the OR lets every
    // row through; pupil 7 binds 1 and 7. The class condition holds either way, so a pupil of
    // another class gives an empty list.
    s.Bind(1, classId).Bind(2, pupilId ? 1 : 0).Bind(3, pupilId.value_or(0));
    std::vector<StoredResult> out;
    while (s.Step()) {
      QuizResult r;
      r.uid = s.Text(1);
      r.module = static_cast<std::int32_t>(s.Int(2));
      r.point = static_cast<std::int32_t>(s.Int(3));
      r.subject = static_cast<std::int32_t>(s.Int(4));
      r.score = static_cast<std::int32_t>(s.Int(5));
      r.questions = static_cast<std::int32_t>(s.Int(6));
      r.seconds = static_cast<std::int32_t>(s.Int(7));
      r.playedAt = s.Int(8);
      out.push_back({s.Int(0), std::move(r)});
    }
    t.Commit();
    return out;
  });
}

std::vector<QuestionStat> SqliteClassStore::QuestionStats(std::int64_t classId) {
  return InTransaction(mutex_, std::vector<QuestionStat>{}, [&] {
    Transaction t(db_);
    // wrong is stored as 1 or 0, so its sum counts the wrong answers. The 1.0 forces a real
    // division: 3 wrong of 4 sorts by 0.75, where integers would give 0. At equal shares the
    // question asked more often comes first, so 5 of 10 stands before 1 of 2.
    Statement s(db_,
                "SELECT r.module, r.point, a.question, COUNT(*), SUM(a.wrong) FROM answers a "
                "JOIN results r ON r.id = a.result_id JOIN pupils p ON p.id = r.pupil_id "
                "WHERE p.class_id = ? GROUP BY r.module, r.point, a.question "
                "ORDER BY SUM(a.wrong) * 1.0 / COUNT(*) DESC, COUNT(*) DESC, r.module, r.point");
    s.Bind(1, classId);
    std::vector<QuestionStat> out;
    while (s.Step()) {
      out.push_back({static_cast<std::int32_t>(s.Int(0)), static_cast<std::int32_t>(s.Int(1)),
                     s.Text(2), s.Int(3), s.Int(4)});
    }
    t.Commit();
    return out;
  });
}

}  // namespace camins::tool
