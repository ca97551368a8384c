// The full-text index beside the assets table: what typed words find, that nothing typed is
// query syntax, that every change the program makes keeps it in step, and that a register
// written before it existed gets it at start-up with its own contents unchanged.

#include "store/search_index.h"

#include "exchange/import_rows.h"
#include "records/sheet_fields.h"
#include "search/search_fixture.h"
#include "shell/app_state.h"
#include "shell/records.h"
#include "store/asset_rows.h"
#include "store/demo_data.h"
#include "store/schema.h"

namespace {

using namespace testing_support;
using Records = QList<qint64>;

// The tests change the register through the program's own functions or by plain SQL, then compare
// what Found returns with the records expected. A failed query gives {-1}, which equals no
// expected list, so an expected empty list also proves that the query ran.
class SearchIndexTest : public SearchTest {
 protected:
  // What a set of searches finds, to compare the index with one built afresh.
  QList<Records> Findings() {
    // One entry for each typed text, in a fixed order, so two calls can be compared as a whole.
    // Some texts, such as "acme", find nothing in the starting register and match only after a
    // test has added them, so missing entries show up as well as stale ones.
    QList<Records> findings;
    for (const char* typed : {"ellwood", "thwaite", "ecole", "mill", "\"old mill\"", "hartley",
                              "hm-2291", "acme", "2291", "new", "wheel", "lm/0042"}) {
      findings << Found(QString::fromUtf8(typed));
    }
    return findings;
  }
  // The index is in step: FTS5 finds it consistent with assets, the start-up check agrees, and
  // every search finds what it finds after a rebuild from scratch.
  void ExpectInStepWithARebuild() {
    // The checks and the first Findings have to come before the rebuild, which would repair the
    // very faults they look for.
    EXPECT_TRUE(IndexMatchesAssets());
    EXPECT_EQ(store::CheckSearchIndex(Db()), store::SearchIndexState::InStep);
    const QList<Records> before = Findings();
    // Without a successful build the second Findings would not be a fresh reference, so the
    // comparison is skipped.
    ASSERT_EQ(store::BuildSearchIndex(Db()), store::BuildResult::Built);
    EXPECT_EQ(before, Findings());
  }
};

TEST_F(SearchIndexTest, TypedWordsFindTheirAssetsInAnyField) {
  // The records are in ascending order because Found sorts them. Assets 2 and 3 both hold "old"
  // and "mill", but only 2 has them side by side in "OLD MILL SCHOOL", so the quoted phrase finds
  // {2} and the bare words {2, 3}.
  const struct {
    const char* typed;
    Records found;
    const char* why;
  } cases[] = {
      {"ellwood", {1}, "a donor only in Sourced From"},
      {"thwaite", {1}, "a maker only in memo line 9"},
      {"ecole", {2}, "ÉCOLE typed without its accent"},
      {"\xc3\xa9"
       "cole",
       {2},
       "with it, in small letters"},
      {"ellw", {1}, "the beginning of a word"},
      {"llwood", {}, "but not the middle of one"},
      {"\"old mill\"", {2}, "a phrase in quotes"},
      {"old mill", {2, 3}, "two words anywhere"},
      {"\"mill old\"", {}, "a phrase keeps its order"},
      {"ellwood thwaite", {1}, "two words in two fields"},
      {"ellwood lantern", {}, "every word has to match"},
      {"larkmoor", {2}, "the town"},
      {"hm-2291", {4}, "a policy number"},
      {"lm/0042", {4}, "a former number in a memo line"},
      {"mill loft", {3}, "the location"},
      {"4", {4}, "the asset number"},
      {"  ", {}, "only blanks"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Found(QString::fromUtf8(c.typed)), c.found) << c.typed << ": " << c.why;
  }
}

TEST_F(SearchIndexTest, QuerySyntaxTypedIsTakenAsText) {
  // Two outcomes repeat here. Signs around a word are dropped, so "mill*" finds what "mill" finds,
  // {2, 3}. Operators count as words to be found, so "mill NOT old" finds nothing, because no
  // asset also holds the word "not".
  const struct {
    const char* typed;
    Records found;  // {-1}: anything but a failure
  } cases[] = {
      {"\"", {}},
      {"\"\"", {}},
      {"\"\"\"", {}},
      {"*", {}},
      {"-", {}},
      {"mill*", {2, 3}},
      {"*mill", {2, 3}},
      {"\"old mill", {2}},  // a quote never closed runs to the end
      {"mill\"", {2, 3}},
      {"wheel OR lantern", {}},  // as query syntax it would find 1, 3 and 4
      {"wheel AND", {}},
      {"NOT", {}},
      {"mill NOT old", {}},
      {"-old mill", {2, 3}},
      {"NEAR(old mill)", {}},
      {"NEAR(old mill, 2)", {}},
      {"sourced:ellwood", {}},  // as a column filter it would find 1
      {"{SOURCED ASSETNAME}: ellwood", {}},
      {":", {}},
      {"(", {}},
      {")", {}},
      {"(wheel OR lantern)", {}},
      {"^mill", {2, 3}},
      {"+", {}},
      {"old + mill", {2, 3}},
      {"o'brien's", {}},
      {"\\", {}},
      {"%_", {}},
      {"[brass]", {4}},
      {"\"\"old\"\" mill", {2, 3}},
      {"'; DROP TABLE assets; --", {}},
  };
  for (const auto& c : cases) {
    // An empty result and a failed query differ here: a syntax error would give {-1} and not {}.
    EXPECT_EQ(Found(QString::fromUtf8(c.typed)), c.found) << c.typed;
  }
  // The last text typed holds a DROP TABLE statement. The four assets still being there shows that
  // it was searched for and not run.
  EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM assets")), QStringList{QStringLiteral("4")});
}

TEST_F(SearchIndexTest, InsertsUpdatesAndDeletesAreFoundAtOnce) {
  // AddAsset returns the asset number, which is the same as the record id here: the fifth asset
  // added is record 5.
  const QString added = AddAsset(QStringLiteral("BUTTER CHURN"),
                                 {{QStringLiteral("LINE12"), QStringLiteral("Dairy at Hollins")}});
  EXPECT_EQ(Found(QStringLiteral("hollins")), Records{added.toLongLong()});
  // A memo line written the way the memo window writes it, and a field the way a save does.
  ASSERT_TRUE(store::UpdateAssetRow(Db(), QStringLiteral("1"),
                                    {{QStringLiteral("LINE9"), QStringLiteral("Restored 1990")}})
                  .ok);
  // Overwrites "OLD MILL SCHOOL", so the index has to lose the old words as well as gain the new
  // ones.
  ASSERT_TRUE(store::UpdateAssetRow(Db(), QStringLiteral("2"),
                                    {{QStringLiteral("SOURCED"), QStringLiteral("ACME LTD")}})
                  .ok);
  EXPECT_EQ(Found(QStringLiteral("thwaite")), Records{});
  EXPECT_EQ(Found(QStringLiteral("restored")), Records{1});
  EXPECT_EQ(Found(QStringLiteral("acme")), Records{2});
  // Asset 3 still holds both words but not next to each other, so with the text of asset 2
  // replaced the phrase finds nothing.
  EXPECT_EQ(Found(QStringLiteral("\"old mill\"")), Records{});
  // Costs and dates are not in the index: changing them leaves it alone, and in step.
  ASSERT_TRUE(store::UpdateAssetRow(Db(), QStringLiteral("2"),
                                    {{QStringLiteral("INITCOST"), QStringLiteral("9.99")}})
                  .ok);
  ASSERT_TRUE(store::DeleteAssetRow(Db(), QStringLiteral("4")).ok);
  EXPECT_EQ(Found(QStringLiteral("lantern")), Records{});
  // Comes last so that it covers the insert, the updates, the cost change and the delete together.
  ExpectInStepWithARebuild();
}

TEST_F(SearchIndexTest, ASpreadsheetImportIsFoundAtOnce) {
  // Both rows share a maker, and only the second has "Warping mill" as its name, so one search
  // finds the pair and another tells them apart.
  const exchange::CsvSheet sheet = exchange::OpenCsv(
      "Name,Category,Location,Maker\nWeaving loom,LOOMS,Shed,Pemberton & Co\n"
      "Warping mill,LOOMS,Shed,Pemberton & Co\n");
  exchange::ImportMapping mapping;
  mapping.columnOf = records::MatchColumns(sheet.header);
  // The sheet has no column for the type or the date, so the mapping brings a value for each.
  mapping.defaultType = QStringLiteral("GIFT");
  mapping.defaultDate = QStringLiteral("21/12/2026");
  const exchange::ListNames lists = exchange::ReadListNames(Db());
  const exchange::ImportPlan plan = exchange::PrepareImport(
      sheet, mapping, lists, -1, {}, [](const exchange::PreparedAsset&) { return true; });
  // The plan is what WriteImport works from, so a wrong count stops the test before anything is
  // written.
  ASSERT_EQ(plan.assetCount, 2);
  ASSERT_EQ(exchange::WriteImport(Db(), sheet, mapping, lists, plan, QStringLiteral("hash"),
                                  QStringLiteral("in.csv"), QStringLiteral("21/12/2026"),
                                  [](int) { return true; }),
            exchange::ImportOutcome::Done);
  // Four assets were there before, so the two rows become records 5 and 6.
  EXPECT_EQ(Found(QStringLiteral("pemberton")), (Records{5, 6}));
  // "mill" alone would also find assets 2 and 3. The second word narrows it to the imported row.
  EXPECT_EQ(Found(QStringLiteral("warping mill")), Records{6});
  ExpectInStepWithARebuild();
}

TEST_F(SearchIndexTest, InsurerChangeAndDemoRemovalLeaveTheIndexInStep) {
  // A second asset with the same insurer and policy as the lantern, so that a single change has to
  // reach two rows, 4 and 5, in the index.
  AddAsset(QStringLiteral("FLAT IRON"),
           {{QStringLiteral("INSURER"), QStringLiteral("Hartley Mutual")},
            {QStringLiteral("POLICYNO"), QStringLiteral("HM-2291")}});
  ASSERT_TRUE(store::ChangeInsurer(Db(), QStringLiteral("Hartley Mutual"),
                                   QStringLiteral("HM-2291"), QStringLiteral("Acme Assurance"),
                                   QStringLiteral("AA-7"))
                  .ok);
  EXPECT_EQ(Found(QStringLiteral("hartley")), Records{});
  // The new insurer and the new policy number are in different fields, so this match needs both of
  // them indexed.
  EXPECT_EQ(Found(QStringLiteral("acme aa-7")), (Records{4, 5}));
  ExpectInStepWithARebuild();

  // Takes out all the assets, and the numbering starts over: the next asset added is number 1
  // again. An entry left from the old record 1 would then pass for the new one.
  ASSERT_TRUE(store::RemoveDemoData(Db()));
  EXPECT_EQ(Found(QStringLiteral("wheel")), Records{}) << "nothing of the removed assets is found";
  const QString first = AddAsset(QStringLiteral("SPINNING WHEEL"));
  EXPECT_EQ(first, QStringLiteral("1"));
  EXPECT_EQ(Found(QStringLiteral("wheel")), Records{1}) << "the triggers came back with the table";
  ExpectInStepWithARebuild();
}

// The four tables as they stand: schema and rows, and the numbering counter.
QStringList RegisterContents(store::Database& db) {
  // Names the tables it wants, so the index tables and the triggers are left out. That is why a
  // snapshot taken without the index can equal one taken with it. The order by name keeps the
  // schema lines comparable.
  QStringList contents =
      RowsOf(db, QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE name IN "
                                "('assets','sundries','categories','locations','sqlite_sequence') "
                                "ORDER BY name"));
  for (const char* table : {"assets", "sundries", "categories", "locations", "sqlite_sequence"}) {
    contents << RowsOf(db, QStringLiteral("SELECT * FROM ") + QLatin1String(table));
  }
  return contents;
}

