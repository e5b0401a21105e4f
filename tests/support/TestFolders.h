#pragma once
// A temporary program folder for one test: the shipped files copied in,
// QUORLIN_HOME pointing at it, removed again at the end.
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace quorlin::testsupport {

class ProgramFolderFixture {
 public:
  ProgramFolderFixture();
  ~ProgramFolderFixture();
  ProgramFolderFixture(const ProgramFolderFixture&) = delete;
  ProgramFolderFixture& operator=(const ProgramFolderFixture&) = delete;

  QString path() const;                      // the program folder
  QString file(const QString& name) const;   // a file in it
  // A fresh folder inside the temporary area, for banks and sources.
  QString makeFolder(const QString& name) const;
  QString root() const;                      // the temporary area itself

 private:
  QTemporaryDir dir_;
  QByteArray oldHome_;
  bool hadHome_ = false;
};

// The folder of fixtures written for the tests (tests/data).
QString testDataFolder();

}  // namespace quorlin::testsupport
