#include "platform/table/TableEngine.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QObject>
#include <QtDebug>

#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/table/BackgroundWrite.h"
#include "platform/table/KeptRecords.h"
#include "platform/table/OrderedWrites.h"
#include "platform/table/TableFile.h"
#include "platform/table/TableScratch.h"

namespace quorlin::table {
namespace {

const Value kNull;

// Both values as their field keeps them hold the same.
bool sameStored(const Value& a, const Value& b) {
  if (a.kind() != b.kind()) return false;
  return a.kind() == Value::Kind::Text ? a == b : a.toInteger() == b.toInteger();
}

// Some assigned field of the record does not hold its value already.
bool differsFrom(const Value* row, const std::vector<int>& numbers, const std::vector<Value>& values) {
  for (size_t k = 0; k < numbers.size(); ++k)
    if (!sameStored(values[k], row[numbers[k] - 1])) return true;
  return false;
}

std::uint64_t nextLayoutKey() {
  static std::uint64_t last = 0;
  return ++last;
}

QString withSuffix(const QString& path) {
  return path.endsWith(QStringLiteral(".edb"), Qt::CaseInsensitive) ? path : path + QStringLiteral(".edb");
}

// Device and inode: a file replaced under the same name is another table.
std::pair<std::uint64_t, std::uint64_t> fileIdentity(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {0, 0};
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

// One open file: its records in memory, shared by every name it is open
// under. They are read whole when the file is opened: a table whose records
// cannot all be read is not opened at all, never taken for an empty one.
struct Shared {
  std::unique_ptr<TableFile> file;
  QString path;
  std::pair<std::uint64_t, std::uint64_t> identity;
  std::vector<FieldDef> fields;
  QHash<QString, int> numbers;
  std::uint64_t layoutKey = nextLayoutKey();
  int count = 0;
  int appended = 0;  // records added since the file was read
  std::vector<std::int64_t> ids;
  std::vector<char> deleted;
  BigVector<Value> values;  // fields.size() per record
  // A write of the file failed after the records in memory had changed
  // (they are ahead of the file), or another connection wrote the file
  // while a write of ours was on its way (they are behind it): nothing is
  // written from them again and they are not kept once the table is closed.
  bool failed = false;
  // Opened again while its write went on: whether another connection wrote
  // the file meanwhile is asked once the write has ended.
  bool askOthersAfterWrite = false;
  // A file from outside the program's banks: not held open once closed.
  bool outside = false;
  // Last, so that it ends (waiting for the write) before the file closes.
  BackgroundWrite write;

  int width() const { return static_cast<int>(fields.size()); }
  Value* row(int index) { return values.data() + static_cast<size_t>(index) * fields.size(); }
};

// Never destroyed: engines that end late (statics) may still keep records in it.
KeptRecords<Shared>& parked() {
  static auto* p = new KeptRecords<Shared>;
  return *p;
}

struct Handle {
  QString name;
  std::shared_ptr<Shared> data;
  int cursor = 1;
};

class RowView final : public Record {
 public:
  explicit RowView(const Shared& s) : s_(s) {}
  void setRow(int index) { row_ = s_.values.data() + static_cast<size_t>(index) * s_.fields.size(); }

  int fieldCount() const override { return s_.width(); }
  const Value& field(int number) const override {
    return number >= 1 && number <= s_.width() ? row_[number - 1] : kNull;
  }
  const Value& field(const QString& name) const override { return field(s_.numbers.value(name)); }
  std::uint64_t layoutKey() const override { return s_.layoutKey; }
  int fieldNumber(const QString& name) const override { return s_.numbers.value(name); }

 private:
  const Shared& s_;
  const Value* row_ = nullptr;
};

// A change touching at least this many records is put into the file on a
// thread of its own once the records in memory hold it.
constexpr size_t kBackgroundRecords = 2000;
// The values of a table this large are let go on the writing thread.
constexpr size_t kLetGoBesideFrom = size_t{16} << 20;

// The records to change and their new values, as one transaction writes them.
struct ChangePlan {
  std::vector<int> numbers;       // the fields set, from 1
  std::vector<Value> fixed;       // their values when the same for every record
  bool allFixed = true;
  bool whole = false;             // one statement over the table: every record differing is changed
  size_t changing = 0;            // how many records change
  std::vector<std::int64_t> ids;  // the records changed, unless whole
  BigVector<Value> fitted;        // their values record after record, unless all fixed
};

bool writeChanges(TableFile& file, const ChangePlan& p) {
  if (!file.begin()) return false;
  bool written;
  if (p.whole) {
    const std::optional<int> changed = file.updateWhereDiffering(p.numbers, p.fixed.data());
    written = changed && static_cast<size_t>(*changed) == p.changing;
  } else {
    written = file.update(p.ids, p.numbers, p.allFixed ? p.fixed.data() : p.fitted.data(), p.allFixed);
  }
  if (!written) {
    file.rollback();
    return false;
  }
  return file.commit();
}

// Every record replaced, in one transaction. With `expected`, the new
// records must take exactly those ids.
bool writeAllRecords(TableFile& file, const BigVector<Value>& values, size_t count, std::vector<std::int64_t>& ids,
                     const std::vector<std::int64_t>* expected = nullptr) {
  if (!file.begin()) return false;
  if (!file.removeAll() || !file.insert(values.data(), count, ids) || (expected && ids != *expected)) {
    file.rollback();
    return false;
  }
  return file.commit();
}

}  // namespace

struct TableEngine::Impl {
  std::vector<std::unique_ptr<Handle>> handles;
  Handle* current = nullptr;
  // Files no name is left on while their write goes on: opened again, they
  // are taken up as they stand; otherwise closed once the write has ended.
  std::vector<std::shared_ptr<Shared>> unsettled;
  // Lives on the engine's thread and hears there of writes ending.
  QObject notifier;
  QStringList failures;  // files whose write failed, not reported yet
  bool reportPosted = false;
  std::function<void(const QString&)> reportFailure;

