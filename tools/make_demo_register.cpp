// Writes a demonstration register: Zovizavuro.db in the program's own schema, through the
// program's own store code, with the settings row, the categories and locations of a small
// museum, a collection of assets that read like a real one, and pictures for some of them in
// Images/. The same seed gives the same register. Large registers for the benchmarks come from
// the same tool.
// Usage: make_demo_register FOLDER [--assets N] [--seed S] [--pictures N] [--no-pictures]

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <cstdio>

#include "records/condition_checks.h"
#include "records/date.h"
#include "records/loans.h"
#include "records/movements.h"
#include "records/object_entries.h"
#include "records/object_record.h"
#include "records/parties.h"
#include "store/asset_rows.h"
#include "store/database.h"
#include "store/schema.h"
#include "store/search_index.h"
#include "store/settings_row.h"

namespace {

// kKinds spells these names again, and an asset's CATEGORY text comes from there. A name changed
// here must be changed there too.
const char* const kCategories[] = {
    "AGRICULTURE", "ARCHIVES",    "BOOKS",    "CLOTHING", "COINS AND MEDALS",
    "DOMESTIC",    "FURNITURE",   "HOROLOGY", "LIGHTING", "MILITARIA",
    "MUSICAL",     "PHOTOGRAPHS", "TEXTILES", "TOOLS",    "TOYS AND GAMES",
};

// Loaned assets take entry 11 by index, so the county museum line has to stay at that position.
// The moves in AddDemoHistory also repeat some of these names as text.
const char* const kLocations[] = {
    "Gallery 1 - Mill Floor",
    "Gallery 2 - Farmhouse Kitchen",
    "Gallery 3 - Schoolroom",
    "Store A - Shelf 1",
    "Store A - Shelf 2",
    "Store B - Plan Chest",
    "Archive Room - Box Files",
    "Attic Store",
    "Barn - Bay 1",
    "Barn - Bay 2",
    "Textile Store - Drawer 4",
    "On Loan to County Museum",
};

// The name is drawn from all six places, so each kind must fill them.
struct Kind {
  const char* category;
  const char* names[6];
  // Also decides the serial number: a kind with an empty model gets none.
  const char* model;  // "" when objects of the kind have none
};

const Kind kKinds[] = {
    {"AGRICULTURE",
     {"HORSE DRAWN PLOUGH", "HAY RAKE", "SCYTHE", "MILK CHURN", "SEED DRILL", "FLAIL"},
     ""},
    {"ARCHIVES",
     {"PARISH REGISTER", "MILL LEDGER", "DEED OF SALE", "RATE BOOK", "SCHOOL LOG BOOK",
      "ESTATE MAP"},
     ""},
    {"BOOKS",
     {"FAMILY BIBLE", "HYMN BOOK", "ALMANAC", "COOKERY BOOK", "SCHOOL PRIMER", "DIRECTORY"},
     ""},
    {"CLOTHING", {"SMOCK FROCK", "BONNET", "CHRISTENING GOWN", "CLOGS", "SHAWL", "WAISTCOAT"}, ""},
    {"COINS AND MEDALS",
     {"GEORGIAN PENNY", "VICTORIA JUBILEE MEDAL", "MILL TOKEN", "WAR MEDAL", "FLORIN",
      "SHOW MEDAL"},
     ""},
    {"DOMESTIC",
     {"FLAT IRON", "BUTTER CHURN", "COPPER KETTLE", "WASH DOLLY", "MANGLE", "BREAD CROCK"},
     ""},
    {"FURNITURE",
     {"WINDSOR CHAIR", "SETTLE", "OAK DRESSER", "SCHOOL DESK", "BLANKET CHEST", "SPINNING CHAIR"},
     ""},
    {"HOROLOGY",
     {"LONGCASE CLOCK", "MANTEL CLOCK", "POCKET WATCH", "STATION CLOCK", "CARRIAGE CLOCK",
      "SUNDIAL"},
     "8-DAY"},
    {"LIGHTING",
     {"OIL LAMP", "CANDLE LANTERN", "MINERS LAMP", "RUSHLIGHT HOLDER", "GAS BRACKET",
      "STORM LANTERN"},
     "DUPLEX"},
    {"MILITARIA",
     {"HOME GUARD ARMBAND", "RATION BOOK", "GAS MASK", "CAP BADGE", "FIELD TELEPHONE",
      "TRENCH ART VASE"},
     "MK II"},
    {"MUSICAL",
     {"HARMONIUM", "FIDDLE", "CONCERTINA", "GRAMOPHONE", "BRASS BAND CORNET", "TIN WHISTLE"},
     "HMV 102"},
    {"PHOTOGRAPHS",
     {"MILL STAFF PHOTOGRAPH", "GLASS PLATE NEGATIVE", "CARTE DE VISITE", "FLOOD 1912 PRINT",
      "SCHOOL GROUP", "LANTERN SLIDE"},
     ""},
    {"TEXTILES",
     {"SAMPLER", "PATCHWORK QUILT", "LACE BOBBINS", "SPINNING WHEEL", "BANNER", "RAG RUG"},
     ""},
    {"TOOLS",
     {"MILLSTONE DRESSING BILL", "COOPERS ADZE", "WHEELWRIGHTS TRAVELLER", "BLACKSMITHS ANVIL",
      "SACK BARROW", "CARPENTERS PLANE"},
     "NO 4"},
    {"TOYS AND GAMES",
     {"ROCKING HORSE", "SPINNING TOP", "DOLLS HOUSE", "TIN TRAIN", "MARBLES", "JIGSAW PUZZLE"},
     ""},
};

// The draw depends on a list's length, so adding or removing an entry here, or in another list
// that is picked from, changes the register a given seed produces.
const char* const kSurnames[] = {"ASHWORTH",   "BRADSHAW",   "CROMPTON", "DEARDEN",   "ENTWISTLE",
                                 "FAIRCLOUGH", "GREENHALGH", "HOLDEN",   "ISHERWOOD", "KAY",
                                 "LORD",       "MARSDEN",    "NUTTALL",  "PILLING",   "RAMSBOTTOM"};
const char* const kStreets[] = {"MILL LANE", "CHAPEL STREET", "CHURCH ROW",  "MOOR ROAD",
                                "RIVERSIDE", "BRIDGE STREET", "HIGH STREET", "FOLD COTTAGES"};
const char* const kTowns[] = {"LARKMOOR", "HOLLINBROOK", "EDGEWORTH", "RAVENSCAR", "TODBECK"};
// Insurer and policy number are drawn as a pair. The draw's range is written as 3 where it is
// used, so a new row is reached only if that number is raised.
const char* const kInsurers[][2] = {{"HERITAGE MUTUAL", "HM-40211"},
                                    {"COUNTY MUSEUMS SCHEME", "CMS/77/0193"},
                                    {"NORTHERN PROVIDENT", "NP 55-8812"}};
const char* const kDisposals[] = {"TRANSFERRED TO COUNTY ARCHIVE", "DESTROYED BY WOODWORM",
                                  "RETURNED TO LENDER", "SOLD AT AUCTION 1998"};
const char* const kMemos[] = {
    "Found in the loft of the mill house during the 1987 restoration.",
    "Condition fair; some wear consistent with daily use.",
    "Donor recalls it in use until the mill closed in 1954.",
    "Conserved by the county conservation unit; handle with gloves.",
    "Shown at the village show of 1911, where it took second prize.",
    "Maker's mark stamped on the underside, partly worn.",
    "Photographed for the society newsletter, spring issue.",
    "Check annually for signs of insect activity.",
};

QString Latin(const char* text) {
  return QString::fromLatin1(text);
}

// The number text of an amount in its stored form.
QString Amount(qint64 pence) {
  // Whole pounds, a point, then two padded digits: 1205 gives 12.05, where plain joining would
  // give 12.5. It expects zero or more, which its callers pass.
  return QString::number(pence / 100) + QLatin1Char('.') +
         QStringLiteral("%1").arg(pence % 100, 2, 10, QLatin1Char('0'));
}

// An uncompressed 24-bit TGA; Qt reads the format but cannot write it.
QByteArray ToTga(const QImage& source) {
  // A single known layout, whatever image comes in; alpha is dropped, as 24 bits have no room for
  // it.
  const QImage image = source.convertToFormat(QImage::Format_RGB32);
  QByteArray data(18, '\0');
  data[2] = 2;
  // Sizes are stored low byte first: a width of 480 is 0x01e0, written as e0 then 01. Two bytes
  // limit each side to 65535.
  data[12] = char(image.width() & 0xff);
  data[13] = char(image.width() >> 8);
  data[14] = char(image.height() & 0xff);
  data[15] = char(image.height() >> 8);
  data[16] = 24;
  // Matches the loop below, which writes row 0 first. Without it a reader would take the rows as
  // bottom-up and show the picture upside down.
  data[17] = 0x20;  // rows from the top
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      // TGA stores blue, green, red. A 480 x 340 picture comes to 18 + 489600 = 489618 bytes.
      data.append(char(qBlue(p))).append(char(qGreen(p))).append(char(qRed(p)));
    }
  }
  return data;
}

