/*
 * Turns loans, object exits, object entries and condition checks into lists of printed lines, and
 * draws those lists page by page through the report frame. The functions that return lists read
 * the records and place texts across the sheet, but draw nothing. A line carries no height of its
 * own: the order in the list is the order on paper, and PrintCopies works out where each line
 * falls and when a page ends. The printing functions take the database from the app state, build
 * the list and pass it on with a job name and title, most of them through PrintDocument. While
 * printing, the page number is kept in the app state, where the page heading reads it.
 */
#include "loans/loan_documents.h"

#include <algorithm>

#include "loans/check_pictures.h"
#include "records/loans.h"
#include "records/object_entries.h"
#include "records/object_record.h"
#include "records/parties.h"
#include "records/sheet_values.h"
#include "reports/report_frame.h"
#include "shell/app_state.h"
#include "store/asset_rows.h"
#include "store/columns.h"
#include "ui/dialogs.h"
#include "ui/picture.h"

namespace loans {
namespace {

// Places and steps are in cm. Text lines run from 3.0 in steps of 0.5 up to, but not including,
// 27.0, so a page of text alone holds (27.0 - 3.0) / 0.5 = 48 lines, the last drawn at 26.5.
constexpr float kLeft = 0.35f;
constexpr float kStep = 0.5f;
constexpr float kFirstLine = 3.0f;
constexpr float kPageEnd = 27.0f;
// Characters of body text across the sheet, for the free texts wrapped onto lines.
constexpr int kWrapAt = 95;
// A picture printed on a line of its own: its size and where it stands, in cm.
constexpr float kPictureX = 5.0f;
// The room a picture is loaded to fit. PrintCopies also uses the height to decide whether a
// picture still fits on the page.
constexpr float kPictureWidth = 4.0f;
constexpr float kPictureHeight = 3.0f;
// The extra 0.3 keeps pictures on following lines apart. Each picture line takes 3.3 cm, so seven
// fit on an empty page: the seventh starts at 22.8, and an eighth at 26.1 would pass the page end.
constexpr float kPictureStep = kPictureHeight + 0.3f;

// An unset date prints as a dash, so its label never stands beside an empty space.
QString Shown(const std::optional<records::Date>& date) {
  return date ? date->Shown() : QStringLiteral("-");
}

void Line(QList<PrintedLine>& lines, const QString& text, bool heading = false) {
  lines.append(PrintedLine{{{kLeft, text}}, heading});
}

// A label at the left edge and its value at 5 cm. An empty label puts the value under the one
// above, as PartyLines does for addresses. The value is not wrapped here, so long free texts go
// through Wrapped instead.
void Pair(QList<PrintedLine>& lines, const QString& label, const QString& value) {
  lines.append(PrintedLine{{{kLeft, label}, {5.0f, value}}, false});
}

// A line without cells draws nothing, but PrintCopies still moves down one step for it.
void Blank(QList<PrintedLine>& lines) {
  lines.append(PrintedLine{});
}

// A heading with the number of what it lists: "Objects (3)".
void CountedHeading(QList<PrintedLine>& lines, const QString& what, qsizetype count) {
  Line(lines, what + QStringLiteral(" (") + QString::number(count) + QLatin1Char(')'), true);
}

// A free text wrapped at word ends onto lines of the sheet's width.
void Wrapped(QList<PrintedLine>& lines, const QString& text) {
  // Splitting at the line breaks first keeps the breaks typed in the text; each paragraph is then
  // wrapped on its own.
  for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
    for (const QString& line : records::WrapMemoText(paragraph, kWrapAt)) Line(lines, line);
  }
}

// A cell of a table row whose text wraps at blanks within `width` characters (0: never wraps).
struct WrapCell {
  float x;
  int width;
  QString text;
};

// One row of a table on as many lines as its longest text takes: a name, a number or a
// description is never cut.
void WrappedRow(QList<PrintedLine>& lines, const QList<WrapCell>& cells) {
  // Every cell is wrapped before any line is built, because the number of lines depends on the
  // tallest cell. If a name wraps onto three lines and the other cells take one, the row becomes
  // three lines, the second and third holding only the rest of the name.
  QList<QStringList> parts;
  // Starting at 1 gives a row at least one printed line, even if its cells yield no text.
  qsizetype tallest = 1;
  for (const WrapCell& cell : cells) {
    parts.append(cell.width > 0 ? records::WrapMemoText(cell.text, cell.width)
                                : QStringList{cell.text});
    tallest = std::max(tallest, parts.last().size());
  }
  for (qsizetype n = 0; n < tallest; ++n) {
    PrintedLine line;
    for (qsizetype i = 0; i < cells.size(); ++i) {
      // A cell that has run out of text is left out of the line. The others keep their own x, so
      // wrapped text stays under its column.
      if (n < parts[i].size()) line.cells.append({cells[i].x, parts[i][n]});
    }
    lines.append(line);
  }
}

// The name line is printed even for an empty party; the address, the phone and email, and the
// contact each add a line only when filled in. Phone and email share one line, joined by blanks,
// so a missing one leaves no gap.
void PartyLines(QList<PrintedLine>& lines, const QString& role, const records::Party& party,
                const QString& contact) {
  Pair(lines, role, records::PartyShown(party));
  if (!party.address.isEmpty()) Pair(lines, QString(), party.address);
  QStringList reach;
  if (!party.phone.isEmpty()) reach << QStringLiteral("Phone ") + party.phone;
  if (!party.email.isEmpty()) reach << party.email;
  if (!reach.isEmpty()) Pair(lines, QString(), reach.join(QStringLiteral("   ")));
  if (!contact.isEmpty()) Pair(lines, QStringLiteral("Contact"), contact);
}

}  // namespace

