/*
 * Gives each test its own database file in a temporary folder, with the tables made before the
 * test and the connection closed after it, and short ways to add an asset and read rows back.
 */
#include "register_fixture.h"

#include "store/asset_rows.h"
#include "store/columns.h"
#include "store/movement_tables.h"
#include "store/schema.h"

namespace records_testing {

void CoreRegisterTest::SetUp() {
  // A fatal failure in SetUp makes GoogleTest skip the test body.
  ASSERT_TRUE(dir_.isValid());
  ASSERT_EQ(store::OpenConnection(db_, dir_.filePath(QStringLiteral("Zovizavuro.db"))),
            store::OpenResult::Opened);
  store::CreateTables(db_);
}

// Closes the file before the fixture is destroyed, when dir_ deletes the folder holding it.
void CoreRegisterTest::TearDown() {
  store::CloseConnection(db_);
}

qint64 CoreRegisterTest::AddAsset(const QString& name, const QString& location) {
  const std::optional<qint64> record =
      store::InsertNewAsset(db_, {{store::col::AssetName, name}, {store::col::Location, location}});
  // A failed insert marks the test as failed but lets it go on with record 0.
  EXPECT_TRUE(record.has_value());
  return record.value_or(0);
}

QString CoreRegisterTest::LocationOf(qint64 record) {
  const std::optional<store::AssetRow> row = store::ReadAssetRow(db_, QString::number(record));
  return row ? row->value(store::col::Location) : QStringLiteral("<no asset>");
}

QStringList CoreRegisterTest::Rows(const QString& sql, const QStringList& params) {
  QStringList rows;
  store::Query query(db_, sql, params);
  while (query.Next()) {
    QStringList fields;
    for (int i = 0; i < query.ColumnCount(); ++i) fields.append(query.Text(i));
    rows.append(fields.join(QLatin1Char('|')));
  }
  return rows;
}

}  // namespace records_testing