  ~Impl() {
    // Every write ends before its file closes; what failed can no longer be told.
    for (const auto& h : handles) h->data->write.take();
    for (const auto& d : unsettled) d->write.take();
  }

  Handle* find(const QString& name) const {
    for (const auto& h : handles)
      if (h->name == name) return h.get();
    return nullptr;
  }

  void close(Handle* handle) {
    if (current == handle) current = nullptr;
    auto at = std::find_if(handles.begin(), handles.end(), [&](const auto& h) { return h.get() == handle; });
    if (at == handles.end()) return;
    std::shared_ptr<Shared> data = std::move((*at)->data);
    handles.erase(at);
    release(std::move(data));
  }

  void closeAll() {
    current = nullptr;
    std::vector<std::unique_ptr<Handle>> closing = std::move(handles);
    handles.clear();
    for (auto& h : closing) release(std::move(h->data));
  }

  // When no name is left on a file, its records are kept with its
  // connection, unless someone else wrote to it; otherwise the connection
  // ends (folding the log into the file). A table mostly filled here is read
  // again instead: reading shares repeated texts, which makes its records
  // smaller and faster to scan. A file whose write goes on waits among the
  // unsettled.
  void release(std::shared_ptr<Shared> data) {
    if (!data || data.use_count() != 1) return;
    if (data->write.pending()) {
      unsettled.push_back(std::move(data));
      return;
    }
    if (data->failed || data->outside || !data->file->unchangedByOthers()) return;
    if (data->appended > data->count / 2) return;
    if (fileIdentity(data->path) != data->identity) return;
    const QString path = data->path;
    const size_t values = data->values.size();
    std::unique_ptr<TableFile> file = std::move(data->file);
    parked().keep(path, {std::move(data), std::move(file)}, values);
  }