QList<PrintedLine> AgreementLines(store::Database& db, qint64 key, const QString& societyName) {
  QList<PrintedLine> lines;
  // The loan is read first because the direction, the party and all the texts come from it;
  // without it the list stays empty.
  const std::optional<records::Loan> loan = records::ReadLoan(db, key);
  if (!loan) return lines;
  const bool out = loan->direction == records::LoanDirection::Out;
  // A party that can't be read becomes an empty one, so the agreement is still built, with the
  // name to be read from an empty record.
  const records::Party party = records::ReadParty(db, loan->party).value_or(records::Party{});
  // Only the name is set, so PartyLines prints no address, phone or email for the museum.
  const records::Party museum{.name = societyName};

  lines.append(PrintedLine{{{kLeft, QStringLiteral("Reference: ") + loan->reference},
                            {10.0f, out ? QStringLiteral("Loan out") : QStringLiteral("Loan in")}},
                           true});
  Blank(lines);
  // The direction decides who lends. For a loan out the museum is the lender with our contact and
  // the party is the borrower with theirs; for a loan in both swap. Each contact must move
  // together with its party.
  PartyLines(lines, QStringLiteral("Lender"), out ? museum : party,
             out ? loan->ourContact : loan->partyContact);
  PartyLines(lines, QStringLiteral("Borrower"), out ? party : museum,
             out ? loan->partyContact : loan->ourContact);
  Blank(lines);
  lines.append(PrintedLine{{{kLeft, QStringLiteral("Requested ") + Shown(loan->requestedOn)},
                            {5.0f, QStringLiteral("Agreed ") + Shown(loan->agreedOn)},
                            {10.0f, QStringLiteral("From ") + Shown(loan->startOn)},
                            {15.0f, QStringLiteral("Due back ") + Shown(loan->dueOn)}},
                           false});
  Pair(lines, QStringLiteral("Purpose"), loan->purpose);
  Pair(lines, QStringLiteral("Venue"), loan->venue);
  Blank(lines);

  const QList<records::LoanObject> objects = records::LoanObjects(db, key);
  CountedHeading(lines, QStringLiteral("Objects"), objects.size());
  lines.append(PrintedLine{{{kLeft, QStringLiteral("Asset#")},
                            {1.8f, QStringLiteral("Object#")},
                            {4.4f, QStringLiteral("Name")},
                            {9.6f, QStringLiteral("Agreed value")},
                            {12.0f, QStringLiteral("Condition")}},
                           true});
  for (const records::LoanObject& object : objects) {
    // Widths count characters while places are in cm, so the two must be changed together. Object#
    // has 4.4 - 1.8 = 2.6 cm for 11 characters and Name has 9.6 - 4.4 = 5.2 cm for 22, the same
    // room for each character. The asset number has width 0 and stays on one line.
    WrappedRow(lines, {{kLeft, 0, object.assetNumber},
                       {1.8f, 11, object.objectNumber},
                       {4.4f, 22, object.name},
                       {9.6f, 10, object.agreedValue},
                       {12.0f, 36, object.conditionOut}});
  }
  Blank(lines);
  Line(lines, QStringLiteral("Conditions"), true);
  Wrapped(lines, loan->conditions.isEmpty() ? QStringLiteral("-") : loan->conditions);
  Blank(lines);
  Line(lines, QStringLiteral("Cover"), true);
  Pair(lines, QStringLiteral("Kind"),
       loan->coverKind.isEmpty() ? QStringLiteral("-") : loan->coverKind);
  Pair(lines, QStringLiteral("Insurer / policy"),
       loan->insurer + QStringLiteral("  ") + loan->policy);
  Pair(lines, QStringLiteral("Value covered"), loan->coverValue);
  Pair(lines, QStringLiteral("Cover from / to"),
       Shown(loan->coverFrom) + QStringLiteral("  to  ") + Shown(loan->coverTo));
  Pair(lines, QStringLiteral("Credit line"), loan->creditLine);
  Blank(lines);
  Blank(lines);
  // The museum's own side is named by the direction: lender for a loan out, borrower for a loan
  // in.
  const QString ours = out ? QStringLiteral("For the lender") : QStringLiteral("For the borrower");
  const QString theirs =
      out ? QStringLiteral("For the borrower") : QStringLiteral("For the lender");
  // Each side is paired with the name of whoever authorised for it. Our side signs first in both
  // directions, unlike the parties above, where the lender comes first.
  for (const auto& [side, name] :
       {std::pair{ours, loan->ourAuthorisedBy}, std::pair{theirs, loan->theirAuthorisedBy}}) {
    lines.append(PrintedLine{{{kLeft, side + QStringLiteral(": ") + name},
                              {8.0f, QStringLiteral("Signed ______________________")},
                              {15.0f, QStringLiteral("Date ___________")}},
                             false});
    Blank(lines);
  }
  return lines;
}

