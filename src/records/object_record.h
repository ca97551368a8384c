#pragma once
// What the museum records of an object beside its asset row: its own object number (the
// accession number as the museum writes it, unique among the objects that have one), where it
// normally lives, how many parts it is numbered as, and its status, which the procedures set.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "store/database.h"

namespace records {

inline constexpr int kObjectNumberLength = 40;
inline constexpr QLatin1String kStatusInCare("in care");
inline constexpr QLatin1String kStatusOnLoanOut("on loan out");
inline constexpr QLatin1String kStatusUnlocated("unlocated");
inline constexpr QLatin1String kStatusExited("exited");
// The statuses in the order a list shows them.
const QStringList& ObjectStatuses();

struct ObjectRecord {
  qint64 record = 0;
  QString objectNumber;  // "" for an object without one
  QString normalLocation;
  int parts = 1;
  QString status = kStatusInCare;
};

// The asset's object record; one with the defaults when none was written yet.
ObjectRecord ReadObjectRecord(store::Database& db, qint64 record);

enum class ObjectRecordFault {
  None,
  NumberTooLong,  // over kObjectNumberLength characters
  NumberTaken,    // another object has it
  BadParts,       // fewer than 1
  BadStatus,
  WriteFailed,
};
// Writes the object record (the object number trimmed; "" stored as none).
ObjectRecordFault SaveObjectRecord(store::Database& db, const ObjectRecord& object);

// The asset that carries `objectNumber` (compared as a person reads it: case aside); nullopt when
// none does.
std::optional<qint64> RecordOfObjectNumber(store::Database& db, const QString& objectNumber);

// The asset a typed or scanned number stands for: an object number first, then an asset number.
std::optional<qint64> RecordOfTypedNumber(store::Database& db, const QString& typed);

// The assets whose object number begins with `prefix` (case aside), in object number order, at
// most `limit` of them: a keyed range of the object number's index.
QList<std::pair<qint64, QString>> ObjectNumbersStartingWith(store::Database& db,
                                                            const QString& prefix, int limit);

// The object numbers of `records` that have one, by record.
QList<std::pair<qint64, QString>> ObjectNumbersOf(store::Database& db,
                                                  const QList<qint64>& records);

}  // namespace records