// A catalogue photograph of sorts: the object's name on a card over a coloured ground.
QImage PaintPicture(const QString& name, QRandomGenerator& random) {
  // Takes its numbers from the generator that also makes the assets. Each picture therefore moves
  // the sequence on, and a different --pictures value can change the later assets even with the
  // same seed.
  QImage image(480, 340, QImage::Format_RGB32);
  const QColor ground = QColor::fromHsv(int(random.bounded(360)), 70, 200);
  image.fill(ground);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  // Derived from the ground colour, so the object stands out darker on whatever hue was drawn.
  p.setBrush(ground.darker(140));
  p.drawEllipse(QPointF(240, 190), 150 + random.bounded(40), 90 + random.bounded(30));
  p.setBrush(QColor(250, 246, 232));
  p.drawRect(40, 250, 400, 60);
  p.setPen(QColor(60, 50, 40));
  QFont font(QStringLiteral("Liberation Serif"), 18, QFont::Bold);
  p.setFont(font);
  p.drawText(QRect(40, 250, 400, 60), Qt::AlignCenter, name);
  return image;
}

struct Options {
  QString folder;
  int assets = 150;
  quint32 seed = 1911;
  int pictures = 40;
};

// Reads the arguments left to right, so the later of two conflicting options wins. It returns
// false for an unknown option, a second folder, a missing folder or a negative count, and options
// may then be partly filled.
bool Parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const QByteArray arg = argv[i];
    // The bound check keeps ++i inside argv. An option given last with no value matches no branch
    // and ends in the final else.
    if (arg == "--assets" && i + 1 < argc) {
      options.assets = QByteArray(argv[++i]).toInt();
    } else if (arg == "--seed" && i + 1 < argc) {
      options.seed = QByteArray(argv[++i]).toUInt();
    } else if (arg == "--pictures" && i + 1 < argc) {
      options.pictures = QByteArray(argv[++i]).toInt();
    } else if (arg == "--no-pictures") {
      options.pictures = 0;
    } else if (!arg.startsWith("--") && options.folder.isEmpty()) {
      options.folder = QString::fromLocal8Bit(arg);
    } else {
      return false;
    }
  }
  return !options.folder.isEmpty() && options.assets >= 0 && options.pictures >= 0;
}

}  // namespace