  // The file's records, kept from an earlier opening while it is unchanged,
  // or read afresh; null when it is no table or they cannot all be read. A
  // file from outside the program's banks is read only when SQLite finds
  // every page of it sound.
  static std::shared_ptr<Shared> openFile(const QString& path, std::pair<std::uint64_t, std::uint64_t> identity,
                                          bool outside = false) {
    KeptRecords<Shared>::Kept kept = parked().take(path);
    if (kept && !outside && kept.records->identity == identity) {
      kept.records->file = std::move(kept.file);
      return std::move(kept.records);
    }
    kept = {};  // its connection ends before the file is read afresh
    std::unique_ptr<TableFile> file = TableFile::open(path, outside);
    if (!file) return nullptr;
    auto shared = std::make_shared<Shared>();
    shared->outside = outside;
    shared->path = path;
    shared->identity = identity;
    shared->fields = file->fields();
    for (int i = 0; i < shared->width(); ++i) shared->numbers.insert(shared->fields[i].name, i + 1);
    if (!file->load(shared->ids, shared->deleted, shared->values)) return nullptr;
    shared->count = static_cast<int>(shared->ids.size());
    shared->file = std::move(file);
    return shared;
  }

  std::shared_ptr<Shared> sharedFor(const QString& path, std::pair<std::uint64_t, std::uint64_t> identity) const {
    for (const auto& h : handles)
      if (h->data->path == path && h->data->identity == identity) return h->data;
    return nullptr;
  }

  // The records of a file closed while its write goes on: they hold what
  // the file will. Null when there are none, the write failed, or another
  // connection has written the file since it was read. A write still going
  // on is not waited for: what it finds is asked once it has ended.
  std::shared_ptr<Shared> takeUnsettled(const QString& path, std::pair<std::uint64_t, std::uint64_t> identity) {
    for (auto it = unsettled.begin(); it != unsettled.end(); ++it) {
      if ((*it)->path != path || (*it)->identity != identity) continue;
      std::shared_ptr<Shared> data = std::move(*it);
      unsettled.erase(it);
      if (data->write.done()) takeResult(*data);
      if (data->failed) return nullptr;
      if (data->write.pending())
        data->askOthersAfterWrite = true;
      else if (!data->file->unchangedByOthers())
        return nullptr;
      return data;
    }
    return nullptr;
  }

  // Before a write into the file: every earlier write of the process has
  // reached its file, and this file's own has been taken up. False when the
  // records and the file have parted.
  bool settle(Shared& s) {
    waitForEarlierWrites();
    return takeResult(s);
  }

  // Takes the result of the file's write, waiting for it when it still
  // goes on. False when the records and the file have parted.
  bool takeResult(Shared& s) {
    if (s.write.pending() && !s.write.take()) {
      s.failed = true;
      failures << s.path;
      postReport();
    } else if (s.askOthersAfterWrite && !s.failed) {
      // Nothing to report: the file holds what the other writer made.
      s.failed = !s.file->unchangedByOthers();
    }
    s.askOthersAfterWrite = false;
    return !s.failed;
  }

  // A failure is told from the message loop, never from inside an operation
  // whose caller goes on with the engine.
  void postReport() {
    if (reportPosted) return;
    reportPosted = true;
    QMetaObject::invokeMethod(
        &notifier,
        [this] {
          reportPosted = false;
          collectFinished();
          reportFailures();
        },
        Qt::QueuedConnection);
  }

  void reportFailures() {
    const QStringList paths = std::exchange(failures, {});
    for (const QString& path : paths) {
      if (reportFailure)
        reportFailure(path);
      else
        qWarning("table write failed: %s", qPrintable(path));
    }
  }

  // Takes up the writes that have ended: their results, and the files no
  // name is left on.
  void collectFinished() {
    for (const auto& h : handles)
      if (h->data->write.done()) takeResult(*h->data);
    std::vector<std::shared_ptr<Shared>> ended;
    for (auto it = unsettled.begin(); it != unsettled.end();) {
      if ((*it)->write.done()) {
        ended.push_back(std::move(*it));
        it = unsettled.erase(it);
      } else {
        ++it;
      }
    }
    for (auto& data : ended) {
      takeResult(*data);
      release(std::move(data));
    }
  }