QList<PrintedLine> LoanNoteLines(store::Database& db, qint64 key, bool returned) {
  QList<PrintedLine> lines;
  const std::optional<records::Loan> loan = records::ReadLoan(db, key);
  if (!loan) return lines;
  const records::Party party = records::ReadParty(db, loan->party).value_or(records::Party{});
  const bool out = loan->direction == records::LoanDirection::Out;
  lines.append(PrintedLine{{{kLeft, QStringLiteral("Reference: ") + loan->reference},
                            {10.0f, out ? QStringLiteral("Loan out") : QStringLiteral("Loan in")}},
                           true});
  Blank(lines);
  // Only the other party is named here, in the role opposite to the museum's: the borrower for a
  // loan out, the lender for a loan in.
  PartyLines(lines, out ? QStringLiteral("Borrower") : QStringLiteral("Lender"), party,
             loan->partyContact);
  Pair(lines, QStringLiteral("Due back"), Shown(loan->dueOn));
  Blank(lines);
  lines.append(PrintedLine{{{kLeft, QStringLiteral("Asset#")},
                            {1.8f, QStringLiteral("Name")},
                            {7.0f, returned ? QStringLiteral("Returned") : QStringLiteral("Sent")},
                            {9.6f, QStringLiteral("Agreed value")},
                            {12.0f, QStringLiteral("Condition")}},
                           true});
  // Counts the rows printed, not the objects on the loan. With three objects of which two have
  // been sent, the dispatch note lists two and ends with "Objects 2".
  int listed = 0;
  for (const records::LoanObject& object : records::LoanObjects(db, key)) {
    // The same flag picks the date here, the column heading above and the condition below, so the
    // three must stay in step.
    const std::optional<records::Date>& on = returned ? object.returnedOn : object.dispatchedOn;
    // An object without the date in question has not been sent, or has not come back, and is left
    // off the note. This lets a note be printed for a loan that is only partly dispatched or
    // returned.
    if (!on) continue;
    ++listed;
    WrappedRow(lines, {{kLeft, 0, object.assetNumber},
                       {1.8f, 20, object.name},
                       {7.0f, 0, on->Shown()},
                       {9.6f, 10, object.agreedValue},
                       {12.0f, 36, returned ? object.conditionBack : object.conditionOut}});
  }
  Pair(lines, QStringLiteral("Objects"), QString::number(listed));
  Blank(lines);
  Blank(lines);
  for (const QString& side : {QStringLiteral("Handed over by"), QStringLiteral("Received by")}) {
    lines.append(PrintedLine{{{kLeft, side},
                              {5.0f, QStringLiteral("Signed ______________________")},
                              {13.0f, QStringLiteral("Date ___________")}},
                             false});
    Blank(lines);
  }
  return lines;
}