// The objects' history: where each stood when the history began, the normal place of some, the
// museum's own numbers for the first few dozen, and a few moves since, so the object record and
// the location reports show something from the start.
// A few loans: one out and back, one out and overdue with one object back, one asked for, and
// the condition checks that went with them, some due again.
bool AddDemoLoans(store::Database& db, int assets) {
  using records::Date;
  // The loans name assets 5 to 10 and the entry uses 11, so a smaller register goes without them.
  // That counts as success, not failure.
  if (assets < 12) return true;
  records::Party gallery{.name = QStringLiteral("R. Whitcombe"),
                         .organisation = QStringLiteral("Larkmoor Town Gallery"),
                         .address = QStringLiteral("14 Market Street, Larkmoor"),
                         .phone = QStringLiteral("01632 960415")};
  records::Party school{.name = QStringLiteral("M. Adeyemi"),
                        .organisation = QStringLiteral("Brook Lane Primary School"),
                        .email = QStringLiteral("office@brooklane.example.org")};
  records::Party collector{.name = QStringLiteral("E. Thorne"),
                           .address = QStringLiteral("The Old Forge, Fellside")};
  // Pointers, not copies: the loans below read each party's number from these same variables once
  // they have been saved.
  for (records::Party* party : {&gallery, &school, &collector}) {
    if (records::SaveParty(db, *party) != records::PartyFault::None) return false;
  }
  if (!records::SaveStandardWording(
          db, QStringLiteral("Display"),
          QStringLiteral("Objects are shown in closed cases away from direct sunlight.")) ||
      !records::SaveStandardWording(db, QStringLiteral("Photography"),
                                    QStringLiteral("No flash photography."))) {
    return false;
  }
  struct DemoLoan {
    // Points at one of the locals above, which outlive the table.
    records::Party* party;
    Date made;
    Date agreed;
    Date dueOn;
    const char* purpose;
    QList<qint64> objects;
    int returned;  // how many of the objects came back
    bool sent;
  };
  // Record numbers are the assets' own, counted from 1. The three rows stop at different stages:
  // both objects back, one of three back, and never sent out.
  const DemoLoan demo[] = {
      {&gallery,
       {2025, 4, 1},
       {2025, 4, 20},
       {2025, 8, 31},
       "Mills of the valley",
       {5, 6},
       2,
       true},
      {&school,
       {2026, 5, 2},
       {2026, 5, 20},
       {2026, 9, 30},
       "Victorian schoolroom",
       {7, 8, 9},
       1,
       true},
      {&collector, {2026, 11, 2}, {2026, 11, 2}, {2027, 3, 31}, "Research", {10}, 0, false},
  };
  for (const DemoLoan& d : demo) {
    // The start lies ten days after agreement, the same sum as the dispatch date further down;
    // change both together. The first loan is agreed on 20 April 2025 and starts on 30 April.
    records::Loan loan{.party = d.party->party,
                       .ourContact = QStringLiteral("A. HARGREAVES"),
                       .ourAuthorisedBy = QStringLiteral("CURATOR"),
                       .purpose = QString::fromLatin1(d.purpose),
                       .venue = d.party->organisation,
                       .requestedOn = d.made,
                       .startOn = d.agreed.AddDays(10),
                       .dueOn = d.dueOn,
                       .conditions = QStringLiteral("No flash photography."),
                       .coverKind = records::kCoverInsurance,
                       .coverValue = QStringLiteral("1500.00")};
    // The loan's number is read from loan.loan after this call, so objects and status changes can
    // only follow it.
    if (records::CreateLoan(db, loan, d.made) != records::LoanFault::None) return false;
    for (const qint64 record : d.objects) {
      if (records::AddLoanObject(db, loan.loan, record, QStringLiteral("500.00")) !=
          records::LoanFault::None) {
        return false;
      }
    }
    // The research loan ends here with its object listed, and gets no agreement, dispatch or
    // condition check.
    if (!d.sent) continue;
    // Agreement comes before dispatch, the order in which a loan moves forward here.
    if (records::SetLoanStatus(db, loan.loan, records::kLoanAgreed, d.agreed) !=
        records::LoanFault::None) {
      return false;
    }
    const records::Dispatch out{.on = d.agreed.AddDays(10),
                                .movedBy = QStringLiteral("J. PRIESTLEY")};
    if (records::DispatchLoan(db, loan.loan, out).fault != records::LoanFault::None) return false;
    for (const qint64 record : d.objects) {
      // One check for each object that leaves, dated the day it goes. Records 6 and 9 divide by 3
      // and are marked fair; 5, 7 and 8 are good.
      records::ConditionCheck check{
          .record = record,
          .checkedOn = out.on,
          .checkedBy = QStringLiteral("P. OKONJO"),
          .reason = records::kCheckReasonLoanOut,
          .condition = record % 3 == 0 ? records::kConditionFair : records::kConditionGood,
          .nextCheckOn = Date{2026, 12, 1}};
      if (records::SaveConditionCheck(db, check) != records::CheckFault::None) return false;
    }
    // Both sent rows return something; this lets a row be added whose objects are all still out.
    if (d.returned == 0) continue;
    // Three days before the due date: 28 August 2025 for the first loan, 27 September 2026 for the
    // second.
    const records::Dispatch back{.on = d.dueOn.AddDays(-3),
                                 .movedBy = QStringLiteral("J. PRIESTLEY")};
    // Takes objects from the front of the list. The school loan returns record 7 and keeps 8 and
    // 9.
    if (records::ReturnLoanObjects(db, loan.loan, d.objects.mid(0, d.returned), back).fault !=
        records::LoanFault::None) {
      return false;
    }
  }
  return true;
}

