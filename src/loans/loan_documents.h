#pragma once
// The printed loan agreement: both parties, the reference and dates, the purpose and venue, the
// objects with their agreed values and condition, the conditions, the cover, the credit line,
// and lines for both sides to sign and date. On A4 through the report frame, so it goes to a
// printer or a PDF file as the reports do.

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

#include "records/condition_checks.h"
#include "store/database.h"

namespace loans {

inline constexpr char kAgreementJobName[] = "Tessary LoanAgreement";

// One printed line: texts at their places across the sheet (cm from the left).
struct PrintedCell {
  float x = 0;
  QString text;
};
struct PrintedLine {
  QList<PrintedCell> cells;
  bool heading = false;  // in the heading font
  // A picture file drawn small beside the line's texts (the line then takes its height); "" for
  // none.
  QString picture;
};

// The lines of the agreement of `loan` in the order they are printed; empty for no such loan.
QList<PrintedLine> AgreementLines(store::Database& db, qint64 loan, const QString& societyName);

inline constexpr char kDispatchNoteJobName[] = "Tessary LoanDispatchNote";
inline constexpr char kReturnReceiptJobName[] = "Tessary LoanReturnReceipt";

// The dispatch note of a loan (its objects sent, with their dates, values and condition out) or
// its return receipt (those back, with their dates and condition back), with lines for the one
// who hands them over and the one who takes them to sign. Empty for no such loan.
QList<PrintedLine> LoanNoteLines(store::Database& db, qint64 loan, bool returned);
void PrintLoanNote(qint64 loan, bool returned);

inline constexpr char kExitReceiptJobName[] = "Tessary ObjectExitReceipt";

// The lines of the receipt of the object exit `exit`: its reference, date, reason, method,
// recipient and who authorised it, the objects, and who signed for them and when (lines to sign
// on when nobody has yet). Empty for no such exit.
QList<PrintedLine> ExitReceiptLines(store::Database& db, qint64 exit);

inline constexpr char kConditionReportJobName[] = "Tessary ConditionReport";

// The lines of the condition report of the asset `record`: filled in from `check` with its
// pictures small, or a blank form to fill in by hand when there is none.
QList<PrintedLine> ConditionReportLines(store::Database& db, qint64 record,
                                        const std::optional<records::ConditionCheck>& check);
void PrintConditionReport(qint64 record, const std::optional<records::ConditionCheck>& check);

inline constexpr char kEntryReceiptJobName[] = "Tessary ObjectEntryReceipt";

// The lines of one copy of the receipt of the object entry `entry` (for the depositor, or for the
// museum to keep): its reference and date, the depositor and owner with their addresses, the
// reason, who received the objects, the owner's requirements, the return date, the objects, and
// lines for the depositor and the museum to sign and date. Empty for no such entry.
QList<PrintedLine> EntryReceiptLines(store::Database& db, qint64 entry, bool forDepositor);
// The print dialog, then the receipt twice: the depositor's copy and the museum's, each on pages
// of its own.
void PrintEntryReceipt(qint64 entry);

// One copy of a document: its title and lines.
struct PrintedCopy {
  QString title;
  QList<PrintedLine> lines;
};
// Prints each copy after the society's heading, starting on a new page numbered from 1, a page
// after each 27 cm, all in one job `jobName`.
void PrintCopies(const QString& jobName, const QList<PrintedCopy>& copies);
// One copy.
void PrintDocument(const QString& jobName, const QString& title, const QList<PrintedLine>& lines);

// The print dialog, then the agreement of `loan`.
void PrintLoanAgreement(qint64 loan);
// The print dialog, then the receipt of `exit`.
void PrintExitReceipt(qint64 exit);

}  // namespace loans