// The flag chooses the job name, the title and the lines together, so a receipt can't carry the
// heading of a dispatch note.
void PrintLoanNote(qint64 loan, bool returned) {
  shell::AppState& app = shell::App();
  PrintDocument(
      QLatin1String(returned ? kReturnReceiptJobName : kDispatchNoteJobName),
      returned ? QStringLiteral("LOAN RETURN RECEIPT") : QStringLiteral("LOAN DISPATCH NOTE"),
      LoanNoteLines(app.DatabaseId, loan, returned));
}

QList<PrintedLine> ExitReceiptLines(store::Database& db, qint64 key) {
  QList<PrintedLine> lines;
  const std::optional<records::ObjectExit> exit = records::ReadObjectExit(db, key);
  if (!exit) return lines;
  lines.append(PrintedLine{{{kLeft, QStringLiteral("Reference: ") + exit->reference},
                            {10.0f, QStringLiteral("Date ") + exit->exitedOn.Shown()}},
                           true});
  Blank(lines);
  Pair(lines, QStringLiteral("Reason"), exit->reason);
  Pair(lines, QStringLiteral("Method"), exit->method);
  Pair(lines, QStringLiteral("Recipient"), exit->recipient);
  Pair(lines, QStringLiteral("Authorised by"), exit->authorisedBy);
  Blank(lines);
  const QList<records::ExitedObject> objects = records::ExitLines(db, key);
  // Objects left with the museum and given back are no assets: their entry lines stand apart.
  const QList<records::EntryLine> given = records::ExitEntryLines(db, key);
  // The asset table is left out only when there are entry lines to show instead. An exit with
  // neither prints "Objects (0)", so the receipt says plainly that it lists nothing.
  if (!objects.isEmpty() || given.isEmpty()) {
    CountedHeading(lines, QStringLiteral("Objects"), objects.size());
    lines.append(PrintedLine{{{kLeft, QStringLiteral("Asset#")},
                              {1.8f, QStringLiteral("Object#")},
                              {4.4f, QStringLiteral("Name")}},
                             true});
    for (const records::ExitedObject& object : objects) {
      WrappedRow(lines, {{kLeft, 0, object.assetNumber},
                         {1.8f, 11, object.objectNumber},
                         {4.4f, 0, object.name}});
    }
  }
  if (!given.isEmpty()) {
    CountedHeading(lines, QStringLiteral("Objects left with the museum"), given.size());
    lines.append(PrintedLine{{{kLeft, QStringLiteral("Temp#")},
                              {2.2f, QStringLiteral("Description")},
                              {11.0f, QStringLiteral("Count")}},
                             true});
    for (const records::EntryLine& line : given) {
      // The description may wrap at 48 characters; the count has width 0 and stands on the first
      // line of the row.
      WrappedRow(lines, {{kLeft, 8, line.temporaryNumber},
                         {2.2f, 48, line.description},
                         {11.0f, 0, QString::number(line.count)}});
    }
  }
  Blank(lines);
  Blank(lines);
  // The signing rule is printed whether or not a name is recorded. The date is filled in when
  // there is one, otherwise a rule is left to write it on.
  lines.append(
      PrintedLine{{{kLeft, QStringLiteral("Received by: ") + exit->signedBy},
                   {8.0f, QStringLiteral("Signed ______________________")},
                   {15.0f, exit->signedOn ? QStringLiteral("Date ") + exit->signedOn->Shown()
                                          : QStringLiteral("Date ___________")}},
                  false});
  return lines;
}