// One entry of objects left by the collector: one line since taken in as an asset (an asset of
// the register, which names the entry on its memo), one still held and due back after the demo's
// other dates.
bool AddDemoEntry(store::Database& db, int assets) {
  using records::Date;
  // The same minimum as the loans. Here it also guarantees that the collector was saved, since
  // AddDemoLoans skips below it.
  if (assets < 12) return true;
  const qint64 acquired = 11;
  const std::optional<store::AssetRow> asset = store::ReadAssetRow(db, QString::number(acquired));
  std::optional<qint64> collector;
  // Finds the collector by name, because AddDemoLoans does not hand the number back. The name must
  // be spelled alike in both, and the loans must be added first.
  for (const records::Party& party : records::ListParties(db)) {
    if (party.name == QLatin1String("E. Thorne")) collector = party.party;
  }
  if (!asset || !collector) return false;
  const QString location = asset->value(store::col::Location);
  records::ObjectEntry entry{.enteredOn = Date{2026, 10, 5},
                             .depositor = *collector,
                             .reason = QStringLiteral("possible gift"),
                             .receivedBy = QStringLiteral("A. HARGREAVES"),
                             .requirements = QStringLiteral(
                                 "To go back to the owner if the committee does not accept it."),
                             .returnDue = Date{2027, 6, 30}};
  // T1 borrows the asset's own name, so entry and register describe the same thing. T2 matches no
  // asset and remains held. Both are put where the asset stands.
  QList<records::EntryLine> lines = {{.temporaryNumber = QStringLiteral("T1"),
                                      .description = asset->value(store::col::AssetName),
                                      .putAt = location},
                                     {.temporaryNumber = QStringLiteral("T2"),
                                      .description = QStringLiteral("Brass weights, boxed set"),
                                      .count = 7,
                                      .putAt = location}};
  // The memo needs entry.reference and the settling needs lines[0].line. Neither is set above, so
  // both are read only after this call.
  if (records::RecordObjectEntry(db, entry, lines) != records::EntryFault::None) return false;
  const QString memo = QStringLiteral("Object entry ") + entry.reference +
                       QStringLiteral(" line ") + lines[0].temporaryNumber;
  // The asset's memo is written first, and the line is settled as acquired only if that worked.
  // The two records point at each other: the memo names the entry, and the line names asset 11.
  return store::UpdateAssetRow(db, QString::number(acquired),
                               {{store::MemoLineColumn(store::kMemoLines), memo}})
             .ok &&
         records::SettleEntryLine(db, lines[0].line, records::kEntryAcquired, Date{2026, 11, 16},
                                  acquired) == records::EntryFault::None;
}

