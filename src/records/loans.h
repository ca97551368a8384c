#pragma once
// Loans out and in. A loan is a reference numbered by the program (LO2026.3 out, LI2026.1 in),
// the other party, the people on each side, its dates, purpose and venue, the agreed terms, the
// cover, a status with its dated log, and its objects, each with its own dates so that a loan can
// go out and come back in parts. Dispatching a loan out is one transaction: a movement of its
// objects to a place named after the borrower, their status, an object exit and the loan's
// status; each object's return is a movement back to where it normally lives.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "records/date.h"
#include "store/database.h"

namespace records {

inline constexpr QLatin1String kLoanRequested("requested");
inline constexpr QLatin1String kLoanAgreed("agreed");
inline constexpr QLatin1String kLoanActive("active");
inline constexpr QLatin1String kLoanReturned("returned");
inline constexpr QLatin1String kLoanRefused("refused");
inline constexpr QLatin1String kLoanCancelled("cancelled");
// The statuses in the order a loan goes through them.
const QStringList& LoanStatuses();

inline constexpr QLatin1String kCoverInsurance("insurance");
inline constexpr QLatin1String kCoverIndemnity("indemnity");

enum class LoanDirection { Out, In };
// "LO" or "LI": the kind of the loan's reference.
QString LoanReferenceKind(LoanDirection direction);

struct Loan {
  qint64 loan = 0;  // 0 for one not yet saved
  QString reference;
  LoanDirection direction = LoanDirection::Out;
  qint64 party = 0;  // the borrower of a loan out, the lender of a loan in
  QString partyContact;
  QString ourContact;
  QString ourAuthorisedBy;
  std::optional<Date> ourAuthorisedOn;
  QString theirAuthorisedBy;
  std::optional<Date> theirAuthorisedOn;
  QString purpose;
  QString venue;
  std::optional<Date> requestedOn;
  std::optional<Date> agreedOn;
  std::optional<Date> startOn;
  std::optional<Date> dueOn;
  std::optional<Date> returnedOn;
  QString conditions;
  QString creditLine;
  QString coverKind;  // kCoverInsurance, kCoverIndemnity or ""
  QString insurer;
  QString policy;
  QString coverValue;
  std::optional<Date> coverFrom;
  std::optional<Date> coverTo;
  QString status = kLoanRequested;
};

enum class LoanFault {
  None,
  NoParty,
  DueBeforeStart,
  BadStatus,
  NotAgreed,       // dispatch asked of a loan not agreed (nor active)
  NothingToMove,   // no object waiting to go, or none of those asked is out
  ObjectAway,      // an object is already out on a loan or has left the museum
  AlreadyListed,   // the object is on the loan already
  AlreadySent,     // a dispatched object cannot be taken off the loan
  WrongDirection,  // dispatch is for loans out, receiving for loans in
  NotBorrowed,     // an object received on a loan in must be entered with the Loan flag
  WriteFailed,
};

// Writes a new loan under the next reference of its kind and year (`today`'s), its status log
// starting with its status on `today`; the key and reference are written into `loan`.
LoanFault CreateLoan(store::Database& db, Loan& loan, const Date& today);
// Writes a loan's details; its reference, direction and status stay as they are.
LoanFault SaveLoan(store::Database& db, const Loan& loan);
std::optional<Loan> ReadLoan(store::Database& db, qint64 loan);

// One loan as the loans list shows it.
struct LoanSummary {
  qint64 loan = 0;
  QString reference;
  QString party;  // as PartyShown gives it
  QString status;
  QString dueOn;  // dd/mm/yyyy or ""
  int objects = 0;
};
// The loans of one direction, newest first.
QList<LoanSummary> ListLoans(store::Database& db, LoanDirection direction);

struct StatusEntry {
  QString status;
  Date changedOn;
  QString note;
};
// Sets the loan's status and logs it, in one transaction.
LoanFault SetLoanStatus(store::Database& db, qint64 loan, const QString& status, const Date& on,
                        const QString& note = QString());
// The loan's log, oldest first.
QList<StatusEntry> LoanStatusLog(store::Database& db, qint64 loan);

struct LoanObject {
  qint64 line = 0;
  qint64 record = 0;
  QString assetNumber;
  QString objectNumber;
  QString name;
  QString agreedValue;
  QString conditionOut;
  QString conditionBack;
  std::optional<Date> dispatchedOn;
  std::optional<Date> returnedOn;
};
// Puts an object on the loan.
LoanFault AddLoanObject(store::Database& db, qint64 loan, qint64 record,
                        const QString& agreedValue = QString());
// Writes a line's agreed value and conditions.
LoanFault UpdateLoanObject(store::Database& db, const LoanObject& object);
// Takes an object not yet dispatched off its loan.
LoanFault RemoveLoanObject(store::Database& db, qint64 line);
// The loan's objects in the order they were added.
QList<LoanObject> LoanObjects(store::Database& db, qint64 loan);

// The place the objects of a loan out stand while they are away: named after the borrower, as
// long as a location may be (a cut name loses a blank it ends on, as a typed one would).
QString LoanPlace(const QString& partyShown);

struct Dispatch {
  Date on;
  QString movedBy;
  QString authorisedBy;
  QString method;
};
struct DispatchResult {
  LoanFault fault = LoanFault::None;
  QString movement;  // the movement's reference
  QString exit;      // the object exit's reference
  QList<qint64> records;
};
// Sends every object of an agreed (or active) loan out that has not gone yet: one movement to
// the borrower's place, their status "on loan out", an object exit, their dispatch date, and the
// loan active; all or nothing.
DispatchResult DispatchLoan(store::Database& db, qint64 loan, const Dispatch& dispatch);

// Links an object entered with the Loan flag to a loan in, received on `on`.
LoanFault ReceiveLoanObject(store::Database& db, qint64 loan, qint64 record,
                            const QString& agreedValue, const Date& on);

struct ReturnResult {
  LoanFault fault = LoanFault::None;
  QString movement;
  QString exit;  // the object exit of a loan in's return
  QList<qint64> records;
  bool loanReturned = false;  // the last object is back
};
// Takes `records` of a loan out back (those out among them): a movement to each one's normal
// location (or, without one, where it went out from), status "in care", its return date. For a
// loan in, gives them back to the lender: a movement to a place named after the lender, an
// object exit, status "exited" (their records stay), the return date. When none is out any
// more, the loan is returned. All or nothing.
ReturnResult ReturnLoanObjects(store::Database& db, qint64 loan, const QList<qint64>& records,
                               const Dispatch& back);

// Reusable wording of a loan's conditions, kept in the register.
struct StandardWording {
  qint64 wording = 0;
  QString title;
  QString text;
};
QList<StandardWording> StandardWordings(store::Database& db);
// Writes a wording under its title (replacing the text of one of the same title); false when the
// title is empty or the write failed.
bool SaveStandardWording(store::Database& db, const QString& title, const QString& text);

// An object exit: objects leaving the museum's care, for a loan out or on their own.
struct ObjectExit {
  qint64 exit = 0;
  QString reference;  // X2026.1
  Date exitedOn;
  QString reason;
  QString method;
  QString recipient;
  QString authorisedBy;
  QString signedBy;
  std::optional<Date> signedOn;
  qint64 loan = 0;
};
// Writes the exit and its lines under the next X reference (inside the caller's transaction when
// there is one); the key and reference are written into `exit`.
bool RecordObjectExit(store::Database& db, ObjectExit& exit, const QList<qint64>& records);
// Objects leaving the museum on their own (not on a loan): the exit and its lines, a movement
// to a place named after the recipient, and each object's status "exited" (its record stays),
// in one transaction. False, with nothing written, when there is no object or a write failed,
// or when an object is out on a loan or has left already (`away` then names it).
bool ExitObjects(store::Database& db, ObjectExit& exit, const QList<qint64>& records,
                 qint64* away = nullptr);
// The place an exited object is recorded at: named after its recipient, as long as a location
// may be.
QString ExitPlace(const QString& recipient);

std::optional<ObjectExit> ReadObjectExit(store::Database& db, qint64 exit);
// The objects of an exit, in the order they were listed.
struct ExitedObject {
  qint64 record = 0;
  QString assetNumber;
  QString objectNumber;
  QString name;
};
QList<ExitedObject> ExitLines(store::Database& db, qint64 exit);

// The exits of an object, newest first.
QList<ObjectExit> ExitsOf(store::Database& db, qint64 record);

// A loan whose objects are due back (or due to go back to the lender).
struct LoanDue {
  qint64 loan = 0;
  QString reference;
  LoanDirection direction = LoanDirection::Out;
  QString party;
  Date dueOn;
  int outstanding = 0;  // objects not returned
};
// The active loans due on or before `by`, by due date: a range of the status and due index.
QList<LoanDue> LoansDueBy(store::Database& db, const Date& by);

// A loan an object was on, as its object record lists it.
struct LoanOfObject {
  qint64 loan = 0;
  QString reference;
  LoanDirection direction = LoanDirection::Out;
  QString party;  // as PartyShown gives it
  std::optional<Date> dispatchedOn;
  std::optional<Date> returnedOn;
};
// The loans of an object, newest first: a range of the loan objects' index by record.
QList<LoanOfObject> LoansOf(store::Database& db, qint64 record);

}  // namespace records
