#include "support/register_fixture.h"

#include "shell/app_state.h"
#include "shell/records.h"
#include "ui/events.h"

namespace testing_support {

void RegisterTest::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  shell::ResetAppState(dir_.path());
  shell::OpenDatabaseFile();
  ASSERT_TRUE(shell::App().DatabaseId.IsOpen());
}

void RegisterTest::TearDown() {
  store::CloseConnection(shell::App().DatabaseId);
  store::SetBusyTimeout(store::kBusyTimeoutMs);
  ui::SetWaitHook(nullptr);
  ui::SetMessageHook(nullptr);
  ui::SetFileDialogHook(nullptr);
  ui::SetPrintDialogHook(nullptr);
  ui::SetProgressHook(nullptr);
  ui::DrainEvents();
}

QString RegisterTest::Folder() const {
  return shell::App().ProgramFolder;
}

QString RegisterTest::PathOf(const QString& name) const {
  return Folder() + name;
}

store::Database& RegisterTest::Db() {
  return shell::App().DatabaseId;
}

QStringList RowsOf(store::Database& db, const QString& sql) {
  QStringList rows;
  store::Query query(db, sql);
  EXPECT_TRUE(query.Ok()) << sql.toStdString();
  while (query.Next()) {
    QStringList columns;
    for (int i = 0; i < query.ColumnCount(); ++i) columns << query.Text(i);
    rows << columns.join(QLatin1Char('|'));
  }
  return rows;
}

QStringList RegisterTest::Rows(const QString& sql) {
  return RowsOf(Db(), sql);
}

void RegisterTest::Exec(const QString& sql, const QStringList& params) {
  ASSERT_TRUE(store::Update(Db(), sql, params).ok) << sql.toStdString();
}

}  // namespace testing_support