void PrintExitReceipt(qint64 exit) {
  shell::AppState& app = shell::App();
  PrintDocument(QLatin1String(kExitReceiptJobName), QStringLiteral("OBJECT EXIT RECEIPT"),
                ExitReceiptLines(app.DatabaseId, exit));
}

QList<PrintedLine> ConditionReportLines(store::Database& db, qint64 record,
                                        const std::optional<records::ConditionCheck>& check) {
  QList<PrintedLine> lines;
  const QString blank = QStringLiteral("________________________________");
  // With a check, a field shows its text even when that is empty; without one it shows a rule to
  // write on. Callers test the check themselves as well, because the argument is worked out before
  // this runs and an empty optional must not be read.
  const auto value = [&](const QString& text) { return check ? text : blank; };
  const std::optional<store::AssetRow> asset = store::ReadAssetRow(db, QString::number(record));
  // An asset that can't be read leaves its number and name empty, but the report goes on. Unlike
  // the other lists here, this one is never empty.
  lines.append(PrintedLine{
      {{kLeft, QStringLiteral("Asset# ") + (asset ? asset->value(store::col::AssetNo) : QString())},
       {5.0f, asset ? asset->value(store::col::AssetName) : QString()}},
      true});
  const records::ObjectRecord object = records::ReadObjectRecord(db, record);
  if (!object.objectNumber.isEmpty()) Pair(lines, QStringLiteral("Object#"), object.objectNumber);
  Blank(lines);
  Pair(lines, QStringLiteral("Date checked"), check ? check->checkedOn.Shown() : blank);
  Pair(lines, QStringLiteral("Checked by"), value(check ? check->checkedBy : QString()));
  Pair(lines, QStringLiteral("Reason"), value(check ? check->reason : QString()));
  Blank(lines);
  Line(lines, QStringLiteral("Condition"), true);
  // All the grades are printed, as boxes to tick on a blank form. With a check, the box whose
  // grade equals the recorded condition is marked; a condition that matches no grade leaves every
  // box open.
  for (const QString& grade : records::ConditionGrades()) {
    const bool chosen = check && check->condition == grade;
    Line(lines, (chosen ? QStringLiteral("  [X] ") : QStringLiteral("  [ ] ")) + grade);
  }
  Blank(lines);
  Pair(lines, QStringLiteral("Completeness"), value(check ? check->completeness : QString()));
  Pair(lines, QStringLiteral("Hazards"), value(check ? check->hazards : QString()));
  Blank(lines);
  for (const auto& [heading, text] :
       {std::pair{QStringLiteral("Note"), check ? check->note : QString()},
        std::pair{QStringLiteral("Recommendations"), check ? check->recommendations : QString()}}) {
    Line(lines, heading, true);
    // A filled report shows a dash for an empty text, while a blank form gets three long rules
    // under each heading for handwriting.
    if (check) {
      Wrapped(lines, text.isEmpty() ? QStringLiteral("-") : text);
    } else {
      for (int n = 0; n < 3; ++n) Line(lines, blank + blank);
    }
    Blank(lines);
  }
  // Three cases: the date when one is set, a dash when the check names none, and a rule to write
  // on when there is no check.
  Pair(lines, QStringLiteral("Next check"),
       check ? (check->nextCheckOn ? check->nextCheckOn->Shown() : QStringLiteral("-")) : blank);
  Blank(lines);
  // Pictures are looked up by the key of the check, so neither a blank form nor a check whose key
  // is 0 asks for them.
  const QList<records::CheckPicture> pictures = check && check->check != 0
                                                    ? records::CheckPicturesOf(db, check->check)
                                                    : QList<records::CheckPicture>();
  if (!pictures.isEmpty()) {
    Line(lines, QStringLiteral("Pictures"), true);
    for (const records::CheckPicture& picture : pictures) {
      PrintedLine line{
          {{kLeft, QString::number(picture.position) + QStringLiteral("  ") + picture.fileName}},
          false};
      line.picture = CheckPicturePath(picture.fileName);
      lines.append(line);
    }
    Blank(lines);
  }
  lines.append(PrintedLine{{{kLeft, QStringLiteral("Signed ______________________")},
                            {10.0f, QStringLiteral("Date ___________")}},
                           false});
  return lines;
}