  // Waits for every write of this engine and takes up the results.
  bool settleAll() {
    bool ok = true;
    for (const auto& h : handles) ok = takeResult(*h->data) && ok;
    std::vector<std::shared_ptr<Shared>> ended = std::move(unsettled);
    unsettled.clear();
    for (auto& data : ended) {
      ok = takeResult(*data) && ok;
      release(std::move(data));
    }
    return ok;
  }

  // Puts the work on the file into the background; the engine hears of its
  // end on its own thread.
  void startWrite(Shared& s, std::function<bool(TableFile&)> work) {
    TableFile* file = s.file.get();
    s.write = BackgroundWrite(
        [file, work = std::move(work)] {
          if (!work(*file)) return false;
          // Folded into the file here, so that closing it later is cheap.
          file->foldLog();
          return true;
        },
        [this] {
          QMetaObject::invokeMethod(
              &notifier, [this] { collectFinished(); }, Qt::QueuedConnection);
        });
  }

  template <typename F>
  void forEachHandleOn(const Shared* s, F f) {
    for (const auto& h : handles)
      if (h->data.get() == s) f(*h);
  }

  // The current table and its current record's index (from 0), or null.
  Shared* currentRecord(int& index) const {
    if (!current) return nullptr;
    Shared* s = current->data.get();
    if (current->cursor < 1 || current->cursor > s->count) return nullptr;
    index = current->cursor - 1;
    return s;
  }

  // The current table, or null.
  Shared* currentTable() const { return current ? current->data.get() : nullptr; }