bool AddDemoHistory(store::Database& db, int assets, QRandomGenerator& random) {
  using records::Date;
  // Comes before any move and is dated earlier than the first one, 12 May 2025, so each object has
  // a starting place in its history.
  if (!records::RecordBaseline(db, Date{2025, 3, 1})) return false;
  const int numbered = std::min(assets, 40);
  for (int n = 1; n <= numbered; ++n) {
    // Relies on the assets of a new register being numbered from 1 without gaps; a missing number
    // fails the whole step.
    const std::optional<store::AssetRow> row = store::ReadAssetRow(db, QString::number(n));
    if (!row) return false;
    records::ObjectRecord object = records::ReadObjectRecord(db, n);
    // Ends in the asset's number, so no two are alike. For n = 37: 1985 + 7, 1 + 2 and 37 give
    // 1992.3.37.
    object.objectNumber = QStringLiteral("%1.%2.%3").arg(1985 + n % 30).arg(1 + n % 7).arg(n);
    object.normalLocation = row->value(QStringLiteral("LOCATION"));
    // Assets 9, 18, 27 and 36 are recorded as having two parts.
    object.parts = n % 9 == 0 ? 2 : 1;
    if (records::SaveObjectRecord(db, object) != records::ObjectRecordFault::None) return false;
  }
  struct Move {
    Date on;
    const char* reason;
    const char* to;
    const char* by;
  };
  const Move moves[] = {
      {{2025, 5, 12}, "Display", "Gallery 1 - Mill Floor", "A. HARGREAVES"},
      {{2025, 9, 3}, "Conservation", "Textile Store - Drawer 4", "P. OKONJO"},
      {{2026, 2, 20}, "Photography", "Archive Room - Box Files", "A. HARGREAVES"},
      {{2026, 6, 8}, "Storage", "Store B - Plan Chest", "J. PRIESTLEY"},
  };
  for (const Move& move : moves) {
    QList<records::MoveLine> lines;
    // The check on numbered keeps an empty register from asking for a random number out of a range
    // of zero.
    for (int k = 0; k < 4 && numbered > 0; ++k) {
      // bounded gives 0 to numbered - 1, so 1 is added to reach the asset numbers.
      lines.append({1 + qint64(random.bounded(quint32(numbered))), QString::fromLatin1(move.to)});
    }
    const records::Movement movement{.movedOn = move.on,
                                     .reason = QString::fromLatin1(move.reason),
                                     .movedBy = QString::fromLatin1(move.by),
                                     .authorisedBy = QStringLiteral("CURATOR")};
    if (!records::RecordMovement(db, movement, lines).ok) return false;
  }
  return true;
}

