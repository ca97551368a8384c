/*
 * Keeps the object number, normal location, parts and status of an asset in object_records, keyed
 * by the asset's record, and finds assets by number. Numbers are trimmed both when saved and when
 * looked up, so the two agree. RecordOfObjectNumber serves both the duplicate check of a save and
 * the search for a number someone typed.
 */
#include "records/object_record.h"

#include "store/columns.h"

namespace records {

// SaveObjectRecord refuses a status outside this list, so a new one must be added here before it
// can be stored.
const QStringList& ObjectStatuses() {
  static const QStringList statuses = {kStatusInCare, kStatusOnLoanOut, kStatusUnlocated,
                                       kStatusExited};
  return statuses;
}

// An asset with no row yet gives the defaults of ObjectRecord with its key filled in, which
// SaveObjectRecord can then insert.
ObjectRecord ReadObjectRecord(store::Database& db, qint64 record) {
  ObjectRecord object;
  object.record = record;
  store::Query query(db,
                     QStringLiteral("SELECT object_number, normal_location, parts, status "
                                    "FROM object_records WHERE record = ?"),
                     {QString::number(record)});
  if (query.Next()) {
    object.objectNumber = query.Text(0);
    object.normalLocation = query.Text(1);
    object.parts = int(query.Integer(2));
    object.status = query.Text(3);
  }
  return object;
}

// Inserts the row or, when the asset has one, replaces all four values. The caller must therefore
// pass the complete object, usually one from ReadObjectRecord with its edits, not just the field
// that changed.
ObjectRecordFault SaveObjectRecord(store::Database& db, const ObjectRecord& object) {
  // The length check, the duplicate check and the write all use the trimmed number.
  const QString number = object.objectNumber.trimmed();
  if (number.size() > kObjectNumberLength) return ObjectRecordFault::NumberTooLong;
  if (object.parts < 1) return ObjectRecordFault::BadParts;
  if (!ObjectStatuses().contains(object.status)) return ObjectRecordFault::BadStatus;
  if (!number.isEmpty()) {
    const std::optional<qint64> holder = RecordOfObjectNumber(db, number);
    // Finding the number on the object itself is no clash, so a save that leaves the number alone
    // passes.
    if (holder && *holder != object.record) return ObjectRecordFault::NumberTaken;
  }
  // NULL, not "", for no number: the UNIQUE constraint lets any number of objects have none.
  const store::ChangeResult written = store::Update(
      db,
      QStringLiteral("INSERT INTO object_records(record, object_number, normal_location, parts, "
                     "status) VALUES (?, NULLIF(?, ''), ?, ?, ?) ON CONFLICT(record) DO UPDATE SET "
                     "object_number = excluded.object_number, normal_location = "
                     "excluded.normal_location, parts = excluded.parts, status = excluded.status"),
      {QString::number(object.record), number, object.normalLocation, QString::number(object.parts),
       object.status});
  // The constraint has the last word: a number taken after the lookup above still comes back as
  // NumberTaken, not as a failed write.
  if (store::IsUniqueViolation(written)) return ObjectRecordFault::NumberTaken;
  return written.ok ? ObjectRecordFault::None : ObjectRecordFault::WriteFailed;
}

std::optional<qint64> RecordOfObjectNumber(store::Database& db, const QString& objectNumber) {
  const QString number = objectNumber.trimmed();
  // A blank number identifies no object, since many may have none.
  if (number.isEmpty()) return std::nullopt;
  store::Query query(
      db, QStringLiteral("SELECT record FROM object_records WHERE object_number = ?"), {number});
  if (!query.Next()) return std::nullopt;
  return query.Integer(0);
}

std::optional<qint64> RecordOfTypedNumber(store::Database& db, const QString& typed) {
  const QString number = typed.trimmed();
  // An object number wins over an asset number. If "12" is the object number of record 5 and the
  // asset number of record 9, the answer is 5.
  if (const std::optional<qint64> object = RecordOfObjectNumber(db, number)) return object;
  if (number.isEmpty()) return std::nullopt;
  // Several assets may share an asset number; the lowest record is taken, so the same text gives
  // the same asset each time.
  store::Query query(db,
                     QStringLiteral("SELECT ") + store::col::Record +
                         QStringLiteral(" FROM assets WHERE ") + store::col::AssetNo +
                         QStringLiteral(" = ? ORDER BY ") + store::col::Record +
                         QStringLiteral(" LIMIT 1"),
                     {number});
  if (!query.Next()) return std::nullopt;
  return query.Integer(0);
}

QList<std::pair<qint64, QString>> ObjectNumbersStartingWith(store::Database& db,
                                                            const QString& prefix, int limit) {
  QList<std::pair<qint64, QString>> numbers;
  const QString from = prefix.trimmed();
  // An empty prefix would match nearly every number, so it gives an empty list instead.
  if (from.isEmpty()) return numbers;
  // Every text that begins with the prefix sorts between it and the prefix followed by the
  // highest character.
  store::Query query(db,
                     QStringLiteral("SELECT record, object_number FROM object_records WHERE "
                                    "object_number >= ? AND object_number < ? ORDER BY "
                                    "object_number LIMIT ?"),
                     {from, from + QChar(0xFFFF), QString::number(limit)});
  while (query.Next()) numbers.append({query.Integer(0), query.Text(1)});
  return numbers;
}

// Results follow the order of the given records. One without a number is left out, so the list may
// be shorter than the input and must be matched by the record in each pair, not by position.
QList<std::pair<qint64, QString>> ObjectNumbersOf(store::Database& db,
                                                  const QList<qint64>& records) {
  QList<std::pair<qint64, QString>> numbers;
  for (const qint64 record : records) {
    store::Query query(
        db,
        QStringLiteral("SELECT object_number FROM object_records WHERE record = ? AND "
                       "object_number IS NOT NULL"),
        {QString::number(record)});
    if (query.Next()) numbers.append({record, query.Text(0)});
  }
  return numbers;
}

}  // namespace records
