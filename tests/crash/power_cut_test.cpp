// Saves survive a power cut once the program has reported them. The program's own store code
// saves through a VFS that knows what a power cut would leave of the folder (power_cut_vfs.h);
// before every write, sync, creation and deletion the register is rebuilt from what would
// survive, opened as the program opens it, checked with PRAGMA integrity_check and compared
// with the saves acknowledged so far.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <vector>

#include "crash/power_cut_vfs.h"
#include "records/loans.h"
#include "records/movements.h"
#include "records/parties.h"
#include "store/asset_rows.h"
#include "store/columns.h"
#include "store/database.h"
#include "store/demo_data.h"
#include "store/schema.h"
#include "store/settings_row.h"

namespace {

using Acknowledge = std::function<void()>;

// One kind of save: a register to start from (made before the power can go) and a run of saves
// through the store calls the windows make, each acknowledged as the window would report it.
struct Scenario {
  const char* name;
  int saves;  // how many the run makes, each to be acknowledged
  std::function<void(store::Database&)> prepare;
  std::function<void(store::Database&, const Acknowledge&)> run;
  // Each asset's LOCATION must end its movement history in every register that comes back.
  bool historyInStep = false;
};

struct Figures {
  int cutPoints = 0;
  int recoveries = 0;
  int lostSaves = 0;     // the register came back without a save already acknowledged
  int failedChecks = 0;  // it would not open or failed PRAGMA integrity_check
  int otherStates = 0;   // it held neither the acknowledged saves nor those and the next
};

// Every row of the four tables and the record counters, as one hash; empty when a read fails.
QByteArray Contents(store::Database& db) {
  QCryptographicHash hash(QCryptographicHash::Sha1);
  QStringList statements{QStringLiteral("SELECT name, seq FROM sqlite_sequence ORDER BY name")};
  for (const store::Table* table : store::RegisterTables()) {
    statements << QStringLiteral("SELECT * FROM ") + table->Name() +
                      QStringLiteral(" ORDER BY record");
  }
  statements << QStringLiteral("SELECT * FROM movements ORDER BY movement")
             << QStringLiteral("SELECT * FROM movement_lines ORDER BY line")
             << QStringLiteral("SELECT * FROM object_records ORDER BY record")
             << QStringLiteral("SELECT * FROM loans ORDER BY loan")
             << QStringLiteral("SELECT * FROM loan_status_log ORDER BY entry")
             << QStringLiteral("SELECT * FROM loan_objects ORDER BY line")
             << QStringLiteral("SELECT * FROM object_exits ORDER BY exit")
             << QStringLiteral("SELECT * FROM object_exit_lines ORDER BY line");
  for (const QString& sql : statements) {
    store::Query query(db, sql);
    while (query.Next()) {
      for (int i = 0; i < query.ColumnCount(); ++i) {
        hash.addData(query.Text(i).toUtf8());
        hash.addData(QByteArrayView("\x1f"));
      }
      hash.addData(QByteArrayView("\x1e"));
    }
    if (query.Failed()) return {};
    hash.addData(QByteArrayView("\x1d"));
  }
  return hash.result();
}

struct Recovery {
  int acknowledged;  // saves reported before the cut
  bool sound;
  QByteArray contents;
};

// Writes the surviving files into `folder` and opens the register there as the program does.
Recovery Reopen(const powercut::Files& files, const QString& folder, int acknowledged,
                bool historyInStep) {
  QDir dir(folder);
  for (const QString& name : dir.entryList(QDir::Files)) dir.remove(name);
  for (auto it = files.cbegin(); it != files.cend(); ++it) {
    QFile file(dir.filePath(it.key()));
    if (!file.open(QIODevice::WriteOnly) || file.write(it.value()) != it.value().size()) {
      ADD_FAILURE() << "cannot write " << it.key().toStdString();
    }
  }
  Recovery recovery{acknowledged, false, {}};
  store::Database db;
  if (store::OpenConnection(db, dir.filePath(QLatin1String(store::kDatabaseFileName))) !=
      store::OpenResult::Opened) {
    return recovery;
  }
  QStringList verdict;
  {
    store::Query check(db, QStringLiteral("PRAGMA integrity_check"));
    while (check.Next()) verdict << check.Text(0);
    if (check.Failed()) verdict << QStringLiteral("failed");
  }
  recovery.contents = Contents(db);
  recovery.sound = verdict == QStringList{QStringLiteral("ok")} && !recovery.contents.isEmpty() &&
                   (!historyInStep || records::AssetsOutOfStep(db).isEmpty());
  store::CloseConnection(db);
  return recovery;
}

// Runs `scenario` with the power cut at every point, each time once losing everything unsynced
// and once losing some of it. `pragma` runs on the saving connection after it opens.
Figures CutThePower(const Scenario& scenario, const char* pragma, quint32 seed) {
  Figures figures;
  QTemporaryDir work, check;
  if (!work.isValid() || !check.isValid()) {
    ADD_FAILURE() << "no temporary folder";
    return figures;
  }
  const QString path = QDir(work.path()).filePath(QLatin1String(store::kDatabaseFileName));
  // The states the register goes through: before the first save, then after each one.
  std::vector<QByteArray> states;
  powercut::Use();
  {
    store::Database db;
    EXPECT_EQ(store::OpenConnection(db, path), store::OpenResult::Opened);
    store::CreateTables(db);
    EXPECT_TRUE(store::Update(db, QStringLiteral("BEGIN")).ok);
    scenario.prepare(db);
    EXPECT_TRUE(store::Update(db, QStringLiteral("COMMIT")).ok);
    states.push_back(Contents(db));
    store::CloseConnection(db);
  }
  QRandomGenerator random(seed);
  std::vector<Recovery> recoveries;
  // The same surviving files reopen the same way; many cut points leave the same files.
  QHash<QByteArray, Recovery> reopened;
  int acknowledged = 0;
  const auto cut = [&] {
    ++figures.cutPoints;
    for (const powercut::Loss loss : {powercut::Loss::Everything, powercut::Loss::Some}) {
      const powercut::Files files = powercut::Survivors(loss, random);
      QCryptographicHash key(QCryptographicHash::Sha1);
      for (auto it = files.cbegin(); it != files.cend(); ++it) {
        key.addData(it.key().toUtf8());
        key.addData(QByteArray::number(it.value().size()));
        key.addData(it.value());
      }
      auto known = reopened.find(key.result());
      if (known == reopened.end()) {
        known =
            reopened.insert(key.result(), Reopen(files, check.path(), 0, scenario.historyInStep));
      }
      recoveries.push_back({acknowledged, known->sound, known->contents});
    }
  };
  powercut::Watch(work.path(), cut);
  {
    store::Database db;
    EXPECT_EQ(store::OpenConnection(db, path), store::OpenResult::Opened);
    if (pragma) {
      EXPECT_TRUE(store::Update(db, QLatin1String(pragma)).ok);
    }
    scenario.run(db, [&] {
      ++acknowledged;
      states.push_back(Contents(db));
    });
    store::CloseConnection(db);
  }
  EXPECT_EQ(acknowledged, scenario.saves) << "a save failed";
  cut();  // and once after the last save
  powercut::Stop();

  for (const Recovery& r : recoveries) {
    ++figures.recoveries;
    if (!r.sound) {
      ++figures.failedChecks;
      continue;
    }
    // The save in flight may or may not have landed; every one before it must have.
    const size_t at = size_t(r.acknowledged);
    if (r.contents == states[at] || (at + 1 < states.size() && r.contents == states[at + 1])) {
      continue;
    }
    if (std::find(states.begin(), states.begin() + qsizetype(at), r.contents) !=
        states.begin() + qsizetype(at)) {
      ++figures.lostSaves;
    } else {
      ++figures.otherStates;
    }
  }
  return figures;
}

// The values the asset window saves: every column of the assets table but the key and the
// number (which the insert takes itself).
QList<store::ColumnValue> AssetValues(int n) {
  QList<store::ColumnValue> values;
  for (const store::Column& column : store::AssetsTable().columns) {
    const QLatin1String name = column.Name();
    if (name == store::col::Record || name == store::col::AssetNo) continue;
    QString value;
    switch (column.kind) {
      case store::ColumnKind::Flag:
        value = name == store::col::Gift ? QStringLiteral("Y") : QStringLiteral("N");
        break;
      case store::ColumnKind::Date:
        value = QStringLiteral("%1/03/2011").arg(1 + n % 28, 2, 10, QLatin1Char('0'));
        break;
      case store::ColumnKind::Amount:
        value = QStringLiteral("%1.50").arg(100 + n);
        break;
      default:
        value = QStringLiteral("%1 of asset %2").arg(name).arg(n);
    }
    if (name == store::col::Insurer)
      value = n % 2 ? QStringLiteral("MUTUAL") : QStringLiteral("UNION");
    if (name == store::col::PolicyNo) value = n % 2 ? QStringLiteral("M-1") : QStringLiteral("U-2");
    values.push_back({name, value});
  }
  return values;
}

void AddAssets(store::Database& db, int count, int from = 0) {
  for (int n = from; n < from + count; ++n) EXPECT_TRUE(store::InsertNewAsset(db, AssetValues(n)));
}

const Scenario kScenarios[] = {
    {"asset save", 16, [](store::Database& db) { AddAssets(db, 5); },
     [](store::Database& db, const Acknowledge& ack) {
       // New assets, and edits of one or two boxes of an existing one, as the window saves them.
       for (int n = 0; n < 16; ++n) {
         if (n % 3 != 2) {
           if (store::InsertNewAsset(db, AssetValues(100 + n))) ack();
           continue;
         }
         const store::ChangeResult result =
             store::UpdateAssetRow(db, QString::number(1 + n % 7),
                                   {{store::col::AssetName, QStringLiteral("Renamed %1").arg(n)},
                                    {store::col::Location, QStringLiteral("Shelf %1").arg(n)}});
         if (result.ok && result.changes == 1) ack();
       }
     }},
    {"memo save", 20, [](store::Database& db) { AddAssets(db, 12); },
     [](store::Database& db, const Acknowledge& ack) {
       for (int n = 0; n < 20; ++n) {
         QList<store::ColumnValue> lines;
         for (int line = 1; line <= store::kMemoLines; ++line) {
           if ((line + n) % 3 == 0) continue;  // lines left as they were
           lines.push_back(
               {store::MemoLineColumn(line), QStringLiteral("Memo %1 line %2: ").arg(n).arg(line) +
                                                 QString(40 + (n * line) % 60, QLatin1Char('m'))});
         }
         const store::ChangeResult result =
             store::UpdateAssetRow(db, QString::number(1 + n % 12), lines);
         if (result.ok && result.changes == 1) ack();
       }
     }},
    {"insurer change", 6, [](store::Database& db) { AddAssets(db, 80); },
     [](store::Database& db, const Acknowledge& ack) {
       // From one insurer to the next, so no state of the register comes round again.
       QString insurer = QStringLiteral("MUTUAL"), policy = QStringLiteral("M-1");
       for (int n = 0; n < 6; ++n) {
         const QString newInsurer = QStringLiteral("INSURER %1").arg(n);
         const QString newPolicy = QStringLiteral("P-%1").arg(n);
         const store::ChangeResult result =
             store::ChangeInsurer(db, insurer, policy, newInsurer, newPolicy);
         if (result.ok && result.changes == 40) ack();
         insurer = newInsurer;
         policy = newPolicy;
       }
     }},
    {"demo removal", 8,
     [](store::Database& db) {
       store::SettingsRow row{QStringLiteral("PALE GRAY"),
                              QStringLiteral("PALE BLUE"),
                              QStringLiteral("PALE GRAY"),
                              QStringLiteral("PALE YELLOW"),
                              QStringLiteral("PALE YELLOW"),
                              QStringLiteral("NORMAL"),
                              QString()};
       EXPECT_TRUE(store::InsertSettingsRow(db, row).ok);
       EXPECT_TRUE(store::UpdateSocietyName(db, QStringLiteral("1"),
                                            QStringLiteral("Larkmoor Mill Society"))
                       .ok);
       for (const char* name : {"TOOLS", "FURNITURE", "TEXTILES"}) {
         EXPECT_TRUE(
             store::Update(db, QStringLiteral("INSERT INTO categories (CATEGORYNAME) VALUES(?)"),
                           {QLatin1String(name)})
                 .ok);
       }
       AddAssets(db, 40);
     },
     [](store::Database& db, const Acknowledge& ack) {
       // Removal, then a few new assets in the emptied register, twice over.
       for (int round = 0; round < 2; ++round) {
         if (store::RemoveDemoData(db)) ack();
         for (int n = 0; n < 3; ++n) {
           if (store::InsertNewAsset(db, AssetValues(round * 10 + n))) ack();
         }
       }
     }},
    {"bulk move", 6,
     [](store::Database& db) {
       AddAssets(db, 30);
       EXPECT_TRUE(records::RecordBaseline(db, records::Date{2026, 12, 1}));
     },
     [](store::Database& db, const Acknowledge& ack) {
       // Ten objects at a time to one place and on to the next: all lines and locations or none.
       for (int n = 0; n < 6; ++n) {
         QList<records::MoveLine> lines;
         for (int k = 0; k < 10; ++k) {
           lines.append({1 + (n * 7 + k) % 30, QStringLiteral("Store %1").arg(n)});
         }
         const records::MoveResult moved = records::RecordMovement(
             db, {.movedOn = records::Date{2026, 12, 2 + n}, .reason = QStringLiteral("Storage")},
             lines);
         if (moved.ok && moved.moved == 10) ack();
       }
     },
     true},
    {"loan dispatch", 6,
     [](store::Database& db) {
       AddAssets(db, 30);
       EXPECT_TRUE(records::RecordBaseline(db, records::Date{2026, 12, 1}));
       records::Party borrower{.name = QStringLiteral("Town Gallery")};
       EXPECT_EQ(records::SaveParty(db, borrower), records::PartyFault::None);
       for (int n = 0; n < 3; ++n) {
         records::Loan loan{.party = borrower.party, .status = QString(records::kLoanAgreed)};
         EXPECT_EQ(records::CreateLoan(db, loan, records::Date{2026, 12, 1}),
                   records::LoanFault::None);
         for (int k = 1; k <= 8; ++k) {
           EXPECT_EQ(records::AddLoanObject(db, loan.loan, n * 8 + k), records::LoanFault::None);
         }
       }
     },
     [](store::Database& db, const Acknowledge& ack) {
       // Each loan out whole, then back in two parts: its movement, statuses, exit and log or
       // none of them.
       for (qint64 loan = 1; loan <= 2; ++loan) {
         if (records::DispatchLoan(db, loan, {.on = records::Date{2026, 12, 2}}).fault ==
             records::LoanFault::None) {
           ack();
         }
         QList<qint64> records;
         for (int k = 1; k <= 8; ++k) records.append((loan - 1) * 8 + k);
         for (const QList<qint64>& part : {records.mid(0, 3), records.mid(3)}) {
           if (records::ReturnLoanObjects(db, loan, part, {.on = records::Date{2026, 12, 9}})
                   .fault == records::LoanFault::None) {
             ack();
           }
         }
       }
     },
     true},
};

void Report(const char* setting, const Scenario& scenario, const Figures& f) {
  std::printf(
      "[power cut] %-9s %-15s %4d cut points, %4d reopened: %d lost saves, %d failed "
      "checks, %d other states\n",
      setting, scenario.name, f.cutPoints, f.recoveries, f.lostSaves, f.failedChecks,
      f.otherStates);
}

TEST(PowerCut, NoAcknowledgedSaveIsLostAndTheRegisterStaysSound) {
  int cutPoints = 0;
  for (const Scenario& scenario : kScenarios) {
    SCOPED_TRACE(scenario.name);
    const Figures f = CutThePower(scenario, nullptr, 20261221);
    Report("program", scenario, f);
    EXPECT_EQ(f.lostSaves, 0);
    EXPECT_EQ(f.failedChecks, 0);
    EXPECT_EQ(f.otherStates, 0);
    EXPECT_GT(f.cutPoints, 100);
    cutPoints += f.cutPoints;
  }
  EXPECT_GE(cutPoints, 1000);
}

// The proof that the test can fail: SQLite's default synchronous=FULL leaves the deletion of
// each journal unsynced in the folder, and an old journal that comes back after the cut rolls
// an acknowledged save out again. The same cut points find that in every kind of save. (After
// a VACUUM that shrank the file, the old journal coming back beside the shorter file can even
// leave a register that fails its integrity check; that is counted, not required.)
TEST(PowerCut, FindsTheSavesThatSynchronousFullLoses) {
  for (const Scenario& scenario : kScenarios) {
    SCOPED_TRACE(scenario.name);
    const Figures f = CutThePower(scenario, "PRAGMA synchronous=FULL", 20261221);
    Report("FULL", scenario, f);
    EXPECT_GT(f.lostSaves, 0);
    EXPECT_EQ(f.otherStates, 0);
  }
}

}  // namespace