  bool open(const QString& path, const QString& alias, bool outside) {
    const QFileInfo info(withSuffix(path));
    if (!info.isFile()) return false;
    const QString canonical = info.canonicalFilePath();
    sweepScratchFiles(QFileInfo(canonical).absolutePath());
    const auto identity = fileIdentity(canonical);
    collectFinished();
    std::shared_ptr<Shared> shared = sharedFor(canonical, identity);
    if (!shared) shared = takeUnsettled(canonical, identity);
    if (!shared) shared = openFile(canonical, identity, outside);
    if (!shared) return false;
    const QString name = alias.isEmpty() ? path : alias;
    if (Handle* earlier = find(name)) close(earlier);
    handles.push_back(std::make_unique<Handle>(Handle{name, std::move(shared), 1}));
    current = handles.back().get();
    return true;
  }
};

TableEngine::TableEngine() : impl_(std::make_unique<Impl>()) {}
TableEngine::~TableEngine() = default;

bool TableEngine::createTable(const QString& path, const std::vector<FieldDef>& fields) {
  return TableFile::create(withSuffix(path), fields);
}

bool TableEngine::openTable(const QString& path, const QString& alias) { return impl_->open(path, alias, false); }

bool TableEngine::openOutsideTable(const QString& path, const QString& alias) {
  return impl_->open(path, alias, true);
}

void TableEngine::forgetAllKeptRecords() { parked().dropAll(); }

void TableEngine::forgetKeptRecords(const QString& path) {
  const QFileInfo info(withSuffix(path));
  parked().drop(info.exists() ? info.canonicalFilePath() : info.absoluteFilePath());
}

bool TableEngine::selectTable(const QString& name) {
  Handle* h = impl_->find(name);
  if (!h) return false;
  impl_->current = h;
  return true;
}

bool TableEngine::hasCurrentTable() const { return impl_->current != nullptr; }

void TableEngine::closeTable() {
  if (impl_->current) impl_->close(impl_->current);
}

bool TableEngine::closeTable(const QString& name) {
  Handle* h = impl_->find(name);
  if (!h) return false;
  impl_->close(h);
  return true;
}

void TableEngine::closeAllTables() { impl_->closeAll(); }

bool TableEngine::settle() {
  const bool ok = impl_->settleAll();
  impl_->reportFailures();
  return ok;
}

void TableEngine::setWriteFailureReporter(std::function<void(const QString&)> report) {
  impl_->reportFailure = std::move(report);
}

int TableEngine::recordCount() const { return impl_->current ? impl_->current->data->count : 0; }

int TableEngine::fieldCount() const { return impl_->current ? impl_->current->data->width() : 0; }

QString TableEngine::fieldName(int number) const {
  if (!impl_->current || number < 1 || number > fieldCount()) return QString();
  return impl_->current->data->fields[number - 1].name;
}

int TableEngine::fieldNumber(const QString& name) const {
  return impl_->current ? impl_->current->data->numbers.value(name) : 0;
}

std::vector<FieldDef> TableEngine::fields() const {
  return impl_->current ? impl_->current->data->fields : std::vector<FieldDef>();
}

Value TableEngine::readField(int number) const {
  int index = 0;
  Shared* s = impl_->currentRecord(index);
  if (!s || number < 1 || number > s->width()) return Value();
  return s->row(index)[number - 1];
}

Value TableEngine::readField(const QString& name) const { return readField(fieldNumber(name)); }

bool TableEngine::writeField(int number, const Value& value) {
  int index = 0;
  Shared* s = impl_->currentRecord(index);
  if (!s || number < 1 || number > s->width() || !impl_->settle(*s)) return false;
  const Value fitted = fitToField(s->fields[number - 1], value);
  if (!s->file->update(s->ids[index], {number}, &fitted)) return false;
  s->row(index)[number - 1] = fitted;
  return true;
}

bool TableEngine::writeField(const QString& name, const Value& value) { return writeField(fieldNumber(name), value); }

void TableEngine::goFirstRecord() {
  if (impl_->current) impl_->current->cursor = 1;
}

void TableEngine::skipRecords(int count) {
  Handle* h = impl_->current;
  if (!h) return;
  const long long target = static_cast<long long>(h->cursor) + count;
  h->cursor = static_cast<int>(std::clamp<long long>(target, 1, h->data->count + 1LL));
}

bool TableEngine::goToRecord(int number) {
  Handle* h = impl_->current;
  if (!h || number < 1 || number > h->data->count) return false;
  h->cursor = number;
  return true;
}

int TableEngine::recordNumber() const {
  Handle* h = impl_->current;
  if (!h) return 0;
  return std::min(h->cursor, h->data->count + 1);
}

bool TableEngine::isPastLast() const {
  Handle* h = impl_->current;
  return !h || h->cursor > h->data->count;
}

bool TableEngine::findNextMatching(const ConditionRoutine& condition) {
  Shared* s = impl_->currentTable();
  if (!s || !condition) return false;
  Handle* h = impl_->current;
  RowView view(*s);
  // The routine sees each candidate as the current record; the bounds are
  // read again every step in case it changed the table.
  for (int i = std::max(h->cursor, 1) - 1; i < s->count; ++i) {
    h->cursor = i + 1;
    view.setRow(i);
    if (condition(view)) return true;
  }
  h->cursor = s->count + 1;
  return false;
}

int TableEngine::countMatching(const ConditionRoutine& condition) const {
  Shared* s = impl_->currentTable();
  if (!s || !condition) return 0;
  Handle* h = impl_->current;
  const int kept = h->cursor;
  RowView view(*s);
  int n = 0;
  for (int i = 0; i < s->count; ++i) {
    h->cursor = i + 1;
    view.setRow(i);
    if (condition(view)) ++n;
  }
  h->cursor = kept;
  return n;
}

bool TableEngine::appendRecord(const std::vector<Value>& values) {
  Handle* h = impl_->current;
  if (!h) return false;
  Shared* s = h->data.get();
  if (!impl_->settle(*s)) return false;
  std::vector<Value> fitted(s->fields.size());
  for (int i = 0; i < s->width(); ++i)
    fitted[i] = fitToField(s->fields[i], static_cast<size_t>(i) < values.size() ? values[i] : Value());
  const std::optional<std::int64_t> id = s->file->insert(fitted.data());
  if (!id) return false;
  ++s->appended;
  s->ids.push_back(*id);
  s->deleted.push_back(0);
  std::move(fitted.begin(), fitted.end(), std::back_inserter(s->values));
  const int before = s->count++;
  impl_->forEachHandleOn(s, [&](Handle& other) {
    if (other.cursor > before) other.cursor = s->count + 1;
  });
  h->cursor = s->count;
  return true;
}

bool TableEngine::appendBlankRecord() { return appendRecord({}); }

bool TableEngine::modifyRecord(const std::vector<std::optional<Value>>& values) {
  int index = 0;
  Shared* s = impl_->currentRecord(index);
  if (!s || !impl_->settle(*s)) return false;
  std::vector<int> numbers;
  std::vector<Value> fitted;
  for (int i = 0; i < s->width() && static_cast<size_t>(i) < values.size(); ++i) {
    if (!values[i]) continue;
    numbers.push_back(i + 1);
    fitted.push_back(fitToField(s->fields[i], *values[i]));
  }
  if (!s->file->update(s->ids[index], numbers, fitted.data())) return false;
  for (size_t k = 0; k < numbers.size(); ++k) s->row(index)[numbers[k] - 1] = std::move(fitted[k]);
  return true;
}

int TableEngine::replaceMatching(const ConditionRoutine& condition, const std::vector<FieldAssignment>& assignments) {
  Shared* s = impl_->currentTable();
  if (!s || !condition || !impl_->settle(*s)) return -1;
  Handle* h = impl_->current;
  // A field named twice takes its last assignment.
  ChangePlan plan;
  std::vector<int>& numbers = plan.numbers;
  std::vector<const FieldAssignment*> chosen;
  for (const FieldAssignment& a : assignments) {
    const int number = s->numbers.value(a.field);
    if (number == 0) return -1;
    auto at = std::find(numbers.begin(), numbers.end(), number);
    if (at != numbers.end()) {
      chosen[at - numbers.begin()] = &a;
    } else {
      numbers.push_back(number);
      chosen.push_back(&a);
    }
  }
  // Work out every new value first, each from the record as it was, then
  // write the records it changes in one transaction and change the memory.
  // Fixed values are fitted to their fields once.
  const size_t width = numbers.size();
  std::vector<Value>& fixed = plan.fixed;
  fixed.resize(width);
  bool& allFixed = plan.allFixed;
  for (size_t k = 0; k < width; ++k) {
    if (chosen[k]->routine)
      allFixed = false;
    else
      fixed[k] = fitToField(s->fields[numbers[k] - 1], chosen[k]->value);
  }
  const int count = s->count;
  const int kept = h->cursor;
  int matched = 0;
  std::vector<int> rows;
  BigVector<Value>& fitted = plan.fitted;
  // Room for every record at once: growing by steps copies and faults in
  // the values of a large change again and again; untouched room costs
  // no memory.
  if (!allFixed) fitted.reserve(width * static_cast<size_t>(count));
  std::vector<Value> candidate(width);
  // Fixed values are compared where they lie, in the records passed over
  // too: when none of those differs, the records to change are exactly the
  // ones that differ, and one statement finds them without a lookup each.
  bool othersDiffer = false;
  RowView view(*s);
  for (int i = 0; i < count && i < s->count; ++i) {
    h->cursor = i + 1;
    view.setRow(i);
    const bool meets = condition(view);
    if (allFixed) {
      if (meets) {
        ++matched;
        if (differsFrom(s->row(i), numbers, fixed)) rows.push_back(i);
      } else if (!othersDiffer) {
        othersDiffer = differsFrom(s->row(i), numbers, fixed);
      }
      continue;
    }
    if (!meets) continue;
    ++matched;
    const Value* row = s->row(i);
    bool changes = false;
    for (size_t k = 0; k < width; ++k) {
      const FieldAssignment& a = *chosen[k];
      candidate[k] = a.routine ? fitToField(s->fields[numbers[k] - 1], a.routine(view)) : fixed[k];
      changes = changes || !sameStored(candidate[k], row[numbers[k] - 1]);
    }
    if (!changes) continue;
    rows.push_back(i);
    for (Value& v : candidate) fitted.push_back(std::move(v));
  }
  h->cursor = kept;
  if (s->count != count) return -1;
  if (rows.empty()) return matched;
  plan.changing = rows.size();
  // From one record in sixteen on, the scan costs less than a lookup each.
  plan.whole = allFixed && !othersDiffer && rows.size() * 16 >= static_cast<size_t>(count);
  if (!plan.whole) {
    plan.ids.reserve(rows.size());
    for (int i : rows) plan.ids.push_back(s->ids[i]);
  }
  const auto apply = [&](bool keepValues) {
    // The records lie apart in a large table: each is asked for a few
    // records ahead of its change.
    constexpr size_t kAhead = 8;
    for (size_t r = 0; r < rows.size(); ++r) {
      if (r + kAhead < rows.size())
        for (const int number : numbers) __builtin_prefetch(s->row(rows[r + kAhead]) + number - 1, 1);
      Value* row = s->row(rows[r]);
      for (size_t k = 0; k < width; ++k) {
        if (allFixed)
          row[numbers[k] - 1] = fixed[k];
        else if (keepValues)
          row[numbers[k] - 1] = fitted[r * width + k];
        else
          row[numbers[k] - 1] = std::move(fitted[r * width + k]);
      }
    }
  };
  if (rows.size() >= kBackgroundRecords && !s->file->readOnly()) {
    apply(true);
    impl_->startWrite(*s, [plan = std::move(plan)](TableFile& file) { return writeChanges(file, plan); });
    return matched;
  }
  if (!writeChanges(*s->file, plan)) return -1;
  apply(false);
  return matched;
}

bool TableEngine::deleteRecords() {
  int index = 0;
  Shared* s = impl_->currentRecord(index);
  if (!s || !impl_->settle(*s)) return false;
  if (s->deleted[index]) return true;
  if (!s->file->markDeleted(s->ids[index])) return false;
  s->deleted[index] = 1;
  return true;
}

int TableEngine::deleteRecords(const ConditionRoutine& condition) {
  Shared* s = impl_->currentTable();
  if (!s || !condition || !impl_->settle(*s)) return -1;
  Handle* h = impl_->current;
  const int count = s->count;
  const int kept = h->cursor;
  std::vector<int> rows;
  int matched = 0;
  RowView view(*s);
  for (int i = 0; i < count && i < s->count; ++i) {
    h->cursor = i + 1;
    view.setRow(i);
    if (!condition(view)) continue;
    ++matched;
    if (!s->deleted[i]) rows.push_back(i);
  }
  h->cursor = kept;
  if (s->count != count) return -1;
  if (rows.empty()) return matched;
  if (!s->file->begin()) return -1;
  for (int i : rows) {
    if (!s->file->markDeleted(s->ids[i])) {
      s->file->rollback();
      return -1;
    }
  }
  if (!s->file->commit()) return -1;
  for (int i : rows) s->deleted[i] = 1;
  return matched;
}

bool TableEngine::isDeleted() const {
  int index = 0;
  Shared* s = impl_->currentRecord(index);
  return s && s->deleted[index] != 0;
}

int TableEngine::purgeDeleted() {
  Shared* s = impl_->currentTable();
  if (!s || !impl_->settle(*s)) return -1;
  const int removed = static_cast<int>(std::count(s->deleted.begin(), s->deleted.end(), 1));
  if (removed > 0) {
    if (!s->file->begin()) return -1;
    if (!s->file->removeDeleted()) {
      s->file->rollback();
      return -1;
    }
    if (!s->file->commit()) return -1;
    // survivorsBefore[i]: how many kept records come before record i.
    std::vector<int> survivorsBefore(static_cast<size_t>(s->count) + 1, 0);
    int kept = 0;
    const size_t width = s->fields.size();
    for (int i = 0; i < s->count; ++i) {
      survivorsBefore[i] = kept;
      if (s->deleted[i]) continue;
      if (kept != i) {
        s->ids[kept] = s->ids[i];
        s->deleted[kept] = 0;
        std::move(s->row(i), s->row(i) + width, s->row(kept));
      }
      ++kept;
    }
    survivorsBefore[s->count] = kept;
    s->ids.resize(kept);
    s->deleted.resize(kept);
    s->values.resize(static_cast<size_t>(kept) * width);
    // Other names stay on their record, or move to the next one kept.
    impl_->forEachHandleOn(s, [&](Handle& other) {
      const int at = std::clamp(other.cursor, 1, s->count + 1) - 1;
      other.cursor = survivorsBefore[at] + 1;
    });
    s->count = kept;
  }
  impl_->current->cursor = 1;
  return removed;
}

bool TableEngine::removeAllRecords() {
  Handle* h = impl_->current;
  if (!h) return false;
  Shared* s = h->data.get();
  if (!impl_->settle(*s) || !s->file->begin()) return false;
  if (!s->file->removeAll()) {
    s->file->rollback();
    return false;
  }
  if (!s->file->commit()) return false;
  s->ids.clear();
  s->deleted.clear();
  s->values.clear();
  s->count = 0;
  impl_->forEachHandleOn(s, [](Handle& other) { other.cursor = 1; });
  return true;
}

bool TableEngine::replaceAllRecords(const std::vector<std::vector<Value>>& records) {
  if (!impl_->current) return false;
  const size_t width = impl_->current->data->fields.size();
  BigVector<Value> values;
  values.reserve(records.size() * width);
  for (const std::vector<Value>& record : records)
    for (size_t i = 0; i < width; ++i)
      values.push_back(fitToField(impl_->current->data->fields[i], i < record.size() ? record[i] : Value()));
  // Texts made record by record share one copy of each repeated one, as
  // records read from a file do.
  shareRepeatedTexts(impl_->current->data->fields, values);
  return replaceAllRecords(std::move(values), width);
}

bool TableEngine::replaceAllRecords(BigVector<Value> values, size_t width) {
  Handle* h = impl_->current;
  if (!h || width == 0 || values.size() % width != 0) return false;
  Shared* s = h->data.get();
  if (!impl_->settle(*s)) return false;
  const size_t count = values.size() / width;
  const size_t fields = s->fields.size();
  if (width != fields) {
    BigVector<Value> fitted(count * fields);
    for (size_t r = 0; r < count; ++r)
      std::move(values.begin() + static_cast<std::ptrdiff_t>(r * width),
                values.begin() + static_cast<std::ptrdiff_t>(r * width + std::min(width, fields)),
                fitted.begin() + static_cast<std::ptrdiff_t>(r * fields));
    values = std::move(fitted);
  }
  for (size_t v = 0; v < values.size(); ++v) fitInPlace(s->fields[v % fields], values[v]);
  std::vector<std::int64_t> ids;
  ids.reserve(count);
  if (count >= kBackgroundRecords && !s->file->readOnly()) {
    // An emptied table numbers its new records from 1; the write checks it.
    for (size_t i = 1; i <= count; ++i) ids.push_back(static_cast<std::int64_t>(i));
    // The records of a large table replaced are let go beside the window
    // too: each lets go of its share of a text, and those lie far apart.
    // Smaller ones go here: their memory is the next change's.
    auto replaced = std::make_shared<BigVector<Value>>();
    if (s->values.size() * sizeof(Value) >= kLetGoBesideFrom)
      replaced->swap(s->values);
    s->values = std::move(values);
    // The write reads the records where the table keeps them: every later
    // change of them settles the write first, and the table ends only
    // after its write has.
    const BigVector<Value>* written = &s->values;
    impl_->startWrite(*s, [written, expected = ids, replaced](TableFile& file) {
      std::vector<std::int64_t> got;
      got.reserve(expected.size());
      const bool ok = writeAllRecords(file, *written, expected.size(), got, &expected);
      BigVector<Value>().swap(*replaced);
      return ok;
    });
  } else {
    if (!writeAllRecords(*s->file, values, count, ids)) return false;
    s->values = std::move(values);
  }
  s->ids = std::move(ids);
  s->deleted.assign(s->ids.size(), 0);
  s->count = static_cast<int>(s->ids.size());
  impl_->forEachHandleOn(s, [](Handle& other) { other.cursor = 1; });
  return true;
}

TableEngine& tables() {
  static TableEngine engine;
  return engine;
}

}  // namespace quorlin::table
