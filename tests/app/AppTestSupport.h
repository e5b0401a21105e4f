#pragma once
// What the login and user-management tests share: a program folder with a
// user table of known accounts, a short splash, a recorded program end and a
// template folder of the test's own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "app/ProgramEnd.h"
#include "platform/RunState.h"
#include "app/SplashWindow.h"
#include "app/TemplateInstall.h"
#include "app/UserAccounts.h"
#include "platform/ProgramFolder.h"
#include "platform/table/TableEngine.h"
#include "platform/ui/Boxes.h"
#include "support/TestFolders.h"

namespace quorlin::apptest {

struct Account {
  QString name, password;
  int flag;
};

class AppFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    runState() = RunState{};
    ui::boxscript::start();
    app::SplashWindow::setPeriodForTests(1);
    app::setProgramEndRoutine([this](int code) { ended.push_back(code); });
    app::setTemplateHomeForTests(home.path());
  }
  void TearDown() override {
    table::tables().closeAllTables();
    app::setProgramEndRoutine(nullptr);
    app::setTemplateHomeForTests(QString());
    app::SplashWindow::setPeriodForTests(0);
    runState() = RunState{};
  }

  // Replaces the shipped accounts with these, in this order. Hashing is
  // slow by design, so each list is built once and copied afterwards.
  void writeAccounts(const std::vector<Account>& accounts) {
    static std::map<QString, QByteArray> built;
    QString key;
    for (const Account& a : accounts) key += a.name + '\n' + a.password + '\n' + QString::number(a.flag) + '\n';
    const QString path = program.file(kUserTableName);
    if (auto it = built.find(key); it != built.end()) {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      ASSERT_EQ(f.write(it->second), it->second.size());
      return;
    }
    table::TableEngine engine;
    ASSERT_TRUE(engine.openTable(path));
    ASSERT_TRUE(engine.removeAllRecords());
    for (const Account& a : accounts) {
      ASSERT_EQ(app::users::addUser(engine, a.name, a.password), app::users::Change::Done);
      ASSERT_TRUE(engine.writeField(app::users::kRememberField, table::Value(a.flag)));
    }
    engine.closeAllTables();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    built[key] = f.readAll();
  }

  // Reads a user's 记忆标记 with an engine of its own.
  double flagOf(const QString& name) {
    table::TableEngine engine;
    if (!engine.openTable(program.file(kUserTableName))) return -1;
    return app::users::findUser(engine, name) ? engine.readField(app::users::kRememberField).toNumber() : -1;
  }

  testsupport::ProgramFolderFixture program;
  QTemporaryDir home;
  std::vector<int> ended;
};

// Runs `step` on the first visible top-level window of type W once one shows
// and is ready (a modal loop is running meanwhile); gives up after a minute.
template <typename W>
void whenShown(std::function<void(W&)> step, std::function<bool(W&)> ready = nullptr) {
  auto* poll = new QTimer(qApp);
  auto started = std::make_shared<QElapsedTimer>();
  started->start();
  QObject::connect(poll, &QTimer::timeout, [poll, step, ready, started] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* window = qobject_cast<W*>(w); window && window->isVisible() && (!ready || ready(*window))) {
        poll->stop();
        poll->deleteLater();
        step(*window);
        return;
      }
    }
    if (started->elapsed() > 60000) {
      poll->stop();
      poll->deleteLater();
    }
  });
  poll->start(5);
}

}  // namespace quorlin::apptest
