/*
 * Stores and reads the condition checks of assets, together with the rows naming their pictures. A
 * check is validated and then inserted or updated by SaveConditionCheck, and the readers build
 * their results through ReadRow from one shared column list. Check numbers give the order: the
 * highest number for an asset is its latest check, whatever its date. Picture rows hold file names
 * only; the files themselves are not touched here.
 */
#include "records/condition_checks.h"

#include "store/columns.h"
#include "store/statement.h"

namespace records {

namespace {

// ReadRow reads these by position, so a column added, dropped or moved here must be changed there
// too.
constexpr QLatin1String kColumns(
    "check_no, record, checked_on, checked_by, reason, condition, completeness, hazards, note, "
    "recommendations, next_check_on");

// The query must already stand on a row. A checked_on that can't be read becomes a default Date,
// while an unreadable or empty next_check_on becomes nullopt, meaning no next check is set.
ConditionCheck ReadRow(const store::Query& query) {
  ConditionCheck check;
  check.check = query.Integer(0);
  check.record = query.Integer(1);
  check.checkedOn = Date::FromIso(query.Text(2)).value_or(Date{});
  check.checkedBy = query.Text(3);
  check.reason = query.Text(4);
  check.condition = query.Text(5);
  check.completeness = query.Text(6);
  check.hazards = query.Text(7);
  check.note = query.Text(8);
  check.recommendations = query.Text(9);
  check.nextCheckOn = Date::FromIso(query.Text(10));
  return check;
}

}  // namespace

const QStringList& ConditionGrades() {
  static const QStringList grades = {kConditionGood, kConditionFair, kConditionPoor,
                                     kConditionInDanger};
  return grades;
}

const QStringList& ConditionCheckReasons() {
  static const QStringList reasons = {
      QStringLiteral("Routine"), kCheckReasonLoanOut,     kCheckReasonLoanReturn,
      QStringLiteral("Entry"),   QStringLiteral("Exit"),  QStringLiteral("Display"),
      QStringLiteral("Damage"),  QStringLiteral("Other"),
  };
  return reasons;
}

// Everything is checked before anything is written: the grade, the order of the dates, then that
// the asset exists. `check` itself is altered only by a successful insert, which gives it its
// number.
CheckFault SaveConditionCheck(store::Database& db, ConditionCheck& check) {
  if (!ConditionGrades().contains(check.condition)) return CheckFault::BadCondition;
  // The same day is allowed; only an earlier next check is refused.
  if (check.nextCheckOn && *check.nextCheckOn < check.checkedOn) {
    return CheckFault::NextBeforeChecked;
  }
  const QString record = QString::number(check.record);
  store::Query asset(db,
                     QStringLiteral("SELECT 1 FROM assets WHERE ") + store::col::Record +
                         QStringLiteral(" = CAST(? AS INTEGER)"),
                     {record});
  // Next() is false both for no row and for a failed query, and Failed() tells a missing asset
  // from a database error.
  if (!asset.Next()) return asset.Failed() ? CheckFault::WriteFailed : CheckFault::NoObject;
  // The order matches the columns of both statements below. The update appends the check number as
  // an eleventh value for its WHERE clause.
  const QStringList values = {record,
                              check.checkedOn.Iso(),
                              check.checkedBy,
                              check.reason,
                              check.condition,
                              check.completeness,
                              check.hazards,
                              check.note,
                              check.recommendations,
                              check.nextCheckOn ? check.nextCheckOn->Iso() : QString()};
  // Zero marks a check not yet stored.
  if (check.check == 0) {
    store::Statement insert(
        db, QStringLiteral("INSERT INTO condition_checks(record, checked_on, checked_by, reason, "
                           "condition, completeness, hazards, note, recommendations, "
                           "next_check_on) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    if (!insert.Run(values).ok) return CheckFault::WriteFailed;
    // With the new key kept in `check`, saving the same object again updates its row instead of
    // inserting a second one.
    check.check = insert.LastInsertedKey();
    return CheckFault::None;
  }
  const store::ChangeResult updated = store::Update(
      db,
      QStringLiteral("UPDATE condition_checks SET record = ?, checked_on = ?, checked_by = ?, "
                     "reason = ?, condition = ?, completeness = ?, hazards = ?, note = ?, "
                     "recommendations = ?, next_check_on = ? WHERE check_no = ?"),
      values + QStringList{QString::number(check.check)});
  // An update that matches no row succeeds without changing anything, so a check number that no
  // longer exists is reported as WriteFailed.
  return updated.ok && updated.changes == 1 ? CheckFault::None : CheckFault::WriteFailed;
}

// Newest first by check number, so a check entered late with an old date still comes at the top.
QList<ConditionCheck> ConditionChecksOf(store::Database& db, qint64 record) {
  QList<ConditionCheck> checks;
  store::Query query(db,
                     QStringLiteral("SELECT ") + kColumns +
                         QStringLiteral(" FROM condition_checks WHERE record = ? "
                                        "ORDER BY check_no DESC"),
                     {QString::number(record)});
  while (query.Next()) checks.append(ReadRow(query));
  return checks;
}

std::optional<ConditionCheck> ReadConditionCheck(store::Database& db, qint64 check) {
  store::Query query(db,
                     QStringLiteral("SELECT ") + kColumns +
                         QStringLiteral(" FROM condition_checks WHERE check_no = ?"),
                     {QString::number(check)});
  if (!query.Next()) return std::nullopt;
  return ReadRow(query);
}

std::optional<ConditionCheck> LastConditionCheck(store::Database& db, qint64 record) {
  store::Query query(db,
                     QStringLiteral("SELECT ") + kColumns +
                         QStringLiteral(" FROM condition_checks WHERE record = ? "
                                        "ORDER BY check_no DESC LIMIT 1"),
                     {QString::number(record)});
  if (!query.Next()) return std::nullopt;
  return ReadRow(query);
}

// An asset appears only through its latest check. If check 5 set a next date and check 8 of the
// same asset set none, nothing is due, because check 8 rules out check 5 and has no date itself.
// The date limit includes `by`, and the comparison works on text because ISO dates sort in date
// order. Assets without an object_records row are still listed, thanks to the left join.
QList<CheckDue> ConditionChecksDue(store::Database& db, const Date& by) {
  const QString a = QStringLiteral("a.");
  QList<CheckDue> due;
  // A later check of the same object replaces the date an earlier one set.
  store::Query query(
      db,
      QStringLiteral("SELECT c.record, ") + a + store::col::AssetNo +
          QStringLiteral(", o.object_number, ") + a + store::col::AssetName +
          QStringLiteral(", c.condition, c.next_check_on FROM condition_checks c "
                         "JOIN assets a ON ") +
          a + store::col::Record +
          QStringLiteral(" = c.record LEFT JOIN object_records o ON o.record = c.record "
                         "WHERE c.next_check_on <> '' AND c.next_check_on <= ? "
                         "AND NOT EXISTS (SELECT 1 FROM condition_checks d "
                         "WHERE d.record = c.record AND d.check_no > c.check_no) "
                         "ORDER BY c.next_check_on, c.record"),
      {by.Iso()});
  while (query.Next()) {
    due.append({query.Integer(0), query.Text(1), query.Text(2), query.Text(3), query.Text(4),
                Date::FromIso(query.Text(5)).value_or(Date{})});
  }
  return due;
}

// The suffix comes without its point: check 12, number 3 and "jpg" give "check-12-3.jpg".
QString CheckPictureFileName(qint64 check, int n, const QString& suffix) {
  return QStringLiteral("check-%1-%2.").arg(check).arg(n) + suffix;
}

QList<CheckPicture> CheckPicturesOf(store::Database& db, qint64 check) {
  QList<CheckPicture> pictures;
  store::Query query(db,
                     QStringLiteral("SELECT picture, check_no, record, file_name, position FROM "
                                    "condition_check_pictures WHERE check_no = ? ORDER BY "
                                    "position"),
                     {QString::number(check)});
  while (query.Next()) {
    pictures.append({query.Integer(0), query.Integer(1), query.Integer(2), query.Text(3),
                     int(query.Integer(4))});
  }
  return pictures;
}

// Adds a row at the end of the check's pictures and returns it complete with its key, or nullopt
// when the check doesn't exist or a statement fails.
std::optional<CheckPicture> AddCheckPicture(store::Database& db, qint64 check,
                                            const QString& fileName) {
  CheckPicture picture{.check = check, .fileName = fileName};
  {
    store::Query owner(db, QStringLiteral("SELECT record FROM condition_checks WHERE check_no = ?"),
                       {QString::number(check)});
    if (!owner.Next()) return std::nullopt;
    // The asset's number is copied into the picture row, which lets CheckPictureFilesOfAsset
    // search by asset without a join.
    picture.record = owner.Integer(0);
  }
  {
    // The last position is the end of the check's range of the index.
    store::Query last(db,
                      QStringLiteral("SELECT max(position) FROM condition_check_pictures "
                                     "WHERE check_no = ?"),
                      {QString::number(check)});
    // max() yields one row even when the check has no pictures, so no row here means the query
    // failed.
    if (!last.Next()) return std::nullopt;
    // Positions are not closed up after a removal: with 1, 2 and 3 stored and 2 removed, the next
    // is 4. Removing 3 instead gives 3 out again.
    picture.position = int(last.Integer(0)) + 1;
  }
  store::Statement insert(db, QStringLiteral("INSERT INTO condition_check_pictures(check_no, "
                                             "record, file_name, position) VALUES (?, ?, ?, ?)"));
  if (!insert
           .Run({QString::number(check), QString::number(picture.record), fileName,
                 QString::number(picture.position)})
           .ok) {
    return std::nullopt;
  }
  picture.picture = insert.LastInsertedKey();
  return picture;
}

// Deletes the row only, so a caller that also wants the file gone needs its name beforehand. False
// also covers a picture number that matches no row.
bool RemoveCheckPicture(store::Database& db, qint64 picture) {
  const store::ChangeResult removed =
      store::Update(db, QStringLiteral("DELETE FROM condition_check_pictures WHERE picture = ?"),
                    {QString::number(picture)});
  return removed.ok && removed.changes == 1;
}

// The names come from the rows, so they must be collected before those rows are deleted.
QStringList CheckPictureFilesOfAsset(store::Database& db, qint64 record) {
  QStringList files;
  store::Query query(
      db, QStringLiteral("SELECT file_name FROM condition_check_pictures WHERE record = ?"),
      {QString::number(record)});
  while (query.Next()) files << query.Text(0);
  return files;
}

// DeleteDemoData calls this before it removes the data and deletes the files only once that
// removal has succeeded, so a failed removal keeps rows and files together.
QStringList AllCheckPictureFiles(store::Database& db) {
  QStringList files;
  store::Query query(db, QStringLiteral("SELECT file_name FROM condition_check_pictures"));
  while (query.Next()) files << query.Text(0);
  return files;
}

}  // namespace records
