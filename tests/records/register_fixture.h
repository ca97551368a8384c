#pragma once
// A fresh register in a temporary folder for the rules' tests: the four tables and the tables
// beside them, no windows and no shared state.

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include "store/database.h"

namespace records_testing {

class CoreRegisterTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Adds an asset with `location` (and the other boxes a save needs); its record.
  qint64 AddAsset(const QString& name, const QString& location);
  QString LocationOf(qint64 record);
  // Every row of `sql` as texts joined by '|'.
  QStringList Rows(const QString& sql, const QStringList& params = {});

  QTemporaryDir dir_;
  store::Database db_;
};

}  // namespace records_testing