TEST_F(SearchIndexTest, AnEarlierRegisterGetsTheIndexAtStartUpAndKeepsItsContents) {
  // The register as an earlier build wrote it: the four tables and their rows, no index.
  for (const QString& statement : store::SearchTriggerStatements()) {
    // Sections count from 0, so this takes the sixth word of the statement as the trigger's name.
    // A change in the wording before the name would make the drop miss it. The triggers need
    // dropping one by one because they belong to assets and would outlive assets_search.
    Exec(QStringLiteral("DROP TRIGGER ") + statement.section(QLatin1Char(' '), 5, 5));
  }
  Exec(QStringLiteral("DROP TABLE assets_search"));
  // Gives sundries a row of its own, so that the comparison has something to protect in that table
  // too.
  Exec(QStringLiteral("INSERT INTO sundries (WINCOLOR, FONT1) VALUES('SYSTEM', 'BOLD')"));
  EXPECT_EQ(store::CheckSearchIndex(Db()), store::SearchIndexState::Missing);
  const QStringList before = RegisterContents(Db());
  shell::AppState& app = shell::App();
  store::CloseConnection(app.DatabaseId);

  // Start-up with the build cancelled: the register stays as it was, without an index.
  std::vector<std::pair<int, int>> steps;
  // Answers false at the first call, which cancels the build before any asset has been indexed.
  ui::SetProgressHook([&steps](int done, int total) {
    steps.emplace_back(done, total);
    return false;
  });
  shell::OpenDatabaseFile();
  ASSERT_TRUE(app.DatabaseId.IsOpen());
  // A single call, with 0 of the 4 assets done: after the refusal the build does not ask again.
  EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{0, 4}}));
  EXPECT_EQ(store::CheckSearchIndex(Db()), store::SearchIndexState::Missing);
  EXPECT_EQ(RegisterContents(Db()), before);
  store::CloseConnection(app.DatabaseId);

  // The next start builds it, telling how far it got.
  steps.clear();
  // The same recording, but now answering true, so the build runs to its end.
  ui::SetProgressHook([&steps](int done, int total) {
    steps.emplace_back(done, total);
    return true;
  });
  shell::OpenDatabaseFile();
  // One call before the work and one after it: 0 of 4, then 4 of 4.
  EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{0, 4}, {4, 4}}));
  EXPECT_EQ(store::CheckSearchIndex(Db()), store::SearchIndexState::InStep);
  EXPECT_TRUE(IndexMatchesAssets());
  EXPECT_EQ(RegisterContents(Db()), before);
  EXPECT_EQ(Found(QStringLiteral("thwaite")), Records{1});

  // Once built, a start builds nothing.
  store::CloseConnection(app.DatabaseId);
  // The hook is still in place, so a build at this start would leave its steps in the emptied
  // list.
  steps.clear();
  shell::OpenDatabaseFile();
  EXPECT_TRUE(steps.empty());
}