void PrintConditionReport(qint64 record, const std::optional<records::ConditionCheck>& check) {
  shell::AppState& app = shell::App();
  PrintDocument(QLatin1String(kConditionReportJobName), QStringLiteral("CONDITION REPORT"),
                ConditionReportLines(app.DatabaseId, record, check));
}

void PrintCopies(const QString& jobName, const QList<PrintedCopy>& copies) {
  reports::Report report;
  // When the report does not begin, nothing is drawn, the page number is left alone and EndReport
  // is not called.
  if (!reports::BeginReport(report, jobName)) return;
  shell::AppState& app = shell::App();
  for (qsizetype n = 0; n < copies.size(); ++n) {
    const PrintedCopy& copy = copies[n];
    // The first copy uses the page that is already open. Each later one needs a new page and
    // starts its numbering again at 1.
    if (n > 0) {
      report.printer.newPage();
      app.PageNumber = 1;
    }
    // Reads the page number at the moment it is called, so the number must be set before each
    // call. It leaves the heading font selected, which the code after each call has to allow for.
    const auto heading = [&] {
      reports::SelectHeadingFont(report);
      reports::DrawText(report, kLeft, 1.0f, copy.title);
      reports::DrawText(report, kLeft, 1.5f, app.SocietyName);
      reports::DrawText(report, 16.0f, 1.5f,
                        QStringLiteral("Page ") + QString::number(app.PageNumber));
      reports::DrawRule(report, 2.3f);
    };
    heading();
    float y = kFirstLine;
    // Remembers which font the painter holds, so it is changed only when a line needs the other
    // one. It starts true because the heading has just been drawn.
    bool headingFont = true;
    for (const PrintedLine& line : copy.lines) {
      if (line.heading != headingFont) {
        if (line.heading) {
          reports::SelectHeadingFont(report);
        } else {
          reports::SelectBodyFont(report);
        }
        headingFont = line.heading;
      }
      // A picture needs its full height, so the page is changed before it is drawn. One starting
      // at 23.5 ends at 26.5 and stays; one starting at 24.0 would reach 27.0 and moves to the
      // next page.
      if (!line.picture.isEmpty() && y + kPictureHeight >= kPageEnd) {
        ++app.PageNumber;
        report.printer.newPage();
        heading();
        // The font for this line was chosen above, but drawing the page heading has changed it
        // since, so a body line must select its own again.
        if (!line.heading) reports::SelectBodyFont(report);
        headingFont = line.heading;
        y = kFirstLine;
      }
      // Texts are drawn after the page change, so the name and its picture land on the same page.
      for (const PrintedCell& cell : line.cells) reports::DrawText(report, cell.x, y, cell.text);
      if (!line.picture.isEmpty()) {
        // A missing file leaves its name and the room it would take, with no message.
        const QImage small =
            ui::LoadPicture(line.picture, QSize(reports::CmToDeviceX(report, kPictureWidth),
                                                reports::CmToDeviceY(report, kPictureHeight)));
        if (!small.isNull()) {
          report.painter.drawImage(
              QPoint(reports::CmToDeviceX(report, kPictureX), reports::CmToDeviceY(report, y)),
              small);
        }
        y += kPictureStep;
      } else {
        y += kStep;
      }
      if (y < kPageEnd) continue;
      // The number goes up before the heading is drawn, since the heading prints it.
      ++app.PageNumber;
      report.printer.newPage();
      heading();
      // Matches the font the heading left behind; otherwise the next body line would be taken as
      // needing no change and print in the heading font.
      headingFont = true;
      y = kFirstLine;
    }
  }
  reports::EndReport(report);
}

