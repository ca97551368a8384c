#pragma once
// A change prepared once and run for many rows (a movement's lines, a batch of object records):
// the same binding and damage rules as Update, without preparing the text again for each row.

#include <QString>
#include <QStringList>
#include <optional>

#include "store/database.h"

namespace store {

class Statement {
 public:
  Statement(Database& db, const QString& sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool Ok() const { return statement_ != nullptr; }
  // Binds `params` (texts, in order), steps to the end and resets. A damaged connection changes
  // nothing, as with Update.
  ChangeResult Run(const QStringList& params);
  // For a SELECT run for many keys: the first column of its first row as text, nullopt when it
  // gives no row (or fails, which Run's caller would see as a failure too).
  std::optional<QString> FirstText(const QStringList& params);
  // The key of the row the last insert on the connection made.
  qint64 LastInsertedKey() const;

 private:
  Database* db_ = nullptr;
  sqlite3_stmt* statement_ = nullptr;
};

}  // namespace store