TEST_F(SearchIndexTest, AnIndexOutOfStepIsBuiltAgainAtStartUp) {
  // The cases run one after another on the same register, each relying on the repair of the one
  // before. The first two change the assets behind the index's back, the third leaves the assets
  // alone and replaces the index with one that has a single column.
  const struct {
    const char* damage;
    const char* why;
  } cases[] = {
      {"DROP TRIGGER assets_search_update; UPDATE assets SET LINE1='quince' WHERE record=3",
       "a change made while a trigger was missing"},
      {"DROP TRIGGER assets_search_delete; DELETE FROM assets WHERE record=4",
       "a delete the index did not see"},
      {"DROP TABLE assets_search; CREATE VIRTUAL TABLE assets_search USING fts5(ASSETNAME, "
       "content='assets', content_rowid='record')",
       "an index of another shape"},
  };
  shell::AppState& app = shell::App();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    store::Update(Db(), QString::fromUtf8(c.damage));
    // Also shows that the damage took effect, since the result of the statement above is not
    // looked at.
    EXPECT_EQ(store::CheckSearchIndex(Db()), store::SearchIndexState::OutOfStep);
    store::CloseConnection(app.DatabaseId);
    shell::OpenDatabaseFile();
    EXPECT_EQ(store::CheckSearchIndex(Db()), store::SearchIndexState::InStep);
    EXPECT_TRUE(IndexMatchesAssets());
  }
  // The repair goes from the table to the index: the text written without a trigger is now found
  // and the asset deleted without one is gone, so the changes themselves were kept.
  EXPECT_EQ(Found(QStringLiteral("quince")), Records{3});
  EXPECT_EQ(Found(QStringLiteral("lantern")), Records{});
}