void PrintDocument(const QString& jobName, const QString& title, const QList<PrintedLine>& lines) {
  PrintCopies(jobName, {PrintedCopy{title, lines}});
}

QList<PrintedLine> EntryReceiptLines(store::Database& db, qint64 key, bool forDepositor) {
  QList<PrintedLine> lines;
  const std::optional<records::ObjectEntry> entry = records::ReadObjectEntry(db, key);
  if (!entry) return lines;
  // The flag changes only this label; everything else on the two copies is built the same way.
  lines.append(PrintedLine{{{kLeft, QStringLiteral("Reference: ") + entry->reference},
                            {7.0f, QStringLiteral("Date ") + entry->enteredOn.Shown()},
                            {11.5f, forDepositor ? QStringLiteral("Copy for the depositor")
                                                 : QStringLiteral("Copy for the museum")}},
                           true});
  Blank(lines);
  const records::Party depositor =
      records::ReadParty(db, entry->depositor).value_or(records::Party{});
  PartyLines(lines, QStringLiteral("Depositor"), depositor, QString());
  // An owner of 0 means no separate owner is recorded, and the receipt then names the depositor as
  // owner.
  if (entry->owner != 0) {
    PartyLines(lines, QStringLiteral("Owner"),
               records::ReadParty(db, entry->owner).value_or(records::Party{}), QString());
  } else {
    Pair(lines, QStringLiteral("Owner"), QStringLiteral("the depositor"));
  }
  Blank(lines);
  Pair(lines, QStringLiteral("Reason"), entry->reason);
  Pair(lines, QStringLiteral("Received by"), entry->receivedBy);
  Pair(lines, QStringLiteral("Return due"), Shown(entry->returnDue));
  Blank(lines);
  Line(lines, QStringLiteral("Owner's requirements"), true);
  Wrapped(lines, entry->requirements.isEmpty() ? QStringLiteral("-") : entry->requirements);
  Blank(lines);
  const QList<records::EntryLine> objects = records::EntryLines(db, key);
  CountedHeading(lines, QStringLiteral("Objects"), objects.size());
  lines.append(PrintedLine{{{kLeft, QStringLiteral("Temp#")},
                            {2.2f, QStringLiteral("Description")},
                            {11.0f, QStringLiteral("Count")},
                            {12.5f, QStringLiteral("Put at")}},
                           true});
  for (const records::EntryLine& object : objects) {
    // The temporary number, the description and the place may each wrap, at 8, 48 and 30
    // characters, and the row grows to the longest of them. The count stays on one line.
    WrappedRow(lines, {{kLeft, 8, object.temporaryNumber},
                       {2.2f, 48, object.description},
                       {11.0f, 0, QString::number(object.count)},
                       {12.5f, 30, object.putAt}});
  }
  Blank(lines);
  Blank(lines);
  for (const QString& side :
       {QStringLiteral("For the depositor"), QStringLiteral("For the museum")}) {
    lines.append(PrintedLine{{{kLeft, side},
                              {5.0f, QStringLiteral("Signed ______________________")},
                              {13.0f, QStringLiteral("Date ___________")}},
                             false});
    Blank(lines);
  }
  return lines;
}

void PrintEntryReceipt(qint64 entry) {
  store::Database& db = shell::App().DatabaseId;
  const QString title = QStringLiteral("OBJECT ENTRY RECEIPT");
  // Both copies go to PrintCopies in one call, so they belong to one job and each is numbered from
  // page 1.
  PrintCopies(QLatin1String(kEntryReceiptJobName),
              {PrintedCopy{title, EntryReceiptLines(db, entry, true)},
               PrintedCopy{title, EntryReceiptLines(db, entry, false)}});
}

void PrintLoanAgreement(qint64 loan) {
  shell::AppState& app = shell::App();
  // The society's name is passed on to stand as the museum's party in the agreement, apart from
  // its use in the page heading.
  PrintDocument(QLatin1String(kAgreementJobName), QStringLiteral("LOAN AGREEMENT"),
                AgreementLines(app.DatabaseId, loan, app.SocietyName));
}

}  // namespace loans
