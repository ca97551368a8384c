#pragma once
// What a person finds when looking an object over: before and after a loan, at entry and exit,
// and at the routine checks whose next date the reminders watch.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "records/date.h"
#include "store/database.h"

namespace records {

// Held as QString: two of them have a dash beyond Latin-1.
inline const QString kConditionGood = QStringLiteral("good");
inline const QString kConditionFair = QStringLiteral("fair — needs work but can be shown");
inline const QString kConditionPoor = QStringLiteral("poor — not to be shown, stable");
inline const QString kConditionInDanger = QStringLiteral("in danger");
// The conditions from best to worst, as a list shows them.
const QStringList& ConditionGrades();

inline constexpr QLatin1String kCheckReasonLoanOut("Loan out");
inline constexpr QLatin1String kCheckReasonLoanReturn("Loan return");
// The reasons a person picks from.
const QStringList& ConditionCheckReasons();

struct ConditionCheck {
  qint64 check = 0;  // 0 for one not yet saved
  qint64 record = 0;
  Date checkedOn;
  QString checkedBy;
  QString reason;
  QString condition;
  QString completeness;
  QString hazards;
  QString note;
  QString recommendations;
  std::optional<Date> nextCheckOn;
};

enum class CheckFault { None, NoObject, BadCondition, NextBeforeChecked, WriteFailed };
// Inserts a check without a key (its key is written into `check`) or updates one with.
CheckFault SaveConditionCheck(store::Database& db, ConditionCheck& check);

// An object's checks, newest first.
QList<ConditionCheck> ConditionChecksOf(store::Database& db, qint64 record);
// One check by its key; nullopt when there is none.
std::optional<ConditionCheck> ReadConditionCheck(store::Database& db, qint64 check);
// An object's last check; nullopt when it has none.
std::optional<ConditionCheck> LastConditionCheck(store::Database& db, qint64 record);

// A check whose next date has come: the last check of its object with a next date on or before
// the day asked, and the object as lists show it.
struct CheckDue {
  qint64 record = 0;
  QString assetNumber;
  QString objectNumber;
  QString name;
  QString lastCondition;
  Date nextCheckOn;
};
// Those due on or before `by`, by date: a range of the next-date index.
QList<CheckDue> ConditionChecksDue(store::Database& db, const Date& by);

// A picture taken at a check: a file in the register folder's Images/ under a name the program
// made, never one that came from outside.
struct CheckPicture {
  qint64 picture = 0;
  qint64 check = 0;
  qint64 record = 0;
  QString fileName;  // in Images/
  int position = 0;  // 1 for the first added
};

// "check-<check>-<n>.<suffix>": the name of the check's picture `n`, `suffix` the program's own.
QString CheckPictureFileName(qint64 check, int n, const QString& suffix);

// The pictures of a check in the order they were added.
QList<CheckPicture> CheckPicturesOf(store::Database& db, qint64 check);
// Adds the file `fileName` (already in Images/) as the check's next picture; nullopt when the
// check is not there or the write failed.
std::optional<CheckPicture> AddCheckPicture(store::Database& db, qint64 check,
                                            const QString& fileName);
// Takes a picture off its check; false when it was not there or the write failed.
bool RemoveCheckPicture(store::Database& db, qint64 picture);
// The file names of the pictures of every check of the asset `record` (a range of the record
// index), or of every check there is: what a delete of the asset, or demo removal, leaves
// pointing nowhere.
QStringList CheckPictureFilesOfAsset(store::Database& db, qint64 record);
QStringList AllCheckPictureFiles(store::Database& db);

}  // namespace records