TEST_F(SearchIndexTest, EntriesOutOfStepAreCountedAfterStartUpAndBuiltBeforeTheFirstSearch) {
  // Of this build's shape, but missing an asset added while its triggers were away: only the
  // counts tell.
  const auto damage = [this] {
    // The order makes the damage. With table and triggers gone, the insert of asset 9 goes unseen.
    // The index is then created and filled by hand with all assets but that one, and the triggers
    // come back last, so they do not add it either.
    store::DropSearchIndex(Db());
    Exec(QStringLiteral("INSERT INTO assets (ASSETNO, ASSETNAME) VALUES('9', 'QUINCE PRESS')"));
    store::Update(Db(), store::SearchIndexStatement());
    Exec(
        QStringLiteral("INSERT INTO assets_search(rowid, ASSETNAME) SELECT record, ASSETNAME "
                       "FROM assets WHERE ASSETNO <> '9'"));
    for (const QString& trigger : store::SearchTriggerStatements()) store::Update(Db(), trigger);
  };
  shell::AppState& app = shell::App();
  // Both ways have to end in the same rebuild: with the check started beforehand, and with
  // EnsureSearchIndex left to find the fault by itself.
  for (const bool countedOffThread : {true, false}) {
    SCOPED_TRACE(countedOffThread ? "counted once the main window shows" : "counted at the search");
    damage();
    // The two checks disagree on purpose. The schema check sees the right table and triggers and
    // is content, while the full check notices the missing entry.
    ASSERT_EQ(store::CheckSearchIndex(Db(), store::IndexCheck::Schema),
              store::SearchIndexState::InStep);
    ASSERT_EQ(store::CheckSearchIndex(Db()), store::SearchIndexState::OutOfStep);
    store::CloseConnection(app.DatabaseId);
    shell::OpenDatabaseFile();
    // The opening itself counts nothing.
    EXPECT_EQ(store::CheckSearchIndex(Db()), store::SearchIndexState::OutOfStep);
    if (countedOffThread) shell::StartRegisterCheck();
    // The call to make before a search. It returns Built, and not merely a verdict, so the index
    // can be used straight after it.
    EXPECT_EQ(shell::EnsureSearchIndex(), store::BuildResult::Built);
    EXPECT_EQ(store::CheckSearchIndex(Db()), store::SearchIndexState::InStep);
    EXPECT_TRUE(IndexMatchesAssets());
    // Only the number of matches is checked, as the database picks the record id of the added
    // asset.
    EXPECT_EQ(Found(QStringLiteral("quince")).size(), 1);
    store::TakeQuickCheck(Db(), true);
    // Removes the added asset so that the second round can insert it again and still find exactly
    // one.
    Exec(QStringLiteral("DELETE FROM assets WHERE ASSETNO = '9'"));
  }
}

