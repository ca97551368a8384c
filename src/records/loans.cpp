/*
 * Keeps loans in both directions, the objects on them, their status history, and the exits that
 * record objects leaving. An outgoing loan is created, agreed, dispatched and returned; an
 * incoming one has its objects received and later given back. Dispatch and return write the
 * movement, the object statuses, any exit and the loan's own status inside one RunInTransaction
 * call, whose callback gives false at the first failed write. The dates on a loan line carry its
 * state: dispatched_on is empty until the object has moved, and returned_on is empty until it has
 * gone back. The remaining functions list loans and exits, find loans that are due, and keep
 * reusable wordings.
 */
#include "records/loans.h"

#include <QSet>

#include "records/movements.h"
#include "records/object_record.h"
#include "records/parties.h"
#include "records/transaction.h"
#include "store/columns.h"
#include "store/statement.h"

namespace records {

namespace {

using store::Database;

// A missing date becomes an empty string, which Date::FromIso reads back as nullopt because it is
// not ten characters long.
QString IsoOf(const std::optional<Date>& date) {
  return date ? date->Iso() : QString();
}

// ReadLoan fetches these by position, from loan at 0 to status at 25, so a column added or moved
// here needs the same change in its indexes.
constexpr QLatin1String kLoanColumns(
    "loan, reference, direction, party, party_contact, our_contact, our_authorised_by, "
    "our_authorised_on, their_authorised_by, their_authorised_on, purpose, venue, requested_on, "
    "agreed_on, start_on, due_on, returned_on, conditions, credit_line, cover_kind, insurer, "
    "policy, cover_value, cover_from, cover_to, status");

// These two words are what loans.direction holds. The readers compare with "in" and take any other
// text as Out.
QString DirectionText(LoanDirection direction) {
  return direction == LoanDirection::Out ? QStringLiteral("out") : QStringLiteral("in");
}

// The details a person writes, in the order of the columns from party_contact to cover_to.
QStringList DetailValues(const Loan& loan) {
  // The list opens with the party itself, ahead of party_contact, and holds 22 values. CreateLoan
  // puts the reference and direction in front and the status behind, for 25 placeholders; SaveLoan
  // adds the loan's key, for 23. A new detail has to go into both statements at the same place as
  // here.
  return {QString::number(loan.party),
          loan.partyContact,
          loan.ourContact,
          loan.ourAuthorisedBy,
          IsoOf(loan.ourAuthorisedOn),
          loan.theirAuthorisedBy,
          IsoOf(loan.theirAuthorisedOn),
          loan.purpose,
          loan.venue,
          IsoOf(loan.requestedOn),
          IsoOf(loan.agreedOn),
          IsoOf(loan.startOn),
          IsoOf(loan.dueOn),
          IsoOf(loan.returnedOn),
          loan.conditions,
          loan.creditLine,
          loan.coverKind,
          loan.insurer,
          loan.policy,
          loan.coverValue,
          IsoOf(loan.coverFrom),
          IsoOf(loan.coverTo)};
}

// The party is checked first, so a loan with both faults reports NoParty. A due date equal to the
// start date passes, and when either date is missing there is nothing to compare.
LoanFault CheckDetails(Database& db, const Loan& loan) {
  if (loan.party == 0 || !ReadParty(db, loan.party)) return LoanFault::NoParty;
  if (loan.startOn && loan.dueOn && *loan.dueOn < *loan.startOn) return LoanFault::DueBeforeStart;
  return LoanFault::None;
}

// Only adds to the history, never changes it. It is called inside the caller's transaction, so
// that a log line that cannot be written fails the status change with it.
bool LogStatus(Database& db, qint64 loan, const QString& status, const Date& on,
               const QString& note) {
  return store::Update(db,
                       QStringLiteral("INSERT INTO loan_status_log(loan, status, changed_on, note) "
                                      "VALUES (?, ?, ?, ?)"),
                       {QString::number(loan), status, on.Iso(), note})
      .ok;
}

// The update comes first, and && skips the log line when it fails. The number of rows changed is
// not looked at here, so the callers make sure beforehand that the loan exists: SetLoanStatus by a
// query, dispatch and return through ReadLoan.
bool WriteStatus(Database& db, qint64 loan, const QString& status, const Date& on,
                 const QString& note) {
  return store::Update(db, QStringLiteral("UPDATE loans SET status = ? WHERE loan = ?"),
                       {status, QString::number(loan)})
             .ok &&
         LogStatus(db, loan, status, on, note);
}

// An object may have no object_records row yet, so this inserts one. When the row is there only
// its status changes and the other columns, such as normal_location, stay as they were. The key is
// passed as a string, hence the cast.
QString ObjectStatusSql() {
  return QStringLiteral(
      "INSERT INTO object_records(record, status) VALUES (CAST(? AS INTEGER), ?) "
      "ON CONFLICT(record) DO UPDATE SET status = excluded.status");
}

}  // namespace

// CreateLoan and SetLoanStatus refuse a status that is not in this list, so a new status has to be
// added here before it can be written.
const QStringList& LoanStatuses() {
  static const QStringList statuses = {kLoanRequested, kLoanAgreed,  kLoanActive,
                                       kLoanReturned,  kLoanRefused, kLoanCancelled};
  return statuses;
}

QString LoanReferenceKind(LoanDirection direction) {
  return direction == LoanDirection::Out ? QStringLiteral("LO") : QStringLiteral("LI");
}

// Checks the status and the details before opening a transaction, then inserts the loan under a
// fresh reference and logs its first status under today's date. Thus the history of a loan starts
// with the status it was created in.
LoanFault CreateLoan(Database& db, Loan& loan, const Date& today) {
  if (!LoanStatuses().contains(loan.status)) return LoanFault::BadStatus;
  const LoanFault fault = CheckDetails(db, loan);
  if (fault != LoanFault::None) return fault;
  // The key and the reference stay in locals until the transaction has succeeded, so a failed call
  // leaves the caller's loan as it was.
  QString reference;
  qint64 key = 0;
  const bool ok = RunInTransaction(db, [&] {
    const std::optional<QString> next =
        FreshReference(db, LoanReferenceKind(loan.direction), today.year, QStringLiteral("loans"));
    if (!next) return false;
    store::Statement insert(
        db, QStringLiteral("INSERT INTO loans(reference, direction, party, party_contact, "
                           "our_contact, our_authorised_by, our_authorised_on, "
                           "their_authorised_by, their_authorised_on, purpose, venue, "
                           "requested_on, agreed_on, start_on, due_on, returned_on, conditions, "
                           "credit_line, cover_kind, insurer, policy, cover_value, cover_from, "
                           "cover_to, status) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                           "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    if (!insert
             .Run(QStringList{*next, DirectionText(loan.direction)} + DetailValues(loan) +
                  QStringList{loan.status})
             .ok) {
      return false;
    }
    // The log line needs the key of the new loan, and it is an insert itself, so the key is taken
    // before it is written.
    key = insert.LastInsertedKey();
    reference = *next;
    return LogStatus(db, key, loan.status, today, QString());
  });
  if (!ok) return LoanFault::WriteFailed;
  loan.loan = key;
  loan.reference = reference;
  return LoanFault::None;
}

// Direction, reference and status are not part of this update. A changed status in `loan` is
// ignored here; it has to go through SetLoanStatus, which also logs it.
LoanFault SaveLoan(Database& db, const Loan& loan) {
  const LoanFault fault = CheckDetails(db, loan);
  if (fault != LoanFault::None) return fault;
  const store::ChangeResult updated = store::Update(
      db,
      QStringLiteral("UPDATE loans SET party = ?, party_contact = ?, our_contact = ?, "
                     "our_authorised_by = ?, our_authorised_on = ?, their_authorised_by = ?, "
                     "their_authorised_on = ?, purpose = ?, venue = ?, requested_on = ?, "
                     "agreed_on = ?, start_on = ?, due_on = ?, returned_on = ?, conditions = ?, "
                     "credit_line = ?, cover_kind = ?, insurer = ?, policy = ?, cover_value = ?, "
                     "cover_from = ?, cover_to = ? WHERE loan = ?"),
      DetailValues(loan) + QStringList{QString::number(loan.loan)});
  // An update that matches no row is no SQL error, so the count of changes is what turns a missing
  // loan into WriteFailed.
  return updated.ok && updated.changes == 1 ? LoanFault::None : LoanFault::WriteFailed;
}

// A stored date that is empty or not in ISO form comes back as nullopt, so the caller cannot tell
// the two apart.
std::optional<Loan> ReadLoan(Database& db, qint64 key) {
  store::Query q(
      db, QStringLiteral("SELECT ") + kLoanColumns + QStringLiteral(" FROM loans WHERE loan = ?"),
      {QString::number(key)});
  if (!q.Next()) return std::nullopt;
  Loan loan;
  loan.loan = q.Integer(0);
  loan.reference = q.Text(1);
  loan.direction = q.Text(2) == QStringLiteral("in") ? LoanDirection::In : LoanDirection::Out;
  loan.party = q.Integer(3);
  loan.partyContact = q.Text(4);
  loan.ourContact = q.Text(5);
  loan.ourAuthorisedBy = q.Text(6);
  loan.ourAuthorisedOn = Date::FromIso(q.Text(7));
  loan.theirAuthorisedBy = q.Text(8);
  loan.theirAuthorisedOn = Date::FromIso(q.Text(9));
  loan.purpose = q.Text(10);
  loan.venue = q.Text(11);
  loan.requestedOn = Date::FromIso(q.Text(12));
  loan.agreedOn = Date::FromIso(q.Text(13));
  loan.startOn = Date::FromIso(q.Text(14));
  loan.dueOn = Date::FromIso(q.Text(15));
  loan.returnedOn = Date::FromIso(q.Text(16));
  loan.conditions = q.Text(17);
  loan.creditLine = q.Text(18);
  loan.coverKind = q.Text(19);
  loan.insurer = q.Text(20);
  loan.policy = q.Text(21);
  loan.coverValue = q.Text(22);
  loan.coverFrom = Date::FromIso(q.Text(23));
  loan.coverTo = Date::FromIso(q.Text(24));
  loan.status = q.Text(25);
  return loan;
}

// The left join keeps a loan in the list even when its party row is gone. The count takes in the
// loan's lines whether or not they have been returned, unlike the one in LoansDueBy.
QList<LoanSummary> ListLoans(Database& db, LoanDirection direction) {
  QList<LoanSummary> loans;
  store::Query q(db,
                 QStringLiteral("SELECT l.loan, l.reference, p.name, p.organisation, l.status, "
                                "l.due_on, (SELECT count(*) FROM loan_objects o WHERE o.loan = "
                                "l.loan) FROM loans l LEFT JOIN parties p ON p.party = l.party "
                                "WHERE l.direction = ? ORDER BY l.loan DESC"),
                 {DirectionText(direction)});
  while (q.Next()) {
    // Only the two joined fields are filled, just enough for PartyShown to word the name as it
    // does for a full party.
    Party party;
    party.name = q.Text(2);
    party.organisation = q.Text(3);
    loans.append({q.Integer(0), q.Text(1), PartyShown(party), q.Text(4), IsoToShown(q.Text(5)),
                  int(q.Integer(6))});
  }
  return loans;
}

// Changes the status and its history only. It moves no objects and leaves the loan's returned_on
// alone; those belong to DispatchLoan and ReturnLoanObjects.
LoanFault SetLoanStatus(Database& db, qint64 loan, const QString& status, const Date& on,
                        const QString& note) {
  if (!LoanStatuses().contains(status)) return LoanFault::BadStatus;
  const bool ok = RunInTransaction(db, [&] {
    // Without this lookup a missing loan would pass the update with no rows changed, and the log
    // insert would then be tried for a loan that is not there.
    store::Query there(db, QStringLiteral("SELECT 1 FROM loans WHERE loan = ?"),
                       {QString::number(loan)});
    return there.Next() && WriteStatus(db, loan, status, on, note);
  });
  return ok ? LoanFault::None : LoanFault::WriteFailed;
}

// The order is by entry key, not by date, so a change entered late with an earlier date still
// comes after those with lower keys. A date that cannot be read becomes the empty Date with year
// 0, which keeps the line in the list.
QList<StatusEntry> LoanStatusLog(Database& db, qint64 loan) {
  QList<StatusEntry> log;
  store::Query q(db,
                 QStringLiteral("SELECT status, changed_on, note FROM loan_status_log "
                                "WHERE loan = ? ORDER BY entry"),
                 {QString::number(loan)});
  while (q.Next()) log.append({q.Text(0), Date::FromIso(q.Text(1)).value_or(Date{}), q.Text(2)});
  return log;
}

// The loan and the asset are looked up in the insert itself: when either is missing the SELECT
// gives no row, nothing is inserted, and the count of 0 becomes WriteFailed. No dispatch date is
// given, since the object is only listed at this point and DispatchLoan sends it later.
LoanFault AddLoanObject(Database& db, qint64 loan, qint64 record, const QString& agreedValue) {
  const store::ChangeResult added =
      store::Update(db,
                    QStringLiteral("INSERT INTO loan_objects(loan, record, agreed_value) "
                                   "SELECT ?, ?, ? WHERE EXISTS (SELECT 1 FROM loans WHERE "
                                   "loan = ?) AND EXISTS (SELECT 1 FROM assets WHERE ") +
                        store::col::Record + QStringLiteral(" = CAST(? AS INTEGER))"),
                    {QString::number(loan), QString::number(record), agreedValue,
                     QString::number(loan), QString::number(record)});
  // A duplicate is a failed insert too, so it has to be picked out before the general test or it
  // would be reported as WriteFailed.
  if (store::IsUniqueViolation(added)) return LoanFault::AlreadyListed;
  return added.ok && added.changes == 1 ? LoanFault::None : LoanFault::WriteFailed;
}

// For an incoming loan the arrival takes the place of the dispatch. The line is written with
// dispatched_on filled at once, and that is what makes ReturnLoanObjects treat the object as one
// still to be given back. No movement and no object status are written here.
LoanFault ReceiveLoanObject(Database& db, qint64 key, qint64 record, const QString& agreedValue,
                            const Date& on) {
  const std::optional<Loan> loan = ReadLoan(db, key);
  if (!loan) return LoanFault::WriteFailed;
  if (loan->direction != LoanDirection::In) return LoanFault::WrongDirection;
  store::Query flag(db,
                    QStringLiteral("SELECT ") + store::col::Loan +
                        QStringLiteral(" FROM assets WHERE ") + store::col::Record +
                        QStringLiteral(" = CAST(? AS INTEGER)"),
                    {QString::number(record)});
  if (!flag.Next()) return LoanFault::WriteFailed;
  // The asset has to be marked as borrowed before it can arrive on a loan. The comparison is
  // exact, so a small "y" or an empty text gives NotBorrowed.
  if (flag.Text(0) != QStringLiteral("Y")) return LoanFault::NotBorrowed;
  const store::ChangeResult added = store::Update(
      db,
      QStringLiteral("INSERT INTO loan_objects(loan, record, agreed_value, dispatched_on) "
                     "VALUES (?, ?, ?, ?)"),
      {QString::number(key), QString::number(record), agreedValue, on.Iso()});
  if (store::IsUniqueViolation(added)) return LoanFault::AlreadyListed;
  return added.ok ? LoanFault::None : LoanFault::WriteFailed;
}

// Only the agreed value and the two condition texts are written. Changed dates in `object` are
// ignored, because dispatch and return own them.
LoanFault UpdateLoanObject(Database& db, const LoanObject& object) {
  const store::ChangeResult updated =
      store::Update(db,
                    QStringLiteral("UPDATE loan_objects SET agreed_value = ?, condition_out = ?, "
                                   "condition_back = ? WHERE line = ?"),
                    {object.agreedValue, object.conditionOut, object.conditionBack,
                     QString::number(object.line)});
  return updated.ok && updated.changes == 1 ? LoanFault::None : LoanFault::WriteFailed;
}

// A line can go only while its dispatch date is empty. After that it records where the object came
// from, and ReturnLoanObjects needs it to bring the object back. A line made by ReceiveLoanObject
// has the date from the start, so it gives AlreadySent straight away.
LoanFault RemoveLoanObject(Database& db, qint64 line) {
  const QString key = QString::number(line);
  store::Query sent(db, QStringLiteral("SELECT dispatched_on FROM loan_objects WHERE line = ?"),
                    {key});
  if (!sent.Next()) return LoanFault::WriteFailed;
  if (!sent.Text(0).isEmpty()) return LoanFault::AlreadySent;
  return store::Update(db, QStringLiteral("DELETE FROM loan_objects WHERE line = ?"), {key}).ok
             ? LoanFault::None
             : LoanFault::WriteFailed;
}

// The left joins keep a line in the list when its asset or its object_records row is missing;
// DispatchLoan relies on this list to find what is waiting. The row is filled in by position, so
// the selected columns and the members of LoanObject must stay in the same order.
QList<LoanObject> LoanObjects(Database& db, qint64 loan) {
  const QString a = QStringLiteral("a.");
  QList<LoanObject> objects;
  store::Query q(db,
                 QStringLiteral("SELECT l.line, l.record, ") + a + store::col::AssetNo +
                     QStringLiteral(", r.object_number, ") + a + store::col::AssetName +
                     QStringLiteral(", l.agreed_value, l.condition_out, l.condition_back, "
                                    "l.dispatched_on, l.returned_on FROM loan_objects l "
                                    "LEFT JOIN assets a ON ") +
                     a + store::col::Record +
                     QStringLiteral(" = l.record LEFT JOIN object_records r ON r.record = "
                                    "l.record WHERE l.loan = ? ORDER BY l.line"),
                 {QString::number(loan)});
  while (q.Next()) {
    objects.append({q.Integer(0), q.Integer(1), q.Text(2), q.Text(3), q.Text(4), q.Text(5),
                    q.Text(6), q.Text(7), Date::FromIso(q.Text(8)), Date::FromIso(q.Text(9))});
  }
  return objects;
}

// The place is cut to 40 characters: "On loan: " takes 9, which leaves 31 for the name. Trimming
// comes after the cut, so a cut that falls just behind a space leaves none at the end.
QString LoanPlace(const QString& partyShown) {
  return QString(QStringLiteral("On loan: ") + partyShown).left(40).trimmed();
}

// Sends the objects of an outgoing loan that have not gone yet. The checks run before the
// transaction and the first that fails decides the fault, so a refused dispatch has written
// nothing. The transaction then marks each line and object, records one movement and one exit for
// the whole group, and makes the loan active.
DispatchResult DispatchLoan(Database& db, qint64 key, const Dispatch& dispatch) {
  DispatchResult result;
  const std::optional<Loan> loan = ReadLoan(db, key);
  if (!loan) {
    result.fault = LoanFault::WriteFailed;
    return result;
  }
  if (loan->direction != LoanDirection::Out) {
    result.fault = LoanFault::WrongDirection;
    return result;
  }
  if (loan->status != kLoanAgreed && loan->status != kLoanActive) {
    result.fault = LoanFault::NotAgreed;
    return result;
  }
  const std::optional<Party> party = ReadParty(db, loan->party);
  const QString place = LoanPlace(party ? PartyShown(*party) : loan->reference);
  QList<qint64> waiting;
  for (const LoanObject& object : LoanObjects(db, key)) {
    if (!object.dispatchedOn) waiting.append(object.record);
  }
  if (waiting.isEmpty()) {
    result.fault = LoanFault::NothingToMove;
    return result;
  }
  for (const qint64 record : waiting) {
    // One object that is already away stops the whole dispatch. The status belongs to the object
    // and not to the loan line, so this also catches an object that was sent out on another loan.
    const QString status = ReadObjectRecord(db, record).status;
    if (status == kStatusOnLoanOut || status == kStatusExited) {
      result.fault = LoanFault::ObjectAway;
      return result;
    }
  }
  const bool ok = RunInTransaction(db, [&] {
    QList<MoveLine> lines;
    // came_from keeps the asset's location at this moment. ReturnLoanObjects falls back on it for
    // an object without a normal location.
    store::Statement cameFrom(
        db, QStringLiteral("UPDATE loan_objects SET dispatched_on = ?, came_from = (SELECT ") +
                store::col::Location + QStringLiteral(" FROM assets WHERE ") + store::col::Record +
                QStringLiteral(" = loan_objects.record) WHERE loan = ? AND record = ?"));
    store::Statement status(db, ObjectStatusSql());
    if (!cameFrom.Ok() || !status.Ok()) return false;
    for (const qint64 record : waiting) {
      // Where it stood is read before the movement writes the borrower's place.
      if (!cameFrom.Run({dispatch.on.Iso(), QString::number(key), QString::number(record)}).ok ||
          !status.Run({QString::number(record), kStatusOnLoanOut}).ok) {
        return false;
      }
      lines.append({record, place});
    }
    const MoveResult moved =
        RecordMovement(db,
                       Movement{.movedOn = dispatch.on,
                                .reason = kReasonLoan,
                                .note = QStringLiteral("loan ") + loan->reference,
                                .method = dispatch.method,
                                .movedBy = dispatch.movedBy,
                                .authorisedBy = dispatch.authorisedBy,
                                .plannedReturn = loan->dueOn},
                       lines);
    if (!moved.ok) return false;
    result.movement = moved.reference;
    // When the party cannot be read the recipient stays empty, while the place above falls back to
    // the loan's reference.
    ObjectExit exit{.exitedOn = dispatch.on,
                    .reason = QStringLiteral("Loan out ") + loan->reference,
                    .method = dispatch.method,
                    .recipient = party ? PartyShown(*party) : QString(),
                    .authorisedBy = dispatch.authorisedBy,
                    .loan = key};
    if (!RecordObjectExit(db, exit, waiting)) return false;
    result.exit = exit.reference;
    // A second dispatch finds the loan active already and adds no further status line to its
    // history.
    if (loan->status != kLoanActive &&
        !WriteStatus(db, key, kLoanActive, dispatch.on, QStringLiteral("dispatched"))) {
      return false;
    }
    return true;
  });
  // The movement and exit references may have been set before a later write failed. Starting again
  // from an empty result keeps a failed call from handing them out.
  if (!ok) {
    result = DispatchResult{};
    result.fault = LoanFault::WriteFailed;
    return result;
  }
  result.records = waiting;
  return result;
}

// Serves both directions: objects lent out come home, borrowed ones go back to the lender. Only
// lines sent and not yet returned are considered, and a key in `records` that is not among them is
// passed over without a fault. With 11, 12 and 13 out and 11 and 12 asked for, two objects move,
// stillOut is 1 and the loan stays open; a later call for 13 leaves stillOut at 0 and closes it.
ReturnResult ReturnLoanObjects(Database& db, qint64 key, const QList<qint64>& records,
                               const Dispatch& back) {
  ReturnResult result;
  const std::optional<Loan> loan = ReadLoan(db, key);
  if (!loan) {
    result.fault = LoanFault::WriteFailed;
    return result;
  }
  const bool out = loan->direction == LoanDirection::Out;
  const std::optional<Party> lender = ReadParty(db, loan->party);
  const QString lenderShown = lender ? PartyShown(*lender) : loan->reference;
  // Cut like LoanPlace, but "Returned: " takes 10 of the 40 characters and leaves 30 for the name.
  const QString lenderPlace =
      QString(QStringLiteral("Returned: ") + lenderShown).left(40).trimmed();
  const QSet<qint64> asked(records.cbegin(), records.cend());
  QList<MoveLine> lines;
  QList<qint64> coming;
  int stillOut = 0;
  {
    // The inner block ends the query before the transaction starts, so no read is left open on
    // loan_objects while its rows are being updated.
    store::Query q(db,
                   QStringLiteral("SELECT l.record, r.normal_location, l.came_from FROM "
                                  "loan_objects l LEFT JOIN object_records r ON r.record = "
                                  "l.record WHERE l.loan = ? AND l.dispatched_on <> '' AND "
                                  "l.returned_on = '' ORDER BY l.line"),
                   {QString::number(key)});
    while (q.Next()) {
      if (!asked.contains(q.Integer(0))) {
        ++stillOut;
        continue;
      }
      // The normal location wins over the place the object was taken from. An object that normally
      // stands in "Store A" but was dispatched from "Gallery 2" goes back to "Store A"; with no
      // normal location it goes to "Gallery 2".
      const QString home = q.Text(1).isEmpty() ? q.Text(2) : q.Text(1);
      lines.append({q.Integer(0), out ? home : lenderPlace});
      coming.append(q.Integer(0));
    }
  }
  if (coming.isEmpty()) {
    result.fault = LoanFault::NothingToMove;
    return result;
  }
  const bool ok = RunInTransaction(db, [&] {
    const MoveResult moved =
        RecordMovement(db,
                       Movement{.movedOn = back.on,
                                .reason = kReasonLoan,
                                .note = (out ? QStringLiteral("back from loan ")
                                             : QStringLiteral("given back, loan ")) +
                                        loan->reference,
                                .method = back.method,
                                .movedBy = back.movedBy,
                                .authorisedBy = back.authorisedBy},
                       lines);
    if (!moved.ok) return false;
    result.movement = moved.reference;
    store::Statement returned(
        db, QStringLiteral("UPDATE loan_objects SET returned_on = ? WHERE loan = ? AND "
                           "record = ?"));
    store::Statement status(db, ObjectStatusSql());
    for (const qint64 record : coming) {
      // An object back from an outgoing loan is in care again, which lets DispatchLoan and
      // ExitObjects accept it once more. A borrowed object given back has left, so it counts as
      // exited.
      if (!returned.Run({back.on.Iso(), QString::number(key), QString::number(record)}).ok ||
          !status.Run({QString::number(record), out ? kStatusInCare : kStatusExited}).ok) {
        return false;
      }
    }
    // Giving a borrowed object back is its exit. For an outgoing loan the exit was written at
    // dispatch, so coming home adds none and result.exit stays as it began.
    if (!out) {
      ObjectExit exit{.exitedOn = back.on,
                      .reason = QStringLiteral("Loan in returned ") + loan->reference,
                      .method = back.method,
                      .recipient = lenderShown,
                      .authorisedBy = back.authorisedBy,
                      .loan = key};
      if (!RecordObjectExit(db, exit, coming)) return false;
      result.exit = exit.reference;
    }
    // A partial return stops here, leaving the loan's own return date and status untouched. The
    // last object back sets both, and its date becomes the loan's.
    if (stillOut > 0) return true;
    // Objects never sent do not hold the loan open once everything sent is back.
    return store::Update(db, QStringLiteral("UPDATE loans SET returned_on = ? WHERE loan = ?"),
                         {back.on.Iso(), QString::number(key)})
               .ok &&
           WriteStatus(db, key, kLoanReturned, back.on, QString());
  });
  if (!ok) {
    result = ReturnResult{};
    result.fault = LoanFault::WriteFailed;
    return result;
  }
  result.records = coming;
  result.loanReturned = stillOut == 0;
  return result;
}

// NOCASE in SQLite folds only the ASCII letters, so titles that begin with an accented letter sort
// after those that begin with z.
QList<StandardWording> StandardWordings(Database& db) {
  QList<StandardWording> wordings;
  store::Query q(db, QStringLiteral("SELECT wording, title, text FROM standard_wordings "
                                    "ORDER BY title COLLATE NOCASE"));
  while (q.Next()) wordings.append({q.Integer(0), q.Text(1), q.Text(2)});
  return wordings;
}

// The title identifies a wording: saving under one that exists replaces its text instead of adding
// a second. It is trimmed first, so "Insurance " and "Insurance" are the same wording, and a title
// of spaces alone is refused.
bool SaveStandardWording(Database& db, const QString& title, const QString& text) {
  if (title.trimmed().isEmpty()) return false;
  return store::Update(db,
                       QStringLiteral("INSERT INTO standard_wordings(title, text) VALUES (?, ?) "
                                      "ON CONFLICT(title) DO UPDATE SET text = excluded.text"),
                       {title.trimmed(), text})
      .ok;
}

// Writes the exit and one line for each object, but moves nothing and changes no object status;
// the callers here do that themselves. They call it from within their own transaction, so
// RunInTransaction is entered a second time inside the first. An empty `records` would give an
// exit without lines, which those callers rule out beforehand. The key and reference reach `exit`
// only on success.
bool RecordObjectExit(Database& db, ObjectExit& exit, const QList<qint64>& records) {
  QString reference;
  qint64 key = 0;
  const bool ok = RunInTransaction(db, [&] {
    // The reference is asked for in the year of the exit, not of today, so an exit of December
    // entered in January is numbered under the old year.
    const std::optional<QString> next =
        FreshReference(db, QStringLiteral("X"), exit.exitedOn.year, QStringLiteral("object_exits"));
    if (!next) return false;
    store::Statement insert(
        db, QStringLiteral("INSERT INTO object_exits(reference, exited_on, reason, method, "
                           "recipient, authorised_by, signed_by, signed_on, loan) VALUES (?, ?, "
                           "?, ?, ?, ?, ?, ?, ?)"));
    if (!insert
             .Run({*next, exit.exitedOn.Iso(), exit.reason, exit.method, exit.recipient,
                   exit.authorisedBy, exit.signedBy, IsoOf(exit.signedOn),
                   QString::number(exit.loan)})
             .ok) {
      return false;
    }
    key = insert.LastInsertedKey();
    reference = *next;
    store::Statement line(
        db, QStringLiteral("INSERT INTO object_exit_lines(exit, record) VALUES (?, ?)"));
    for (const qint64 record : records) {
      if (!line.Run({QString::number(key), QString::number(record)}).ok) return false;
    }
    return true;
  });
  if (!ok) return false;
  exit.exit = key;
  exit.reference = reference;
  return true;
}

// "Exited: " takes 8 of the 40 characters, which leaves 32 for the recipient.
QString ExitPlace(const QString& recipient) {
  return QString(QStringLiteral("Exited: ") + recipient).left(40).trimmed();
}

// Takes objects out for good, outside a loan. The first one found on loan or already exited stops
// the whole group before a write, and its key goes into `away` when the caller gave a pointer. An
// empty list or a failed write also gives false but leaves `away` as it was, so a caller that sets
// it to 0 beforehand can tell the cases apart.
bool ExitObjects(Database& db, ObjectExit& exit, const QList<qint64>& records, qint64* away) {
  if (records.isEmpty()) return false;
  for (const qint64 record : records) {
    const QString status = ReadObjectRecord(db, record).status;
    if (status == kStatusOnLoanOut || status == kStatusExited) {
      if (away) *away = record;
      return false;
    }
  }
  // RecordObjectExit fills in its argument as soon as its own part is done, while a status write
  // after it can still fail. Working on a copy keeps the caller's exit free of a key and reference
  // until the whole group has succeeded.
  ObjectExit written = exit;
  const bool ok = RunInTransaction(db, [&] {
    QList<MoveLine> lines;
    for (const qint64 record : records) lines.append({record, ExitPlace(exit.recipient)});
    const MoveResult moved = RecordMovement(db,
                                            Movement{.movedOn = exit.exitedOn,
                                                     .reason = kReasonOther,
                                                     .note = QStringLiteral("exit: ") + exit.reason,
                                                     .method = exit.method,
                                                     .authorisedBy = exit.authorisedBy},
                                            lines);
    if (!moved.ok || !RecordObjectExit(db, written, records)) return false;
    store::Statement status(db, ObjectStatusSql());
    for (const qint64 record : records) {
      if (!status.Run({QString::number(record), kStatusExited}).ok) return false;
    }
    return true;
  });
  if (ok) exit = written;
  return ok;
}

namespace {

// A query that uses these must name object_exits `e`, and ReadExitRow takes them by position, so
// the order here and there must match.
constexpr QLatin1String kExitColumns(
    "e.exit, e.reference, e.exited_on, e.reason, e.method, e.recipient, e.authorised_by, "
    "e.signed_by, e.signed_on, e.loan");

// Reads the row the query stands on, so Next() must have given true first. An exit date that
// cannot be read becomes the empty Date, while an unreadable signing date becomes nullopt.
ObjectExit ReadExitRow(const store::Query& q) {
  return {q.Integer(0), q.Text(1), Date::FromIso(q.Text(2)).value_or(Date{}),
          q.Text(3),    q.Text(4), q.Text(5),
          q.Text(6),    q.Text(7), Date::FromIso(q.Text(8)),
          q.Integer(9)};
}

}  // namespace

// The order is by key and not by exit date, so an exit entered last comes first even when it is
// dated back.
QList<ObjectExit> ExitsOf(Database& db, qint64 record) {
  QList<ObjectExit> exits;
  store::Query q(db,
                 QStringLiteral("SELECT ") + kExitColumns +
                     QStringLiteral(" FROM object_exit_lines l JOIN object_exits e ON e.exit = "
                                    "l.exit WHERE l.record = ? ORDER BY e.exit DESC"),
                 {QString::number(record)});
  while (q.Next()) exits.append(ReadExitRow(q));
  return exits;
}

std::optional<ObjectExit> ReadObjectExit(Database& db, qint64 exit) {
  store::Query q(db,
                 QStringLiteral("SELECT ") + kExitColumns +
                     QStringLiteral(" FROM object_exits e WHERE e.exit = ?"),
                 {QString::number(exit)});
  if (!q.Next()) return std::nullopt;
  return ReadExitRow(q);
}

// The number and name come from the asset as it is now, not as it was at the exit. The left joins
// keep the line when the asset has since been deleted.
QList<ExitedObject> ExitLines(Database& db, qint64 exit) {
  const QString a = QStringLiteral("a.");
  QList<ExitedObject> objects;
  store::Query q(db,
                 QStringLiteral("SELECT l.record, ") + a + store::col::AssetNo +
                     QStringLiteral(", r.object_number, ") + a + store::col::AssetName +
                     QStringLiteral(" FROM object_exit_lines l LEFT JOIN assets a ON ") + a +
                     store::col::Record +
                     QStringLiteral(" = l.record LEFT JOIN object_records r ON r.record = "
                                    "l.record WHERE l.exit = ? ORDER BY l.line"),
                 {QString::number(exit)});
  while (q.Next()) objects.append({q.Integer(0), q.Text(1), q.Text(2), q.Text(3)});
  return objects;
}

// ISO texts compare as dates, so "2024-03-09" <= "2024-03-10" holds, and a loan due on the day
// `by` itself is included. The test for an empty due_on is needed because an empty text sorts
// before each date and would make an undated loan look due. Only active loans are asked for, and
// the count leaves out objects already returned.
QList<LoanDue> LoansDueBy(Database& db, const Date& by) {
  QList<LoanDue> due;
  store::Query q(
      db,
      QStringLiteral("SELECT l.loan, l.reference, l.direction, p.name, p.organisation, l.due_on, "
                     "(SELECT count(*) FROM loan_objects o WHERE o.loan = l.loan AND "
                     "o.returned_on = '') FROM loans l LEFT JOIN parties p ON p.party = l.party "
                     "WHERE l.status = ? AND l.due_on <> '' AND l.due_on <= ? "
                     "ORDER BY l.due_on, l.loan"),
      {kLoanActive, by.Iso()});
  while (q.Next()) {
    Party party;
    party.name = q.Text(3);
    party.organisation = q.Text(4);
    due.append({q.Integer(0), q.Text(1),
                q.Text(2) == QStringLiteral("in") ? LoanDirection::In : LoanDirection::Out,
                PartyShown(party), Date::FromIso(q.Text(5)).value_or(Date{}), int(q.Integer(6))});
  }
  return due;
}

// Lists the object's loans in both directions, highest key first. The two dates come from the
// object's own line, not from the loan: without a dispatch date it has not gone yet, and without a
// return date it is not back, even if other objects of that loan are.
QList<LoanOfObject> LoansOf(Database& db, qint64 record) {
  QList<LoanOfObject> loans;
  store::Query q(db,
                 QStringLiteral("SELECT l.loan, l.reference, l.direction, p.name, p.organisation, "
                                "o.dispatched_on, o.returned_on FROM loan_objects o JOIN loans l "
                                "ON l.loan = o.loan LEFT JOIN parties p ON p.party = l.party "
                                "WHERE o.record = ? ORDER BY l.loan DESC"),
                 {QString::number(record)});
  while (q.Next()) {
    Party party;
    party.name = q.Text(3);
    party.organisation = q.Text(4);
    loans.append(
        {q.Integer(0), q.Text(1),
         q.Text(2) == DirectionText(LoanDirection::In) ? LoanDirection::In : LoanDirection::Out,
         PartyShown(party), Date::FromIso(q.Text(5)), Date::FromIso(q.Text(6))});
  }
  return loans;
}

}  // namespace records