// Refuses an existing database, then fills a new one in a fixed order: settings, lists and assets
// in one transaction, then history, loans, entry and search index. The flag ok runs through it
// all: after the first failure the remaining steps are skipped and the database file is removed.
// Exit status is 2 for wrong usage and 1 for other failures.
int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options)) {
    std::fputs(
        "usage: make_demo_register FOLDER [--assets N] [--seed S] [--pictures N] [--no-pictures]\n",
        stderr);
    return 2;
  }
  // Has to be set before the application object is made. The pictures need Qt's fonts but no
  // screen, so the tool also runs where there is no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Hides the tool's own options from Qt. The application keeps a reference to this count, so it
  // must live as long as the application does.
  int qtArgc = 1;
  QGuiApplication application(qtArgc, argv);
  // The pictures' paths are stored whole, as the file dialog gives them.
  const QDir folder(QDir(options.folder).absolutePath());
  // Creates the register folder too if it is missing, and does no harm if both are there.
  QDir().mkpath(folder.filePath(QStringLiteral("Images")));
  const QString path = folder.filePath(QLatin1String(store::kDatabaseFileName));
  // Checked before anything is opened. It also means that the removal after a failure can only hit
  // a database begun by this run.
  if (QFile::exists(path)) {
    std::fprintf(stderr, "%s exists already; it is left as it is\n", qPrintable(path));
    return 1;
  }
  store::Database db;
  if (store::OpenConnection(db, path) != store::OpenResult::Opened) return 1;
  store::CreateTables(db);
  // The full-text index is built once the rows are in, not row by row.
  store::DropSearchIndex(db);
  // One generator serves the whole run, so the order of the draws is part of the result. An extra
  // draw anywhere shifts everything after it.
  QRandomGenerator random(options.seed);
  // Takes the array by reference, since std::size needs its length, and returns a copy of the
  // entry.
  const auto pick = [&random](const auto& list) {
    return list[random.bounded(quint32(std::size(list)))];
  };

  // One transaction: a register of 100,000 assets is written in seconds.
  bool ok = store::Update(db, QStringLiteral("BEGIN")).ok;
  // Each step is guarded by ok, so the first failure also stops the later statements from running.
  ok = ok && store::InsertSettingsRow(
                 db, {QStringLiteral("PALE GRAY"), QStringLiteral("PALE BLUE"),
                      QStringLiteral("PALE GRAY"), QStringLiteral("PALE YELLOW"),
                      QStringLiteral("PALE YELLOW"), QStringLiteral("NORMAL"), QString()})
                 .ok;
  // A successful statement is not enough: exactly one row, the settings row just inserted, must
  // have changed.
  ok = ok && store::UpdateSocietyName(db, QStringLiteral("1"),
                                      QStringLiteral("[DEMO] LARKMOOR MILL HERITAGE SOCIETY"))
                     .changes == 1;
  for (const char* category : kCategories) {
    ok = ok && store::Update(db, QStringLiteral("INSERT INTO categories (CATEGORYNAME) VALUES(?)"),
                             {Latin(category)})
                   .ok;
  }
  for (const char* location : kLocations) {
    ok = ok && store::Update(db, QStringLiteral("INSERT INTO locations (LOCATIONNAME) VALUES(?)"),
                             {Latin(location)})
                   .ok;
  }
  // The order is used by number below: 2 is a gift and 3 a loan. The words are also the names of
  // the four Y/N columns.
  const char* const types[] = {"NEW", "USED", "GIFT", "LOAN"};
  // File extension, then Qt's format name. An empty name means that Qt cannot write the format and
  // ToTga is used.
  const char* const formats[][2] = {{"jpg", "JPEG"}, {"png", "PNG"}, {"bmp", "BMP"}, {"tga", ""}};
  int pictures = 0;
  for (int n = 1; ok && n <= options.assets; ++n) {
    // pick returns a copy; binding it to a const reference keeps it alive for this turn of the
    // loop.
    const Kind& kind = pick(kKinds);
    const QString name = Latin(kind.names[random.bounded(6u)]) +
                         (random.bounded(3u) == 0 ? QStringLiteral(" NO %1").arg(n) : QString());
    // Six in ten are gifts at once, and the other four are shared evenly among the types: 0.6 +
    // 0.4 / 4 makes 70 percent gifts and 10 percent for each other type.
    const int type = int(random.bounded(10u) < 6 ? 2 : random.bounded(4u));  // mostly gifts
    const int year = 1900 + int(random.bounded(126u));
    // Days stop at 28, so each date exists in any month. The padding gives the form 07/03/1954.
    const QString date = QStringLiteral("%1/%2/%3")
                             .arg(1 + random.bounded(28u), 2, 10, QLatin1Char('0'))
                             .arg(1 + random.bounded(12u), 2, 10, QLatin1Char('0'))
                             .arg(year);
    const QString surname = Latin(pick(kSurnames));
    const bool disposed = random.bounded(12u) == 0;
    // In pence, from 0 to 499999, which is 4999.99 at most.
    const qint64 cost = qint64(random.bounded(5000u)) * 100 + random.bounded(100u);
    const auto& insurer = kInsurers[random.bounded(3u)];
    // A braced list is evaluated from left to right, so moving entries changes which draw each
    // column gets. Gifts and loans cost 0.00 but still have replacement and insured values: a cost
    // of 12345 gives 185.17, with the half penny cut off, and 246.90.
    QList<store::ColumnValue> values = {
        {QStringLiteral("DELETED"), disposed ? QStringLiteral("Y") : QStringLiteral("N")},
        {QStringLiteral("DATEIN"), date},
        {QStringLiteral("ASSETNAME"), name.left(40)},
        {QStringLiteral("SOURCED"),
         type == 3 ? QStringLiteral("COUNTY MUSEUM SERVICE") : QStringLiteral("MRS M. ") + surname},
        {QStringLiteral("ADDRESS"),
         QStringLiteral("%1 ").arg(1 + random.bounded(120u)) + Latin(pick(kStreets))},
        {QStringLiteral("TOWNCITY"), Latin(pick(kTowns))},
        {QStringLiteral("PCODE"), QString::number(1000 + random.bounded(8999u))},
        {QStringLiteral("CONTACT"), surname.toLower() + QStringLiteral("@example.org")},
        {QStringLiteral("PHONE"), QStringLiteral("01632 %1").arg(100000 + random.bounded(899999u))},
        {QStringLiteral("MOBILE"), QStringLiteral("07700 %1").arg(900000 + random.bounded(99999u))},
        {QStringLiteral("CATEGORY"), Latin(kind.category)},
        {QStringLiteral("MODELNO"), Latin(kind.model)},
        {QStringLiteral("SERIALNO"),
         *kind.model ? QStringLiteral("SN%1").arg(10000 + random.bounded(89999u)) : QString()},
        {QStringLiteral("LOCATION"), type == 3 ? Latin(kLocations[11]) : Latin(pick(kLocations))},
        {QStringLiteral("INITCOST"), Amount(type == 2 || type == 3 ? 0 : cost)},
        {QStringLiteral("REPCOST"), Amount(cost * 3 / 2)},
        {QStringLiteral("INSVALUE"), Amount(cost * 2)},
        {QStringLiteral("INSURER"), Latin(insurer[0])},
        {QStringLiteral("POLICYNO"), Latin(insurer[1])},
        {QStringLiteral("DISPOSAL"), disposed ? Latin(pick(kDisposals)) : QString()},
    };
    // Sets exactly one flag to Y. A gift is stored as NEW N, USED N, GIFT Y, LOAN N.
    for (int t = 0; t < 4; ++t) {
      values.append({Latin(types[t]), t == type ? QStringLiteral("Y") : QStringLiteral("N")});
    }
    // About two thirds of the assets get a memo of one to four lines, filled from LINE1 without
    // gaps.
    if (random.bounded(3u) != 0) {
      const int lines = 1 + int(random.bounded(4u));
      for (int line = 1; line <= lines; ++line) {
        values.append({QStringLiteral("LINE%1").arg(line), Latin(pick(kMemos))});
      }
    }
    // Pictures for a few dozen (or as many as asked), in every format the program reads, all in
    // the register folder's Images/.
    if (pictures < options.pictures && random.bounded(3u) == 0) {
      // Goes by pictures written, not by asset number, so the formats take strict turns: jpg, png,
      // bmp, tga, then jpg again.
      const auto& format = formats[pictures % 4];
      // Numbers are padded to four digits, as in asset-0007.png; longer ones are kept whole.
      const QString file = folder.filePath(QStringLiteral("Images/asset-%1.%2")
                                               .arg(n, 4, 10, QLatin1Char('0'))
                                               .arg(Latin(format[0])));
      const QImage image = PaintPicture(name.left(28), random);
      bool written = false;
      if (*format[1]) {
        written = image.save(file, format[1]);
      } else {
        QFile tga(file);
        // An empty or failed write leaves written false. The file is closed as tga leaves this
        // block.
        written = tga.open(QIODevice::WriteOnly) && tga.write(ToTga(image)) > 0;
      }
      // A picture that could not be saved does not stop the run: the asset goes in without one,
      // and the count stays, so the next picture tries the same format.
      if (written) {
        values.append({QStringLiteral("PICTURE"), QDir::toNativeSeparators(file)});
        ++pictures;
      }
    }
    // Comes after the picture, because the row carries the picture's path. An empty result ends
    // the loop through ok.
    ok = store::InsertNewAsset(db, values).has_value();
  }
  ok = ok && store::Update(db, QStringLiteral("COMMIT")).ok;
  // Reads the assets back and records where they stand, so it comes before the loans send some of
  // them away.
  ok = ok && AddDemoHistory(db, options.assets, random);
  ok = ok && AddDemoLoans(db, options.assets);
  ok = ok && AddDemoEntry(db, options.assets);
  // Last of the writing steps, so the index also covers the memo that AddDemoEntry puts on asset
  // 11.
  ok = ok && store::EnsureSearchIndex(db) == store::BuildResult::Built;
  // Closed on success and failure alike, and before the file may be removed. After a failure
  // nothing is rolled back by hand, since the whole database goes.
  store::CloseConnection(db);
  if (!ok) {
    std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    QFile::remove(path);
    return 1;
  }
  std::printf("%s: %d assets, %d pictures\n", qPrintable(path), options.assets, pictures);
  return 0;
}