TEST_F(SearchIndexTest, AMatchTellsItsFieldsAndTheWordsAroundIt) {
  // A hit gives its fields as positions in SearchIndexColumns. Looking them up by name keeps the
  // expectations right when columns are added or moved, and a name not in the list gives -1, which
  // is no position.
  const auto position = [](const char* column) {
    const auto columns = store::SearchIndexColumns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (columns[i]->Name() == QLatin1String(column)) return int(i);
    }
    return -1;
  };
  const QString expression = store::SearchExpression(QStringLiteral("ellwood thwaite"));
  // The expression says what to look for and the last argument which record to explain, so the
  // same expression can be put to records that do not match it.
  const auto hit = store::ReadSearchHit(Db(), expression, 1);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->assetNo, QStringLiteral("1"));
  EXPECT_EQ(hit->name, QStringLiteral("SPINNING WHEEL"));
  EXPECT_EQ(hit->location, QStringLiteral("Attic"));
  EXPECT_EQ(hit->deleted, QStringLiteral("N"));
  // One matched word in each field, with Sourced From ahead of the memo line.
  EXPECT_EQ(hit->columns, (QList<int>{position("SOURCED"), position("LINE9")}));
  // The snippet comes from the first field listed. The text is short, so it appears whole and
  // without dots.
  EXPECT_EQ(hit->snippet, QStringLiteral("MRS MARGARET ") + store::kMatchOpen +
                              QStringLiteral("ELLWOOD") + store::kMatchClose);
  // Only the beginning of a word is typed, yet the marks enclose all of "Josiah".
  const auto memo = store::ReadSearchHit(Db(), store::SearchExpression(QStringLiteral("jos")), 1);
  ASSERT_TRUE(memo.has_value());
  EXPECT_EQ(memo->columns, QList<int>{position("LINE9")});
  EXPECT_EQ(memo->snippet, QStringLiteral("Made by ") + store::kMatchOpen +
                               QStringLiteral("Josiah") + store::kMatchClose +
                               QStringLiteral(" Thwaite of Keswick"));
  // Two results to keep apart: a record that exists but does not match gives a hit with no fields,
  // while a record that does not exist gives no hit at all.
  const auto other = store::ReadSearchHit(Db(), expression, 2);
  ASSERT_TRUE(other.has_value());
  EXPECT_TRUE(other->columns.isEmpty()) << "2 holds neither word";
  EXPECT_FALSE(store::ReadSearchHit(Db(), expression, 99).has_value()) << "no asset 99";
  // A phrase marks its words together; a long line shows the words around the match.
  Exec(
      QStringLiteral("UPDATE assets SET LINE2='one two three four five six seven eight nine "
                     "ten eleven \u00c9cole old mill road twelve thirteen fourteen fifteen' "
                     "WHERE "
                     "record=2"));
  const auto phrase =
      store::ReadSearchHit(Db(), store::SearchExpression(QStringLiteral("\"old mill\" ecole")), 2);
  ASSERT_TRUE(phrase.has_value());
  // LINE2 holds all three words, SOURCED has "OLD MILL" for two, and ASSETNAME has only the
  // accented word for one, so the order is 3, 2, 1.
  EXPECT_EQ(phrase->columns,
            (QList<int>{position("LINE2"), position("SOURCED"), position("ASSETNAME")}))
      << "the field with the most matched words first";
  // Ten words are shown: three before the match, the three matched and four after it, with dots
  // where the line was cut at either end. Each matched word has its own pair of marks, and the
  // accent is shown as stored although it was typed without one.
  EXPECT_EQ(phrase->snippet, QStringLiteral("...nine ten eleven ") + store::kMatchOpen +
                                 QString::fromUtf8("\xc3\x89") + QStringLiteral("cole") +
                                 store::kMatchClose + QLatin1Char(' ') + store::kMatchOpen +
                                 QStringLiteral("old") + store::kMatchClose + QLatin1Char(' ') +
                                 store::kMatchOpen + QStringLiteral("mill") + store::kMatchClose +
                                 QStringLiteral(" road twelve thirteen fourteen..."));
}

}  // namespace
