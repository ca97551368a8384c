// Back-Up/Restore through the real windows: a back-up of the demonstration register restored
// into a register folder elsewhere, the files a restore refuses, a back-up taken while another
// connection writes, the automatic copies on close, and pictures found after the register
// folder was renamed.

#include <sqlite3.h>
#include <sys/stat.h>
#include <zip.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <atomic>
#include <functional>
#include <thread>

#include "app/main_window.h"
#include "app/startup.h"
#include "assets/asset_picture.h"
#include "assets/asset_saving.h"
#include "assets/asset_window.h"
#include "backup/backup_archive.h"
#include "backup/backup_window.h"
#include "backup/register_copy.h"
#include "records/movements.h"
#include "shell/app_state.h"
#include "shell/records.h"
#include "shell/settings.h"
#include "store/asset_rows.h"
#include "store/columns.h"
#include "store/side_tables.h"
#include "support/register_fixture.h"
#include "ui/picture.h"

namespace {

using namespace testing_support;

const QString kTitle = QStringLiteral("  BACK-UP/RESTORE THE REGISTER >>>");

// A file that cannot be opened gives the same empty result as an empty one, so two missing files
// would compare as equal.
QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces what the file held. A failed ASSERT_TRUE leaves just this function, so the calling test
// goes on with the failure noted.
void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

// Every row of every register table in table order, with `skip` left out of the assets.
QStringList Dump(store::Database& db, QLatin1String skip = QLatin1String()) {
  QStringList rows;
  // Tables and columns come from the program's own definitions and rows are ordered by record, so
  // two dumps can be compared as lists. Tables the program does not define are not seen here;
  // Schema() shows those.
  for (const store::Table* table : store::RegisterTables()) {
    QStringList columns = table->ColumnNames();
    // The empty default matches no column name, so nothing is left out unless a caller names a
    // column.
    if (table == &store::AssetsTable()) columns.removeAll(skip);
    rows << RowsOf(db, QStringLiteral("SELECT ") + columns.join(QLatin1Char(',')) +
                           QStringLiteral(" FROM ") + table->Name() +
                           QStringLiteral(" ORDER BY record"));
  }
  return rows;
}

// A member of a zip file as bytes.
QByteArray MemberOf(const QString& zipPath, const char* name) {
  // A missing archive, a missing member and a short read give an empty array alike, so callers
  // that depend on the bytes have to check for that.
  int error = 0;
  zip_t* archive = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &error);
  if (!archive) return QByteArray();
  zip_stat_t stat;
  QByteArray bytes;
  if (zip_stat(archive, name, 0, &stat) == 0) {
    bytes.resize(qsizetype(stat.size));
    zip_file_t* file = zip_fopen(archive, name, 0);
    // The member's whole size is asked for at once, and fewer bytes count as a failure so that
    // half a member is not taken for a whole one.
    if (!file || zip_fread(file, bytes.data(), stat.size) != zip_int64_t(stat.size)) bytes.clear();
    if (file) zip_fclose(file);
  }
  // Closes the archive without writing anything back, as it was opened just for reading.
  zip_discard(archive);
  return bytes;
}

// The back-up `good` with its register replaced by `registerBytes`, manifest and seal made
// anew as anybody can, written to `path`.
void Repack(const QString& good, const QByteArray& registerBytes, const QString& path,
            const std::function<void(QJsonObject& registerEntry)>& edit = {}) {
  // Starts from the manifest of a sound back-up, so that what the test changed is the one thing
  // that can be wrong with the result.
  QJsonObject manifest = QJsonDocument::fromJson(MemberOf(good, backup::kManifestName)).object();
  QJsonArray members = manifest.value(QStringLiteral("members")).toArray();
  QStringList others;
  for (qsizetype i = 0; i < members.size(); ++i) {
    QJsonObject entry = members[i].toObject();
    const QString name = entry.value(QStringLiteral("name")).toString();
    // The other members are noted by name and copied unchanged further down; their manifest
    // entries stay as they were.
    if (name != QLatin1String("Zovizavuro.db")) {
      others << name;
      continue;
    }
    // Size and hash are made to fit the new register. Without that a restore could stop at the
    // mismatch and not reach the rule being tested.
    entry.insert(QStringLiteral("size"), double(registerBytes.size()));
    entry.insert(QStringLiteral("sha256"),
                 QString::fromLatin1(
                     QCryptographicHash::hash(registerBytes, QCryptographicHash::Sha256).toHex()));
    // Runs after size and hash are filled in, so a caller can overwrite them, as the test of
    // impossible sizes does.
    if (edit) edit(entry);
    members[i] = entry;
  }
  manifest.insert(QStringLiteral("members"), members);
  const QByteArray manifestBytes = QJsonDocument(manifest).toJson();
  QList<QByteArray> kept;  // alive until the archive is closed
  int error = 0;
  zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  // The last argument 0 leaves the buffer with the caller. libzip does not copy it and reads it
  // when the archive is closed, so registerBytes has to live until zip_close.
  zip_file_add(archive, "Zovizavuro.db",
               zip_source_buffer(archive, registerBytes.constData(), registerBytes.size(), 0), 0);
  for (const QString& name : others) {
    // The list may grow and move its entries, but the bytes each QByteArray points to stay where
    // they are, so pointers handed to libzip earlier remain good.
    kept << MemberOf(good, name.toUtf8().constData());
    zip_file_add(archive, name.toUtf8().constData(),
                 zip_source_buffer(archive, kept.last().constData(), kept.last().size(), 0), 0);
  }
  zip_file_add(archive, backup::kManifestName,
               zip_source_buffer(archive, manifestBytes.constData(), manifestBytes.size(), 0), 0);
  // This is where libzip writes the file. Up to here the members are just registered, and a failed
  // read of a source shows up here.
  ASSERT_EQ(zip_close(archive), 0);
  // The seal is put on the closed file, so it has to come after zip_close; a change made to the
  // file later would no longer fit it.
  ASSERT_TRUE(backup::SealArchive(path));
}

// Answers the save dialog with `path`, every time, and records the path each one offered.
class SaveDialogAnswer {
 public:
  explicit SaveDialogAnswer(const QString& path) {
    // The hook is global and holds this object's address. That is why copying is ruled out and the
    // destructor takes the hook away before the object goes.
    ui::SetSaveFileDialogHook(
        [this, path](const QString&, const QString& initial, const QList<ui::FileFilter>&) {
          offered << initial;
          return path;
        });
  }
  ~SaveDialogAnswer() { ui::SetSaveFileDialogHook(nullptr); }
  SaveDialogAnswer(const SaveDialogAnswer&) = delete;
  SaveDialogAnswer& operator=(const SaveDialogAnswer&) = delete;
  // One entry for each time the dialog was asked for, so its size tells how often that happened.
  QStringList offered;
};

// Every file name in a folder (not below it).
QStringList FilesIn(const QString& folder) {
  // Hidden files are listed too, because the temporary files the tests look for begin with a dot.
  // A folder that does not exist gives an empty list.
  return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Drives the back-up and restore either through the main window or by direct calls on a register
// in a temporary folder. UseRegister stands for a new run of the program, RunBackupCommand for the
// menu command. The main window is one shared object, so it outlives a change of register unless a
// test destroys it.
class BackupTest : public RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    // What the base fixture wrote while setting up must not count as a change, or the test of a
    // run without changes would find a copy.
    backup::ForgetRunChanges(Db());
  }
  void TearDown() override {
    // The window goes before the base class takes down the register beneath it. A test that did
    // not open it has no frame and skips this.
    if (app::TheMainWindow().window.frame) ui::DestroyWindow(app::TheMainWindow().window);
    RegisterTest::TearDown();
  }
  QString Sub(const QString& name) const { return QDir(dir_.path()).filePath(name); }

  // A demonstration register with its pictures, help file and background in a new folder.
  QString MakeDemo(const QString& name, const QStringList& options = {}) {
    QString folder = Sub(name);
    QProcess tool;
    // The register is made by a separate program given the folder first and then options such as
    // "--assets", "40". Failing to finish in 60 seconds or a non-zero exit code is recorded, with
    // the tool's error output for the latter.
    tool.start(QStringLiteral(QUENDALE_DEMO_TOOL), QStringList{folder} + options);
    EXPECT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().data();
    EXPECT_TRUE(QFile::copy(QStringLiteral(QUENDALE_SOURCE_DIR "/data/AssetHelp.txt"),
                            folder + QStringLiteral("/AssetHelp.txt")));
    // A small plain picture stands in for the background; a restore is later expected to bring it
    // back with the help file.
    QImage background(64, 40, QImage::Format_RGB32);
    background.fill(QColor(120, 90, 60));
    EXPECT_TRUE(background.save(folder + QStringLiteral("/Larkmoor_Mill.bmp"), "BMP"));
    return folder;
  }

  // The program started in `folder`: shared state, database and settings.
  void UseRegister(const QString& folder) {
    // The old connection is closed before the shared state points to another folder. Calling this
    // with the current folder is allowed and is how tests begin a new run on the same register.
    store::CloseConnection(Db());
    QDir().mkpath(folder);
    shell::ResetAppState(folder);
    shell::OpenDatabaseFile();
    shell::LoadSettings();
    // Comes last, so that nothing done while opening the register or loading its settings counts
    // as a change of this run.
    backup::ForgetRunChanges(Db());
    ASSERT_TRUE(Db().IsOpen());
  }

  // Sundry -> Back-Up/Restore from the main window, while `script` acts.
  void RunBackupCommand() {
    // An open main window is used again, which lets a test see what a restore does to the window
    // already on the screen.
    if (!app::TheMainWindow().window.frame) {
      ASSERT_TRUE(app::OpenMainWindow());
    }
    app::RunMainCommand(app::kBackUpRestore);
  }

  static QWidget* BackupWindow() { return WindowTitled(kTitle); }
  // Finds the box on each call, so it can be read again after a restore has changed what the
  // window shows.
  static QLineEdit* Box(const char* name) {
    return Find<QLineEdit>(BackupWindow(), QLatin1String(name));
  }

  // A back-up of the register in use, written without the window.
  QString QuickBackup(const QString& name) {
    // The name may contain a folder, as in "stick/new.zip", which has to exist already. The path
    // is returned even when the back-up failed, with the failure recorded.
    QString target = Sub(name);
    const backup::BackupResult result =
        backup::WriteBackup(Db(), Folder(), shell::App().VersionText, target);
    EXPECT_TRUE(result.ok) << result.error.toStdString();
    return target;
  }

  // Restore through the window from `path`, answering Yes; every message shown, as
  // "title|text".
  QStringList RestoreThroughWindow(const QString& path) {
    FileDialogResponder files;
    files.Answer(path);
    QStringList shown;
    // A Yes/No question gets Yes and other messages get OK. A successful restore therefore gives
    // two entries, the question and the report, and callers check that number before they read
    // shown[1].
    ui::SetMessageHook(
        [&shown](const QString& title, const QString& text, ui::Buttons buttons, ui::Icon) {
          shown << title + QLatin1Char('|') + text;
          return buttons == ui::Buttons::YesNo ? ui::kYes : ui::kOk;
        });
    ScriptedInput script;
    // The second step is for the back-up window itself: once the restore has finished with its
    // messages, Alt+E closes it and RunBackupCommand can return.
    script.Then([] { PressAlt(Qt::Key_R); }).Then([] { PressAlt(Qt::Key_E); });
    RunBackupCommand();
    // The hook refers to the local list, so it has to go before this function returns.
    ui::SetMessageHook(nullptr);
    return shown;
  }

  // The schema of the register in use, as sqlite_master holds it.
  QStringList Schema() {
    // The indexes SQLite makes itself for UNIQUE have no SQL text. Joining a NULL to the rest
    // would make the whole row NULL, so ifnull keeps their type and name in the list.
    return Rows(QStringLiteral(
        "SELECT type || ' ' || name || ' ' || tbl_name || ' ' || ifnull(sql, '') FROM "
        "sqlite_master ORDER BY type, name"));
  }

  // Restore through the window from `path`, which it refuses with a message beginning so; the
  // register folder is as it was.
  void ExpectRefused(const QString& path, const QString& reason) {
    SCOPED_TRACE(reason.toStdString());
    // The state is taken before the attempt and compared afterwards: files, pictures, rows and
    // whether Images exists.
    const QStringList before = FilesIn(Folder());
    const QStringList imagesBefore = FilesIn(Folder() + QStringLiteral("Images"));
    // An absent folder and an empty one both give no file names, so a folder created by a refused
    // restore would go unnoticed without this.
    const bool imagesExisted = QDir(Folder()).exists(QStringLiteral("Images"));
    const QStringList rows = Dump(Db());
    FileDialogResponder files;
    files.Answer(path);
    QStringList shown;
    ui::SetMessageHook([&shown](const QString& title, const QString& text, ui::Buttons, ui::Icon) {
      shown << title + QLatin1Char('|') + text;
      // Should a bad file get as far as the question, No stops it there and the check of the
      // message text reports it.
      return ui::kNo;
    });
    ScriptedInput script;
    script.Then([] { PressAlt(Qt::Key_R); }).Then([] { PressAlt(Qt::Key_E); });
    RunBackupCommand();
    ui::SetMessageHook(nullptr);
    // Exactly one message: more would mean that the restore went on after the refusal, none that
    // it said nothing.
    ASSERT_EQ(shown.size(), 1) << shown.join(QLatin1Char('\n')).toStdString();
    // Just the beginning is compared, as the reason may be followed by details such as a table
    // name.
    EXPECT_TRUE(
        shown[0].startsWith(QStringLiteral("ERROR >>>|This File Cannot Be Restored\r") + reason))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral("\rNothing Has Been Changed")));
    EXPECT_EQ(FilesIn(Folder()), before);
    EXPECT_EQ(FilesIn(Folder() + QStringLiteral("Images")), imagesBefore);
    EXPECT_EQ(Dump(Db()), rows);
    EXPECT_EQ(QDir(Folder()).exists(QStringLiteral("Images")), imagesExisted);
  }
};

// One long path through the feature: back up through the window, restore into a register elsewhere
// that has a picture of a clashing name, check each picture, and then restore the same file a
// second time.
TEST_F(BackupTest, TheDemonstrationRegisterIsBackedUpAndRestoredElsewhereWithItsPictures) {
  const QString demo = MakeDemo(QStringLiteral("demo"));
  UseRegister(demo);
  // PICTURE is left out because a restore rewrites the paths; the pictures are compared by content
  // further down.
  const QStringList original = Dump(Db(), store::col::Picture);
  const QStringList pictured =
      Rows(QStringLiteral("SELECT record || '|' || PICTURE FROM assets "
                          "WHERE PICTURE <> '' ORDER BY record"));
  // The steps below take the first three entries for a missing and a shared picture and the last
  // for a name clash, so these need to be different rows.
  ASSERT_GT(pictured.size(), 10);
  // One picture gone, one named twice: listed as missing, and stored once.
  const QString missingPath = pictured[0].section(QLatin1Char('|'), 1);
  ASSERT_TRUE(QFile::remove(missingPath));
  // The second row now names the third row's picture, so two assets share one file. With the
  // removal above, 12 rows naming pictures would leave 10 files to store.
  Exec(QStringLiteral("UPDATE assets SET PICTURE=? WHERE record=?"),
       {pictured[2].section(QLatin1Char('|'), 1), pictured[1].section(QLatin1Char('|'), 0, 0)});
  const QStringList picturedNow = Rows(QStringLiteral(
      "SELECT record || '|' || PICTURE FROM assets WHERE PICTURE <> '' ORDER BY record"));
  const QStringList before = Dump(Db(), store::col::Picture);
  // Just PICTURE was changed, so the other columns must still match what the demonstration tool
  // wrote.
  ASSERT_EQ(before, original);
  UseRegister(demo);  // a run of its own, so that the back-up alone could change anything
  const QString backups = Sub(QStringLiteral("stick"));
  ASSERT_TRUE(QDir().mkpath(backups));
  const QString target = backups + QStringLiteral("/weekly.zip");

  {
    // The hook returns the same target whatever the window suggests; the suggestion is checked
    // through the recorded paths.
    SaveDialogAnswer files(target);
    MessageResponder messages;
    // The count is two less than the rows naming a picture, one for the missing file and one for
    // the file stored once for two assets. The missing one is listed by its full path.
    messages.Expect(QStringLiteral("Back-Up Completed And Checked\r") + target +
                    QStringLiteral("\rAssets/Items: 150\tPicture Files: %1\rPictures Named But "
                                   "Not Found (1):\r")
                        .arg(picturedNow.size() - 2) +
                    missingPath);
    int steps = 0;
    // Counts the calls and answers true, which lets the work go on. A false would cancel it, as
    // the test of cancelling shows.
    ui::SetProgressHook([&steps](int, int) { return ++steps > 0; });
    ScriptedInput script;
    script
        .Then([&] {
          ASSERT_NE(BackupWindow(), nullptr);
          EXPECT_EQ(Box("assetCountBox")->text(), QStringLiteral("150"));
          EXPECT_EQ(Box("societyBox")->text(),
                    QStringLiteral("[DEMO] LARKMOOR MILL HERITAGE SOCIETY"));
          // Before a first back-up the window offers the home folder; afterwards it is expected to
          // offer the folder last used.
          EXPECT_EQ(Box("backupFolderBox")->text(), QDir::homePath());
          EXPECT_EQ(BackupWindow()->findChild<QWidget*>(QStringLiteral("clientArea"))->size(),
                    QSize(620, 260));
          // F1 opens the help on top of this window, so the next step finds the help view and has
          // to close it before the back-up can be started.
          PressKey(Qt::Key_F1);
        })
        .Then([] {
          QWidget* view = WindowTitled(QStringLiteral("  VIEW HELP FILE SUBJECT SELECTED >>>"));
          ASSERT_NE(view, nullptr);
          EXPECT_EQ(Find<QLabel>(view, QStringLiteral("subjectLabel"))->text(),
                    QStringLiteral("Subject ---> BACK-UP/RESTORE WINDOW"));
          PressAlt(Qt::Key_E);
        })
        .Then([] {
          // Coming back from the help must leave the focus on the back-up button.
          EXPECT_TRUE(Find<QWidget>(BackupWindow(), QStringLiteral("backupButton"))->hasFocus());
          PressAlt(Qt::Key_B);
        })
        .Then([&] {
          // The next back-up is offered in the folder of this one.
          EXPECT_EQ(Box("backupFolderBox")->text(), backups);
          PressAlt(Qt::Key_E);
        });
    RunBackupCommand();
    ui::SetProgressHook(nullptr);
    EXPECT_GT(steps, picturedNow.size()) << "the back-up shows its progress";
    // The dialog was asked for once. The name it offered begins with the society's name, its
    // brackets dropped and its spaces turned into hyphens.
    ASSERT_EQ(files.offered.size(), 1);
    // The first 46 characters end with the 2 that follows the society's name. What comes after it
    // is not compared.
    EXPECT_EQ(files.offered[0].section(QLatin1Char('/'), -1).left(46),
              QStringLiteral("QUENDALE-DEMO-LARKMOOR-MILL-HERITAGE-SOCIETY-2"));
  }
  EXPECT_EQ(FilesIn(backups), QStringList{QStringLiteral("weekly.zip")})
      << "no temporary file left";
  // The back-up's temporary files in the register folder are hidden and carry this beginning, so
  // FilesIn has to list hidden files for this check to mean anything.
  EXPECT_EQ(FilesIn(demo).filter(QStringLiteral(".Zovizavuro")), QStringList());
  EXPECT_FALSE(backup::RegisterChangedThisRun(Db())) << "remembering the folder is no change";

  // Another register at another path, with an asset of its own and one picture of the same name
  // as a restored one but different content.
  ui::DestroyWindow(app::TheMainWindow().window);
  // The folder lies two levels down and has a space in its name, so paths taken over from the old
  // place or split at spaces would show.
  const QString other = Sub(QStringLiteral("elsewhere/New Register"));
  UseRegister(other);
  Exec(QStringLiteral("INSERT INTO assets (ASSETNAME) VALUES('KEPT BEFORE RESTORE')"));
  ASSERT_TRUE(QDir().mkpath(other + QStringLiteral("/Images")));
  // Taken from the last row, which is neither the missing picture nor the shared one, so exactly
  // one restored picture has to take a new name.
  const QString clashName = picturedNow.last().section(QLatin1Char('/'), -1);
  WriteBytes(other + QStringLiteral("/Images/") + clashName, "not the same picture");
  {
    FileDialogResponder files;
    files.Answer(target);
    MessageResponder messages;
    QStringList shown;
    ui::SetMessageHook(
        [&shown](const QString&, const QString& text, ui::Buttons buttons, ui::Icon) {
          shown << text;
          return buttons == ui::Buttons::YesNo ? ui::kYes : ui::kOk;
        });
    ScriptedInput script;
    script.Then([] { PressAlt(Qt::Key_R); }).Then([&] {
      // The window stays open across the restore and has to show the count of the new register,
      // not the single asset it started with.
      EXPECT_EQ(Box("assetCountBox")->text(), QStringLiteral("150")) << "the restored register";
      PressAlt(Qt::Key_E);
    });
    RunBackupCommand();
    ui::SetMessageHook(nullptr);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].startsWith(
        QStringLiteral("Restore The Register From This Back-Up?\rSociety/Museum: [DEMO] LARKMOOR "
                       "MILL HERITAGE SOCIETY\rAssets/Items: 150\t")));
    // The file count is the one the back-up reported, and the one renamed picture is the clash
    // prepared above.
    EXPECT_TRUE(
        shown[1].startsWith(QStringLiteral("The Register Has Been Restored\rAssets/Items: "
                                           "150\tPicture Files: %1\r1 Pictures Took New Names")
                                .arg(picturedNow.size() - 2)))
        << shown[1].toStdString();
  }
  // Byte for byte the same register apart from PICTURE, and the main window reads it.
  EXPECT_EQ(Dump(Db(), store::col::Picture), before);
  // The title comes from the restored society's name, so the main window must be refreshed and not
  // just the table data replaced.
  EXPECT_EQ(
      shell::App().MainWindowTitle,
      QStringLiteral("[DEMO] LARKMOOR MILL HERITAGE SOCIETY -----> ASSET/ITEMS MAIN WINDOW >>>"));
  EXPECT_EQ(app::TheMainWindow().window.frame->windowTitle(), shell::App().MainWindowTitle);
  // The register there was is kept beside it.
  const QStringList kept =
      QDir(other).entryList({QStringLiteral("Zovizavuro-before-restore-*.db")}, QDir::Files);
  // One restore has happened, so one former register is kept.
  ASSERT_EQ(kept.size(), 1);
  // The time in the name differs from run to run, so just the length is compared with a sample
  // name.
  EXPECT_EQ(kept[0].size(), QStringLiteral("Zovizavuro-before-restore-2026-12-21-0830.db").size());
  {
    // Opened on a connection of its own, apart from the register in use, and closed before the
    // folder is used further.
    store::Database old;
    ASSERT_EQ(store::OpenConnection(old, other + QLatin1Char('/') + kept[0]),
              store::OpenResult::Opened);
    EXPECT_EQ(RowsOf(old, QStringLiteral("SELECT ASSETNAME FROM assets")),
              QStringList{QStringLiteral("KEPT BEFORE RESTORE")});
    store::CloseConnection(old);
  }
  EXPECT_TRUE(QFile::exists(other + QStringLiteral("/AssetHelp.txt")));
  EXPECT_TRUE(QFile::exists(other + QStringLiteral("/Larkmoor_Mill.bmp")));
  // The restored picture had to give way, not the file that was already in the folder.
  EXPECT_EQ(Bytes(other + QStringLiteral("/Images/") + clashName), "not the same picture")
      << "a different file of the same name is kept";

  // Every picture points into the new folder's Images/, holds the original's bytes, and shows.
  const QStringList restored = Rows(QStringLiteral(
      "SELECT record || '|' || PICTURE FROM assets WHERE PICTURE <> '' ORDER BY record"));
  // Both lists are ordered by record, so equal lengths let the loop pair them by index.
  ASSERT_EQ(restored.size(), picturedNow.size());
  int shownPictures = 0;
  for (qsizetype i = 0; i < restored.size(); ++i) {
    const QString was = picturedNow[i].section(QLatin1Char('|'), 1);
    const QString now = restored[i].section(QLatin1Char('|'), 1);
    if (was == missingPath) {
      EXPECT_EQ(now, was) << "a picture missing at the back-up keeps its path";
      continue;
    }
    EXPECT_TRUE(now.startsWith(other + QStringLiteral("/Images/"))) << now.toStdString();
    // The original folder is still there, so the restored file can be compared with its source
    // whatever its new name is.
    EXPECT_EQ(Bytes(now), Bytes(was));
    shell::App().SelectedRecord = restored[i].section(QLatin1Char('|'), 0, 0);
    shell::App().NewRecordMode = shell::kFalse;
    // The picture is loaded by the real asset window, which shows that the stored path is usable
    // and not just well formed.
    assets::AssetWindow w;
    ScriptedInput script;
    script.Then([&] {
      EXPECT_FALSE(w.pictureBox->pixmap().isNull()) << now.toStdString();
      shownPictures += w.pictureBox->pixmap().isNull() ? 0 : 1;
      PressAlt(Qt::Key_E);
    });
    assets::OpenAssetWindow(w);
    assets::RunAssetWindow(w);
  }
  // The missing picture is skipped by the loop, so one fewer is shown than there are rows.
  EXPECT_EQ(shownPictures, picturedNow.size() - 1);
  // Pictures are staged under hidden names in Images; after the restore none may remain.
  EXPECT_EQ(FilesIn(other + QStringLiteral("/Images")).filter(QStringLiteral(".restore")),
            QStringList());
  EXPECT_TRUE(backup::RegisterChangedThisRun(Db())) << "a restore is a change of the register";

  // The same back-up once more: its pictures are there already and are taken as they are, and
  // the register it replaces is kept under a name of its own.
  const QStringList images = FilesIn(other + QStringLiteral("/Images"));
  // The second restore calls the two halves directly: CheckBackup examines the file and stages its
  // contents, CommitRestore puts them in place. Nothing may be committed unless the first reports
  // no error.
  backup::StagedRestore again = backup::CheckBackup(target, Folder());
  ASSERT_TRUE(again.error.isEmpty()) << again.error.toStdString();
  const backup::RestoreResult second = backup::CommitRestore(again, Db());
  ASSERT_TRUE(second.ok) << second.error.toStdString();
  // The register file was replaced, so it is opened again before it is read.
  shell::OpenDatabaseFile();
  // The clash still exists, so the picture counts as renamed again, but the list of files must not
  // grow: the copy written the first time is used.
  EXPECT_EQ(second.renamedPictures, 1) << "only the clash with a different file";
  EXPECT_EQ(FilesIn(other + QStringLiteral("/Images")), images);
  // The kept registers are named by date and minute, so two restores within a minute must still
  // give two files.
  EXPECT_EQ(QDir(other).entryList({QStringLiteral("Zovizavuro-before-restore-*.db")}).size(), 2);
  // The paths also match the first restore, so repeating it does not move pictures to new names.
  EXPECT_EQ(Rows(QStringLiteral(
                "SELECT record || '|' || PICTURE FROM assets WHERE PICTURE <> '' ORDER BY record")),
            restored);
}

// The working date is the person's, whatever the windows checked or picked before a restore.
TEST_F(BackupTest, TheWorkingDateSurvivesSavingAnAssetAndARestore) {
  // The category and the location are in the back-up, but no asset is; the count of 0 at the end
  // therefore proves that the restore took place.
  Exec(QStringLiteral("INSERT INTO categories (CATEGORYNAME) VALUES('TOOLS')"));
  Exec(QStringLiteral("INSERT INTO locations (LOCATIONNAME) VALUES('Attic')"));
  const QString target = QuickBackup(QStringLiteral("before.zip"));
  ASSERT_TRUE(app::OpenMainWindow());
  const QString shownDate = QStringLiteral("Current Working Date ---> 01/02/2030");
  {
    MessageResponder none;
    ScriptedInput script;
    script.Then([] {
      QWidget* window = WindowTitled(QStringLiteral("  CHANGE WORKING DATE >>>"));
      ASSERT_NE(window, nullptr);
      TypeInto(Find<QLineEdit>(window, QStringLiteral("workingDateBox")),
               QStringLiteral("01/02/2030"));
      PressAlt(Qt::Key_A);
    });
    // The script was set up beforehand because the command opens the window and returns when it is
    // closed.
    app::RunMainCommand(app::kWorkingDate);
    ASSERT_EQ(app::TheMainWindow().window.statusDate->text(), shownDate);
  }
  {
    MessageResponder messages;
    messages.Expect(QStringLiteral("New Asset Record Has Been Inserted Into Database"));
    ScriptedInput script;
    script
        .Then([] {
          QWidget* window =
              WindowTitled(QStringLiteral("  ENTER/EDIT/VIEW/PRINT/DELETE ASSET/ITEM DETAILS >>>"));
          ASSERT_NE(window, nullptr);
          // Takes the window's pointer by value, so the same window serves for each box of this
          // step.
          const auto box = [window](const char* name) {
            return Find<QLineEdit>(window, QLatin1String(name));
          };
          // A date other than the working date, so that a save which copied the asset's date into
          // the shared date would be noticed.
          TypeInto(box("dateAcquiredBox"), QStringLiteral("15/06/1999"));
          TypeInto(box("giftBox"), QStringLiteral("Y"));
          TypeInto(box("assetNameBox"), QStringLiteral("HAND LOOM"));
          box("categoryBox")->setText(QStringLiteral("TOOLS"));
          box("locationBox")->setText(QStringLiteral("Attic"));
          PressAlt(Qt::Key_S);
        })
        .Then([] { PressAlt(Qt::Key_E); });
    app::RunMainCommand(app::kNewAsset);
    // Proves that the asset was really saved with its own date; otherwise the check of the working
    // date would say little.
    ASSERT_EQ(Rows(QStringLiteral("SELECT DATEIN FROM assets")),
              QStringList{QStringLiteral("15/06/1999")});
  }
  FileDialogResponder files;
  files.Answer(target);
  QStringList shown;
  ui::SetMessageHook([&shown](const QString&, const QString& text, ui::Buttons buttons, ui::Icon) {
    shown << text;
    return buttons == ui::Buttons::YesNo ? ui::kYes : ui::kOk;
  });
  // The main window opened above is still there, so the restore runs in it with the working date
  // set earlier.
  ScriptedInput script;
  script.Then([] { PressAlt(Qt::Key_R); }).Then([] { PressAlt(Qt::Key_E); });
  RunBackupCommand();
  ui::SetMessageHook(nullptr);
  ASSERT_EQ(shown.size(), 2);
  EXPECT_TRUE(shown[1].startsWith(QStringLiteral("The Register Has Been Restored")))
      << shown[1].toStdString();
  EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM assets")), QStringList{QStringLiteral("0")});
  // The date is held in three places that could drift apart: the label on the status line and two
  // fields of the shared state.
  EXPECT_EQ(app::TheMainWindow().window.statusDate->text(), shownDate);
  EXPECT_EQ(shell::App().WorkingDate, QStringLiteral("01/02/2030"));
  EXPECT_EQ(shell::App().StatusBarDate, QStringLiteral("01/02/2030"));
}

// Goes from accidental damage to archives built by hand, with each case run through ExpectRefused.
// The sound back-up is checked at the end, so that a restore which refuses everything cannot pass.
TEST_F(BackupTest, DamagedForeignAndCraftedFilesAreRefusedWithNothingChanged) {
  Exec(QStringLiteral("INSERT INTO assets (ASSETNAME, PICTURE) VALUES('LAMP', '')"));
  const QString good = QuickBackup(QStringLiteral("good.zip"));
  const QByteArray bytes = Bytes(good);
  // The cuts and positions below count back as much as 120 bytes from the end and forward as much
  // as 100, so the file must be clearly longer than that.
  ASSERT_GT(bytes.size(), 1000);
  // Back up a register of its own, then restore into this one, which must stay as it is.
  Exec(QStringLiteral("INSERT INTO assets (ASSETNAME) VALUES('CHURN')"));

  const QString damaged = QStringLiteral("The File Is Damaged Or Incomplete");
  const QString foreign = QStringLiteral("It Is Not A QUENDALE Back-Up");
  // The name of the offending member follows on the next line of the message, so the cases below
  // add it to this text.
  const QString outside =
      QStringLiteral("It Holds A File That Would Be Written Outside The Register Folder:\r");

  // Cut short anywhere.
  for (const qsizetype length : {bytes.size() / 2, bytes.size() - 30, qsizetype(100)}) {
    // The length is part of the file name, so each case keeps a file of its own.
    const QString path = Sub(QStringLiteral("cut-%1.zip").arg(length));
    WriteBytes(path, bytes.left(length));
    ExpectRefused(path, damaged);
  }
  // One byte flipped: in the data, the headers, the directory, the end record, the seal.
  QRandomGenerator random(16);
  QList<qsizetype> positions{
      0, 40, bytes.size() / 3, bytes.size() - 120, bytes.size() - 90, bytes.size() - 1};
  // Six more places drawn from a generator with a fixed seed, so its sequence of draws is the same
  // each time.
  for (int i = 0; i < 6; ++i) positions << qsizetype(random.bounded(qint64(bytes.size())));
  for (const qsizetype at : positions) {
    QByteArray flipped = bytes;
    // Exclusive or with 0x10 turns over one bit, so the byte is certain to differ from the
    // original whatever it was.
    flipped[at] = char(flipped[at] ^ 0x10);
    const QString path = Sub(QStringLiteral("flipped-%1.zip").arg(at));
    WriteBytes(path, flipped);
    ExpectRefused(path, damaged);
  }
  // A zip that is no back-up of ours, and a file that is no zip.
  {
    const QString path = Sub(QStringLiteral("holiday.zip"));
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE, &error);
    ASSERT_NE(archive, nullptr);
    // Static, because libzip reads the buffer at zip_close and keeps no copy.
    static const char text[] = "photos";
    zip_file_add(archive, "readme.txt", zip_source_buffer(archive, text, 6, 0), 0);
    ASSERT_EQ(zip_close(archive), 0);
    ExpectRefused(path, foreign);
    WriteBytes(Sub(QStringLiteral("letter.zip")), "Dear members, the AGM is on Tuesday.");
    // Plain text without any zip structure cannot be told from a ruined back-up, so the message
    // names both possibilities.
    ExpectRefused(Sub(QStringLiteral("letter.zip")), damaged + QStringLiteral(", Or It Is Not"));
  }

  // Crafted archives, sealed and with a manifest that lists them, so only the names or sizes
  // can stop them: nothing may be written outside the register folder or beyond its size.
  const QByteArray manifest = MemberOf(good, backup::kManifestName);
  // The crafted files carry the real register, so a refusal cannot come from that member.
  const QByteArray registerBytes = MemberOf(good, "Zovizavuro.db");
  ASSERT_FALSE(manifest.isEmpty());
  ASSERT_FALSE(registerBytes.isEmpty());
  // One archive with a single added member. A listedSize of -2 leaves that member out of the
  // manifest, and "outside" as reason stands for the longer message that ends with the member's
  // name.
  struct Crafted {
    const char* name;
    const char* member;
    bool link;
    qint64 listedSize;  // -1: the member's own
    const char* reason;
  };
  // The names climb by parent steps, start at the root, use a drive letter or use backslashes.
  // Images/../../evil.txt starts out in an allowed folder and still ends one level above the
  // register folder.
  const Crafted crafted[] = {
      {"climbs", "../evil.txt", false, -1, "outside"},
      {"climbs-inside", "Images/../../evil.txt", false, -1, "outside"},
      {"absolute", "/tmp/quendale-evil.txt", false, -1, "outside"},
      {"drive", "C:/evil.txt", false, -1, "outside"},
      {"backslash", "Images\\..\\..\\evil.txt", false, -1, "outside"},
      {"link", "Images/evil.jpg", true, -1, "It Holds A Link Or Other Special File"},
      {"larger", "Images/big.jpg", false, 10, "It Holds A File Larger Than Its Manifest Says"},
      {"unlisted", "Images/extra.jpg", false, -2, "It Is Not A QUENDALE Back-Up"},
  };
  // Large enough to exceed the 10 bytes that the "larger" case lists for it.
  const QByteArray payload(5000, 'x');
  for (const Crafted& c : crafted) {
    const QString path = Sub(QStringLiteral("crafted-%1.zip").arg(QLatin1String(c.name)));
    QJsonObject object = QJsonDocument::fromJson(manifest).object();
    QJsonArray members = object.value(QStringLiteral("members")).toArray();
    if (c.listedSize != -2) {
      // The hash is right in each listed case, so the refusal has to come from the name, the link
      // or the size.
      members.append(QJsonObject{
          {QStringLiteral("name"), QLatin1String(c.member)},
          {QStringLiteral("size"), double(c.listedSize < 0 ? payload.size() : c.listedSize)},
          {QStringLiteral("sha256"),
           QString::fromLatin1(
               QCryptographicHash::hash(payload, QCryptographicHash::Sha256).toHex())}});
    }
    object.insert(QStringLiteral("members"), members);
    const QByteArray newManifest = QJsonDocument(object).toJson();
    int error = 0;
    zip_t* archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    zip_file_add(archive, "Zovizavuro.db",
                 zip_source_buffer(archive, registerBytes.constData(), registerBytes.size(), 0), 0);
    // The index is needed to set the attributes of this one member afterwards.
    const zip_int64_t index = zip_file_add(
        archive, c.member, zip_source_buffer(archive, payload.constData(), payload.size(), 0), 0);
    ASSERT_GE(index, 0) << c.name;
    if (c.link) {
      // For Unix entries the upper 16 bits of the external attributes hold the file mode. S_IFLNK
      // with 0777 is 0xA1FF, so the value stored is 0xA1FF0000 and the member counts as a symbolic
      // link.
      zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                       zip_uint32_t(S_IFLNK | 0777) << 16);
    }
    zip_file_add(archive, backup::kManifestName,
                 zip_source_buffer(archive, newManifest.constData(), newManifest.size(), 0), 0);
    ASSERT_EQ(zip_close(archive), 0) << c.name;
    // Sealed like a real back-up, as otherwise the file would be refused as damaged before its
    // names and sizes were looked at.
    ASSERT_TRUE(backup::SealArchive(path));
    const QString reason = QLatin1String(c.reason) == QLatin1String("outside")
                               ? QString(outside + QLatin1String(c.member))
                               : QString(QLatin1String(c.reason));
    ExpectRefused(path, reason);
    // The file is looked for at the absolute path and both in and above the test's folder, where
    // the climbing names could have landed.
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/quendale-evil.txt")));
    EXPECT_FALSE(QFile::exists(Sub(QStringLiteral("evil.txt"))));
    EXPECT_FALSE(QFile::exists(QDir(dir_.path()).filePath(QStringLiteral("../evil.txt"))));
  }
  // And the sound one passes, so the refusals were the files' doing.
  backup::StagedRestore staged = backup::CheckBackup(good, Folder());
  EXPECT_TRUE(staged.error.isEmpty()) << staged.error.toStdString();
  // A check that succeeds leaves staged files behind. As nothing is committed here, they have to
  // be discarded.
  backup::DiscardRestore(staged);
}

// A stopped or failed back-up must leave neither a file with the chosen name nor temporary ones,
// either at the target or in the register folder.
TEST_F(BackupTest, ACancelOrAFailedTargetLeavesNoFileThatLooksLikeABackup) {
  const QString demo =
      MakeDemo(QStringLiteral("demo"), {QStringLiteral("--assets"), QStringLiteral("40")});
  UseRegister(demo);
  const QString stick = Sub(QStringLiteral("stick"));
  ASSERT_TRUE(QDir().mkpath(stick));
  // Cancelled while writing, early and late in reading back.
  for (const int cancelAt : {1, 3, -1}) {
    SCOPED_TRACE(cancelAt);
    int total = 0;
    ui::SetProgressHook([&](int done, int all) {
      total = all;
      // Returning false cancels. With 120 steps in all, a cancelAt of 1 stops at step 30, 3 stops
      // at step 90, and -1 stops at step 100, five sixths of the way.
      return cancelAt > 0 ? done < cancelAt * all / 4 : done < all * 5 / 6;
    });
    SaveDialogAnswer files(stick + QStringLiteral("/cancelled.zip"));
    MessageResponder messages;
    // The one message expected: a cancelled back-up must not report success or an error as well.
    messages.Expect(QStringLiteral("Back-Up Cancelled: No Back-Up File Was Written"));
    ScriptedInput script;
    script.Then([] { PressAlt(Qt::Key_B); }).Then([] { PressAlt(Qt::Key_E); });
    RunBackupCommand();
    // Shows that the progress hook was really called, so the back-up was stopped by it and not by
    // something earlier.
    EXPECT_GT(total, 0);
    EXPECT_EQ(FilesIn(stick), QStringList());
  }
  ui::SetProgressHook(nullptr);
  // A folder that cannot be written (a stick taken out, a full disk).
  const QString readOnly = Sub(QStringLiteral("locked"));
  ASSERT_TRUE(QDir().mkpath(readOnly));
  // The folder can be entered and listed but not written to, which makes creating the file fail.
  ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  const backup::BackupResult result = backup::WriteBackup(Db(), Folder(), shell::App().VersionText,
                                                          readOnly + QStringLiteral("/x.zip"));
  // Write permission is given back before the checks, so that the temporary folder can be cleaned
  // up whatever they find.
  QFile::setPermissions(readOnly,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  if (::geteuid() != 0) {  // root writes anywhere
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.startsWith(QStringLiteral("The Back-Up Could Not Be Written To")));
  }
  // Checked for root as well: whether the write failed or went through, no partial file may stay.
  EXPECT_EQ(FilesIn(readOnly).filter(QStringLiteral(".part")), QStringList());
  EXPECT_EQ(FilesIn(demo).filter(QStringLiteral(".Zovizavuro")), QStringList());
}

TEST_F(BackupTest, ABackupTakenWhileAnotherConnectionWritesHoldsOneConsistentRegister) {
  // Every transaction of the writer adds a pair of assets and moves value from one to the
  // other: a consistent copy has an even count and the values' total unchanged.
  Exec(QStringLiteral("INSERT INTO assets (ASSETNAME, INSVALUE) VALUES('POOL', '1000000')"));
  // One transaction around 20000 rows, as a commit for each would take far longer. The bulk gives
  // the back-up enough to copy that the other connection can commit meanwhile.
  Exec(QStringLiteral("BEGIN"));
  for (int i = 0; i < 20000; ++i) {
    Exec(QStringLiteral("INSERT INTO assets (ASSETNAME, INSVALUE, LINE1) VALUES('SEED', '0', ?)"),
         {QString(200, QLatin1Char('m'))});
  }
  Exec(QStringLiteral("COMMIT"));
  const QString path = PathOf(QLatin1String(store::kDatabaseFileName));
  // Both values are shared by the two threads, so they are atomic: one ends the writer's loop and
  // the other tells how far it has come.
  std::atomic<bool> stop{false};
  std::atomic<int> commits{0};
  std::thread writer([&] {
    sqlite3* other = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &other, SQLITE_OPEN_READWRITE, nullptr);
    // Waits up to 20 seconds for a lock held by the back-up before giving up on a statement.
    sqlite3_busy_timeout(other, 20000);
    for (int n = 0; !stop; ++n) {
      // For n = 9 the amount moved is 2: POOL loses 2 and the newest row, PAIR B, goes from -5 to
      // -3. The sum stays 1000000, as 999998 + 5 - 3. BEGIN IMMEDIATE takes the write lock first,
      // so a busy register fails before a row is added.
      const QByteArray sql =
          "BEGIN IMMEDIATE;"
          "INSERT INTO assets (ASSETNAME, INSVALUE) VALUES('PAIR A', '5');"
          "INSERT INTO assets (ASSETNAME, INSVALUE) VALUES('PAIR B', '-5');"
          "UPDATE assets SET INSVALUE = CAST(INSVALUE AS INTEGER) - " +
          QByteArray::number(n % 7) + " WHERE ASSETNAME='POOL';" +
          "UPDATE assets SET INSVALUE = CAST(INSVALUE AS INTEGER) + " + QByteArray::number(n % 7) +
          " WHERE record = (SELECT MAX(record) FROM assets);"
          "COMMIT;";
      // Just finished transactions are counted. After a failure the rollback ends what was begun,
      // so that the next round can begin again.
      if (sqlite3_exec(other, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
        ++commits;
      else
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_close(other);
  });
  while (commits < 20) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The writer is known to be running by now, so any rise above this number happened during the
  // back-ups.
  const int beforeBackups = commits;
  QStringList targets;
  for (int i = 0; i < 4; ++i) {
    targets << Sub(QStringLiteral("during-%1.zip").arg(i));
    const backup::BackupResult result =
        backup::WriteBackup(Db(), Folder(), shell::App().VersionText, targets.last());
    // EXPECT and not ASSERT: leaving the test here would destroy a thread that has not been
    // joined, which ends the whole program.
    EXPECT_TRUE(result.ok) << result.error.toStdString();
  }
  const int afterBackups = commits;
  stop = true;
  // Joined before the checks with ASSERT below, and before stop, commits and path go out of scope.
  writer.join();
  // Without commits in between, the back-ups would have been taken in quiet and the checks below
  // would prove nothing.
  EXPECT_GT(afterBackups, beforeBackups) << "the writer wrote while the back-ups were taken";
  for (const QString& target : targets) {
    SCOPED_TRACE(target.toStdString());
    // Each archive is staged in a folder of its own, for example check-during-0.
    const QString folder = Sub(QStringLiteral("check-") + QFileInfo(target).baseName());
    ASSERT_TRUE(QDir().mkpath(folder));
    backup::StagedRestore staged = backup::CheckBackup(target, folder);
    ASSERT_TRUE(staged.error.isEmpty()) << staged.error.toStdString();
    store::Database copy;
    // Reads the staged register straight from its temporary file; nothing is restored in this
    // test.
    ASSERT_EQ(store::OpenConnection(copy, staged.temporaryRegister), store::OpenResult::Opened);
    const int pairs = store::CountRows(
        copy, QStringLiteral("SELECT COUNT(*) FROM assets WHERE ASSETNAME LIKE 'PAIR %'"));
    // An odd number would mean that the copy caught a transaction between its two inserts.
    EXPECT_EQ(pairs % 2, 0);
    // A wrong sum would mean that an amount had left POOL in the copy without arriving in the
    // other row.
    EXPECT_EQ(RowsOf(copy, QStringLiteral("SELECT SUM(CAST(INSVALUE AS INTEGER)) FROM assets")),
              QStringList{QStringLiteral("1000000")});
    // The connection is closed before the file it has open is discarded.
    store::CloseConnection(copy);
    backup::DiscardRestore(staged);
  }
}

// The stages share one Backups folder, so the expected names of each follow from the copies made
// before it.
TEST_F(BackupTest, AnAutomaticCopyIsMadeOnCloseOnlyAfterAChangeAndTheNewestTenAreKept) {
  const QString copies = PathOf(QStringLiteral("Backups"));
  // A run without a change: closing the main window makes no copy.
  {
    ASSERT_TRUE(app::OpenMainWindow());
    ScriptedInput script;
    // The main window is closed by its close box as a person would do it, and ShutDown then
    // decides about the copy.
    script.Then([] { CloseBox(app::TheMainWindow().window.frame); });
    app::RunMainWindow();
    app::ShutDown();
    // Not even the folder may appear when nothing was changed.
    EXPECT_FALSE(QDir(copies).exists());
  }
  // Ten copies of earlier days, then a run with a change through the asset window.
  UseRegister(Folder());
  ASSERT_TRUE(QDir().mkpath(copies));
  // Written from day 10 down to day 1, so the files' own times run against their names. A choice
  // by file time would remove day 10 where the test expects day 1 to go.
  for (int day = 10; day >= 1; --day) {
    WriteBytes(
        copies +
            QStringLiteral("/Zovizavuro-2025-01-%1-120000.db").arg(day, 2, 10, QLatin1Char('0')),
        "old");
  }
  // Does not fit the pattern of the copies, so the removal of old ones has to leave it.
  WriteBytes(copies + QStringLiteral("/notes.txt"), "mine");
  Exec(QStringLiteral("INSERT INTO categories (CATEGORYNAME) VALUES('TOOLS')"));
  Exec(QStringLiteral("INSERT INTO locations (LOCATIONNAME) VALUES('Attic')"));
  {
    ASSERT_TRUE(app::OpenMainWindow());
    MessageResponder messages;
    messages.Expect(QStringLiteral("New Asset Record Has Been Inserted Into Database"));
    shell::App().NewRecordMode = shell::kTrue;
    assets::AssetWindow w;
    ScriptedInput entry;
    entry
        .Then([&] {
          // Filled in through the boxes and saved with Alt+S, so that the change is noticed by way
          // of an ordinary save and not a test's own SQL.
          w.dateAcquiredBox->setText(QStringLiteral("17/12/2026"));
          w.giftBox->setText(QStringLiteral("Y"));
          TypeInto(w.assetNameBox, QStringLiteral("HAND LOOM"));
          w.categoryBox->setText(QStringLiteral("TOOLS"));
          w.locationBox->setText(QStringLiteral("Attic"));
          PressAlt(Qt::Key_S);
        })
        .Then([] { PressAlt(Qt::Key_E); });
    assets::OpenAssetWindow(w);
    assets::RunAssetWindow(w);
    ScriptedInput closing;
    closing.Then([] { CloseBox(app::TheMainWindow().window.frame); });
    app::RunMainWindow();
    // The database is still open when the main window has closed; this call makes the copy and
    // then closes it.
    app::ShutDown();
  }
  QStringList names =
      QDir(copies).entryList({QStringLiteral("Zovizavuro-*.db")}, QDir::Files, QDir::Name);
  // Ten old copies and one new one make eleven, so day 1 goes and day 2 becomes the first.
  ASSERT_EQ(names.size(), 10);
  EXPECT_EQ(names.first(), QStringLiteral("Zovizavuro-2025-01-02-120000.db")) << "the oldest went";
  EXPECT_TRUE(QFile::exists(copies + QStringLiteral("/notes.txt"))) << "only copies are removed";
  {
    store::Database copy;
    // The newest name sorts last. Opening it shows that it is a complete register that holds the
    // row just saved.
    ASSERT_EQ(store::OpenConnection(copy, copies + QLatin1Char('/') + names.last()),
              store::OpenResult::Opened);
    EXPECT_EQ(RowsOf(copy, QStringLiteral("SELECT ASSETNAME FROM assets")),
              QStringList{QStringLiteral("HAND LOOM")});
    store::CloseConnection(copy);
  }
  // Two more in the same second sort after it, and still ten stay.
  for (int i = 0; i < 2; ++i) {
    // Starts a new run each time, so that each update counts as a change of its own run.
    UseRegister(Folder());
    Exec(QStringLiteral("UPDATE assets SET MODELNO=?"), {QString::number(i)});
    ASSERT_TRUE(backup::MakeAutomaticCopy(Folder(), Db()));
  }
  names = QDir(copies).entryList({QStringLiteral("Zovizavuro-*.db")}, QDir::Files, QDir::Name);
  ASSERT_EQ(names.size(), 10);
  // The two further copies push out day 2 and day 3.
  EXPECT_EQ(names.first(), QStringLiteral("Zovizavuro-2025-01-04-120000.db"));
  {
    store::Database copy;
    ASSERT_EQ(store::OpenConnection(copy, copies + QLatin1Char('/') + names.last()),
              store::OpenResult::Opened);
    // The second of the two updates set MODELNO to 1, so the copy made last must also sort last
    // even if both fall in the same second.
    EXPECT_EQ(RowsOf(copy, QStringLiteral("SELECT MODELNO FROM assets")),
              QStringList{QStringLiteral("1")});
    store::CloseConnection(copy);
  }
  // A register found damaged during the run leaves the copies as they are.
  UseRegister(Folder());
  Exec(QStringLiteral("UPDATE assets SET MODELNO='DAMAGED'"));
  Db().damaged = true;  // as a read that met damage leaves it
  // True although no copy is made: leaving the good copies alone is the intended result and not a
  // failure. A copy of the damaged register could have pushed a good one out.
  ASSERT_TRUE(backup::MakeAutomaticCopy(Folder(), Db()));
  EXPECT_EQ(QDir(copies).entryList({QStringLiteral("Zovizavuro-*.db")}, QDir::Files, QDir::Name),
            names);
  // A copy that cannot be written is said once, and closing goes on.
  UseRegister(Folder());
  Exec(QStringLiteral("UPDATE assets SET MODELNO='X'"));
  QDir(copies).removeRecursively();
  // A plain file under the folder's name, so the folder cannot be made and writing the copy has to
  // fail.
  WriteBytes(copies, "a file where the folder should be");
  {
    MessageResponder messages;
    messages.Expect(
        QStringLiteral("The Automatic Copy Of The Register Could Not Be Written\rInto ") + copies +
        QStringLiteral("\rThe Register Itself Is Unharmed And The Program Closes As Usual"));
    app::ShutDown();
  }
  // The failed copy must not keep the program from closing its database.
  EXPECT_FALSE(Db().IsOpen());
}

TEST_F(BackupTest, PicturesStillShowAfterTheRegisterFolderIsRenamed) {
  const QString demo = MakeDemo(QStringLiteral("Larkmoor Register"),
                                {QStringLiteral("--assets"), QStringLiteral("30")});
  // A picture kept below the folder in a folder of its own, chosen by its full path.
  ASSERT_TRUE(QDir().mkpath(demo + QStringLiteral("/Photos/1911")));
  // The colour and size do not matter; the picture just has to load from a folder other than
  // Images.
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(QColor(10, 200, 30));
  ASSERT_TRUE(image.save(demo + QStringLiteral("/Photos/1911/show.png"), "PNG"));
  UseRegister(demo);
  // Record 1 comes first in the ordered list, so stored[0] is this picture further down.
  Exec(QStringLiteral("UPDATE assets SET PICTURE=? WHERE record='1'"),
       {demo + QStringLiteral("/Photos/1911/show.png")});
  const QStringList stored =
      Rows(QStringLiteral("SELECT record || '|' || PICTURE FROM assets WHERE "
                          "PICTURE <> '' ORDER BY record"));
  ASSERT_GT(stored.size(), 3);
  // Closed before the folder is renamed, as the connection has a file in it open.
  store::CloseConnection(Db());
  const QString renamed = Sub(QStringLiteral("Moved/Register 2026"));
  ASSERT_TRUE(QDir().mkpath(Sub(QStringLiteral("Moved"))));
  ASSERT_TRUE(QDir().rename(demo, renamed));
  UseRegister(renamed);
  for (const QString& row : stored) {
    const QString record = row.section(QLatin1Char('|'), 0, 0);
    const QString path = row.section(QLatin1Char('|'), 1);
    SCOPED_TRACE(path.toStdString());
    // The stored path really leads nowhere now, so the picture can only show if it is found by
    // another route.
    ASSERT_FALSE(QFile::exists(path));
    shell::App().SelectedRecord = record;
    shell::App().NewRecordMode = shell::kFalse;
    assets::AssetWindow w;
    // Printed too: the report loads the picture afresh, and says so when it cannot.
    MessageResponder noCannotLoad;
    // Takes the place of a printer, and the job's name then tells that the report was produced.
    PrintResponder printer(Sub(QString()));
    ScriptedInput script;
    script
        .Then([&] {
          EXPECT_FALSE(w.pictureBox->pixmap().isNull());
          // What is found elsewhere is used for loading only; the box keeps the stored text, so
          // saving the asset would not change it unasked.
          EXPECT_EQ(w.pictureFileBox->text(), path) << "the stored path is shown as stored";
          PressAlt(Qt::Key_P);
        })
        .Then([&] {
          EXPECT_EQ(printer.JobNames(), QStringList{QStringLiteral("Tessary Asset")});
          PressAlt(Qt::Key_E);
        });
    assets::OpenAssetWindow(w);
    assets::RunAssetWindow(w);
  }
  EXPECT_EQ(Rows(QStringLiteral("SELECT record || '|' || PICTURE FROM assets WHERE PICTURE <> '' "
                                "ORDER BY record")),
            stored)
      << "loading changes nothing stored";
  // The tail below the folder is found before a file of the same name in Images/.
  EXPECT_EQ(assets::PictureFileToLoad(stored[0].section(QLatin1Char('|'), 1)),
            renamed + QStringLiteral("/Photos/1911/show.png"));
  // A Windows path from another machine: just its last part can match, and it is found in Images/
  // of the present folder.
  EXPECT_EQ(assets::PictureFileToLoad(QStringLiteral("C:\\Museum\\Old\\Images\\") +
                                      stored[1].section(QLatin1Char('/'), -1)),
            renamed + QStringLiteral("/Images/") + stored[1].section(QLatin1Char('/'), -1));
  // No file of that name exists, and the answer is then an empty string, not the path that was
  // asked for.
  EXPECT_EQ(assets::PictureFileToLoad(QStringLiteral("/nowhere/at/all.jpg")), QString());
  // A path with parent steps that names the register file must not lead to a file in the register
  // folder.
  EXPECT_EQ(assets::PictureFileToLoad(QStringLiteral("/x/../../Zovizavuro.db/..")), QString());
}

// First a table added by a later version travels with the back-up; then a back-up from before the
// table, and before other side tables, is restored into a program that has them.
TEST_F(BackupTest, ASideTableIsCarriedAndAnOlderBackUpWithoutItRestores) {
  // A side table keyed by record, registered as a later procedure's would be.
  AddNotesTable();
  Exec(QStringLiteral("INSERT INTO assets (ASSETNAME) VALUES('LAMP')"));
  Exec(QStringLiteral("INSERT INTO assets (ASSETNAME) VALUES('LOOM')"));
  // Record 2 is written before record 1, so the order by rowid below shows the order of writing
  // and would expose a copy sorted by record.
  AddNote(Db(), QStringLiteral("2"), QStringLiteral("CRACKED"));
  AddNote(Db(), QStringLiteral("1"), QStringLiteral("ON LOAN"));
  const QString notes =
      QStringLiteral("SELECT record || ':' || NOTE FROM museum_notes ORDER BY rowid");
  const QStringList written = Rows(notes);
  const QString withNotes = QuickBackup(QStringLiteral("with-notes.zip"));
  // Kept for both restores: whatever version the back-up came from, the register must end up with
  // this same schema.
  const QStringList schema = Schema();

  // The notes table is still registered here, so the new register starts with an empty one that
  // the restore fills.
  UseRegister(Sub(QStringLiteral("elsewhere")));
  QStringList shown = RestoreThroughWindow(withNotes);
  ASSERT_EQ(shown.size(), 2) << shown.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(shown[1].startsWith(QStringLiteral("MESSAGE >>>|The Register Has Been Restored")));
  EXPECT_EQ(Rows(notes), written) << "carried by the back-up";
  EXPECT_EQ(Schema(), schema);

  // A back-up of an earlier version: no notes, and from before the register had a version,
  // without the side tables that came with the first one.
  ui::DestroyWindow(app::TheMainWindow().window);
  // Taken off the program's list before the next register is opened, so that it is made without
  // the table.
  store::RemoveAddedSideTables();
  UseRegister(Sub(QStringLiteral("earlier")));
  // The location matters at the end, where the restored asset's first movement is expected to lead
  // to it.
  Exec(QStringLiteral("INSERT INTO assets (ASSETNAME, LOCATION) VALUES('CLOCK', 'Attic')"));
  // Strips the register down to an early one. A user_version of 0 is what SQLite gives a file that
  // was never marked with a version.
  Exec(QStringLiteral(
      "DROP TABLE imported_files; DROP TABLE backup_places; DROP TRIGGER "
      "location_checks_on_insert; DROP TRIGGER location_checks_on_update; DROP TABLE "
      "location_checks; DROP TABLE movement_lines; DROP TABLE movements; DROP TABLE "
      "object_records; DROP TABLE reference_counters; PRAGMA user_version=0"));
  const QString earlier = QuickBackup(QStringLiteral("earlier.zip"));
  // Registered again before the restore, so that the program expects a table which the back-up
  // does not have.
  AddNotesTable();
  UseRegister(Sub(QStringLiteral("elsewhere")));
  shown = RestoreThroughWindow(earlier);
  ASSERT_EQ(shown.size(), 2) << shown.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(shown[1].startsWith(QStringLiteral("MESSAGE >>>|The Register Has Been Restored")));
  EXPECT_EQ(Rows(QStringLiteral("SELECT ASSETNAME FROM assets")),
            QStringList{QStringLiteral("CLOCK")});
  EXPECT_EQ(Rows(notes), QStringList()) << "starts empty";
  EXPECT_EQ(Schema(), schema) << "every side table of this version is there";
  // The back-up said 0, so the number has to be raised together with the tables that were added.
  EXPECT_EQ(Rows(QStringLiteral("PRAGMA user_version")),
            QStringList{QString::number(store::RegisterVersion())});
  EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM assets_search")),
            QStringList{QStringLiteral("1")})
      << "the search index is built from the restored assets";
  // The objects' history begins where they stood in the back-up.
  EXPECT_EQ(Rows(QStringLiteral("SELECT m.note, l.to_location FROM movements m JOIN "
                                "movement_lines l ON l.movement = m.movement")),
            QStringList{QLatin1String(records::kBaselineNote) + QStringLiteral("|Attic")});
  // The history made for the old assets has to agree with the locations in the assets table.
  EXPECT_TRUE(records::AssetsOutOfStep(Db()).isEmpty());
  // The new empty table must also accept a row for a restored asset.
  AddNote(Db(), QStringLiteral("1"), QStringLiteral("WORKS"));
}

// Registers altered by SQL are packed into sound archives. Those whose rows fit are restored
// without their additions, and the others are refused with the reason.
TEST_F(BackupTest, ARestoredRegisterHoldsOnlyTheProgramsSchemaAndTheKnownRows) {
  for (const char* name : {"LAMP", "LOOM", "CLOCK"}) {
    Exec(QStringLiteral("INSERT INTO assets (ASSETNAME, PICTURE) VALUES(?, '')"),
         {QLatin1String(name)});
  }
  Exec(QStringLiteral("INSERT INTO categories (CATEGORYNAME) VALUES('TOOLS')"));
  // Records 1, 2 and 3 are in use; the third is deleted and CLOCK comes back as 4. The next number
  // must be 5 even though just three assets exist, which a count of the rows would get wrong.
  Exec(QStringLiteral("DELETE FROM assets WHERE ASSETNAME='CLOCK'"));
  Exec(QStringLiteral("INSERT INTO assets (ASSETNAME, PICTURE) VALUES('CLOCK', '')"));
  const QString good = QuickBackup(QStringLiteral("good.zip"));
  // The register's own schema and rows are what each accepted case has to come back to.
  const QStringList schema = Schema();
  const QStringList rows = Dump(Db());
  // A file copy that the cases do not touch, so that each one starts from the same register.
  const QString clean = Sub(QStringLiteral("clean.db"));
  ASSERT_TRUE(QFile::copy(PathOf(QStringLiteral("Zovizavuro.db")), clean));

  const QString noProper = QStringLiteral("The Register In It Has No Proper ");
  // Each case is one run of SQL statements and the beginning of the refusal it should bring.
  const struct {
    const char* what;
    QString sql;      // run on a copy of the register
    QString refusal;  // "" when it restores
  } cases[] = {
      {"a trigger that deletes what is saved",
       QStringLiteral("CREATE TRIGGER eat AFTER UPDATE ON assets BEGIN DELETE FROM assets WHERE "
                      "record=new.record; END"),
       QString()},
      {"tables, views and indexes of its own, and WAL mode",
       QStringLiteral("CREATE TABLE mine(A TEXT); INSERT INTO mine VALUES('x'); CREATE VIEW "
                      "theirs AS SELECT * FROM assets; CREATE INDEX odd ON assets(MODELNO); "
                      "PRAGMA journal_mode=WAL"),
       QString()},
      {"categories without UNIQUE",
       QStringLiteral("CREATE TABLE c2(CATEGORYNAME TEXT, record INTEGER PRIMARY KEY "
                      "AUTOINCREMENT); INSERT INTO c2 SELECT * FROM categories; DROP TABLE "
                      "categories; ALTER TABLE c2 RENAME TO categories"),
       QString()},
      {"categories with a name twice",
       QStringLiteral("CREATE TABLE c2(CATEGORYNAME TEXT, record INTEGER PRIMARY KEY "
                      "AUTOINCREMENT); INSERT INTO c2 SELECT * FROM categories; INSERT INTO c2 "
                      "(CATEGORYNAME) VALUES('TOOLS'); DROP TABLE categories; ALTER TABLE c2 "
                      "RENAME TO categories"),
       QStringLiteral(
           "The Rows Of The [categories] Table In It Do Not Fit The Program's Register")},
      {"assets a view",
       QStringLiteral("CREATE TABLE a2 AS SELECT * FROM assets; DROP TABLE assets; CREATE VIEW "
                      "assets AS SELECT * FROM a2"),
       noProper + QStringLiteral("[assets] Table")},
      {"record not the key",
       QStringLiteral("CREATE TABLE l2(LOCATIONNAME TEXT, record TEXT); DROP TABLE locations; "
                      "ALTER TABLE l2 RENAME TO locations"),
       noProper + QStringLiteral("[locations] Table: It Is Not Keyed By record")},
      {"a side table that is a view",
       QStringLiteral("DROP TABLE imported_files; CREATE VIEW imported_files AS SELECT * FROM "
                      "assets"),
       noProper + QStringLiteral("[imported_files] Table")},
      {"a later version",
       QStringLiteral("PRAGMA user_version=%1").arg(store::RegisterVersion() + 1),
       QStringLiteral("It Was Written By A Later Version Of The Program")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString copy = Sub(QStringLiteral("crafted.db"));
    // QFile::copy does not overwrite, so the last case's file is removed first. Its -wal and -shm
    // files go too, as SQLite would otherwise take them for part of the new copy.
    QFile::remove(copy);
    QFile::remove(copy + QStringLiteral("-wal"));
    QFile::remove(copy + QStringLiteral("-shm"));
    ASSERT_TRUE(QFile::copy(clean, copy));
    {
      store::Database crafted;
      ASSERT_EQ(store::OpenConnection(crafted, copy), store::OpenResult::Opened);
      ASSERT_TRUE(store::Update(crafted, c.sql).ok);
      // Closing the last connection moves the contents of a write-ahead log into the main file,
      // and the main file is what Bytes reads next.
      store::CloseConnection(crafted);
    }
    const QString archive = Sub(QStringLiteral("crafted.zip"));
    // The archive itself is sound, with size, hash and seal that fit, so the decision rests on the
    // register inside.
    Repack(good, Bytes(copy), archive);
    if (!c.refusal.isEmpty()) {
      ExpectRefused(archive, c.refusal);
      continue;
    }
    const QStringList shown = RestoreThroughWindow(archive);
    ASSERT_EQ(shown.size(), 2) << shown.join(QLatin1Char('\n')).toStdString();
    // Three assets, as the extra tables and views are not counted.
    EXPECT_TRUE(shown[1].startsWith(
        QStringLiteral("MESSAGE >>>|The Register Has Been Restored\rAssets/Items: 3\t")))
        << shown[1].toStdString();
    // The trigger, the tables, the view and the index from the crafted file must all be gone, and
    // a missing UNIQUE must be back.
    EXPECT_EQ(Schema(), schema) << "exactly the program's schema";
    EXPECT_EQ(Dump(Db()), rows);
    // The record numbers already used have to come over with the rows: 4 is the highest, so the
    // next is 5.
    EXPECT_EQ(store::NextAssetNumber(Db()), 5) << "no number is given twice";
    // The journal mode is stored in the database file, so taking over the crafted file as it is
    // would have kept WAL.
    EXPECT_EQ(Rows(QStringLiteral("PRAGMA journal_mode")), QStringList{QStringLiteral("delete")});
    // A save stays saved.
    ASSERT_TRUE(store::UpdateAssetRow(Db(), QStringLiteral("1"),
                                      {{QLatin1String("MODELNO"), QStringLiteral("M1")}})
                    .ok);
    // Had the trigger come along, the update just made would have deleted record 1 and left two.
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM assets")),
              QStringList{QStringLiteral("3")});
    Exec(QStringLiteral("UPDATE assets SET MODELNO=NULL"));
  }
  EXPECT_TRUE(Rows(QStringLiteral("SELECT name FROM sqlite_master WHERE name='mine'")).isEmpty());
}

TEST_F(BackupTest, SizesNoFileCanHaveAreRefused) {
  Exec(QStringLiteral("INSERT INTO assets (ASSETNAME, PICTURE) VALUES('LAMP', '')"));
  const QString good = QuickBackup(QStringLiteral("good.zip"));
  const QByteArray registerBytes = MemberOf(good, "Zovizavuro.db");
  // 1e300 and 1e19 exceed the largest signed 64-bit number, about 9.22e18, and turning such a
  // double into an integer is undefined in C++. 1e16 would fit but is larger than any real member;
  // 0.5 is no whole number, and two are negative.
  for (const double size : {1e300, -1e300, 1e19, 1e16, 0.5, -1.0}) {
    SCOPED_TRACE(size);
    const QString path = Sub(QStringLiteral("sized.zip"));
    // The register's bytes and hash stay right; just the size in its manifest entry is
    // overwritten.
    Repack(good, registerBytes, path,
           [size](QJsonObject& entry) { entry.insert(QStringLiteral("size"), size); });
    ExpectRefused(path, QStringLiteral("It Is Not A QUENDALE Back-Up"));
  }
}

// The whole way back from a damaged register: a copy is made while it is sound, the damage is
// found at opening, and the copy, a plain database file and not a zip, is chosen in the restore
// window.
TEST_F(BackupTest, AnAutomaticCopyRestoresOverADamagedRegisterWhichIsKept) {
  const QString live = PathOf(QStringLiteral("Zovizavuro.db"));
  // The full text is compared, because it tells the person where the copies are and which command
  // leads back.
  const QString damage =
      QStringLiteral("ERROR >>>|The Register [") + live +
      QStringLiteral(
          "] Is Damaged\rNothing more is written to it while the program runs, so "
          "that it gets no worse.\rIts automatic copies are kept in ") +
      Folder() +
      QStringLiteral("Backups/\rTo go back to one, use Back-Up/Restore in the Sundry menu.");
  for (const Damage kind : {Damage::Truncated, Damage::DamagedPage}) {
    SCOPED_TRACE(int(kind));
    // A new run for each kind of damage, so that the state left by the last round does not carry
    // over.
    UseRegister(Folder());
    Exec(QStringLiteral("DELETE FROM assets"));
    for (const char* name : {"LAMP", "LOOM", "CLOCK"}) {
      Exec(QStringLiteral("INSERT INTO assets (ASSETNAME, PICTURE) VALUES(?, '')"),
           {QLatin1String(name)});
    }
    // Clears the copies of the round before, so that exactly one is found below.
    QDir(PathOf(QStringLiteral("Backups"))).removeRecursively();
    ASSERT_TRUE(backup::MakeAutomaticCopy(Folder(), Db()));
    const QStringList copies = QDir(PathOf(QStringLiteral("Backups")))
                                   .entryList({QStringLiteral("Zovizavuro-*.db")}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    const QString copy = PathOf(QStringLiteral("Backups/")) + copies[0];
    // Taken while the register is still sound; the restored one has to match it.
    const QStringList rows = Dump(Db());

    // The register is found damaged as the program runs.
    store::CloseConnection(Db());
    // The connection is closed before the file is overwritten. The bytes written are kept, so the
    // file put aside later can be compared with them.
    const QByteArray damaged = WriteDamagedRegister(live, kind);
    QStringList shown;
    ui::SetMessageHook([&shown](const QString& title, const QString& text, ui::Buttons, ui::Icon) {
      shown << title + QLatin1Char('|') + text;
      return ui::kOk;
    });
    shell::OpenDatabaseFile();
    // The damage may be noticed at opening or by the check that follows. Both run with the same
    // hook in place, and together they must give a single message.
    store::StartQuickCheck(Db(), nullptr);
    store::TakeQuickCheck(Db(), true);
    ui::SetMessageHook(nullptr);
    EXPECT_EQ(shown, QStringList{damage});
    ASSERT_TRUE(Db().damaged);

    // The register in use is damaged at this point, so the restore window has to open and work
    // without being able to rely on it.
    shown = RestoreThroughWindow(copy);
    ASSERT_EQ(shown.size(), 2) << shown.join(QLatin1Char('\n')).toStdString();
    // The society was never named and no pictures are stored, so the question says (No Name) and 0
    // picture files.
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral(
        "CONFIRM >>>|Restore The Register From This Back-Up?\rSociety/Museum: (No Name)\r"
        "Assets/Items: 3\tPicture Files: 0\r")))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral(
        "MESSAGE >>>|The Register Has Been Restored\rAssets/Items: 3\tPicture Files: 0\rThe "
        "Previous Register Is Kept As Zovizavuro-before-restore-")))
        << shown[1].toStdString();
    // The flag belongs to the register that was replaced. Left set, it would stop automatic copies
    // of the restored one.
    EXPECT_FALSE(Db().damaged);
    EXPECT_EQ(Dump(Db()), rows);
    const QStringList kept =
        QDir(Folder()).entryList({QStringLiteral("Zovizavuro-before-restore-*.db")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    // Compared inside EXPECT_TRUE, so that a difference does not print both files in full.
    EXPECT_TRUE(Bytes(PathOf(kept[0])) == damaged) << "the damaged register is kept as it was";
    // Removed so that the next round again finds exactly one kept register.
    QFile::remove(PathOf(kept[0]));
    // An SQLite file starts with these words; finding them shows that the chosen copy was neither
    // moved away nor emptied.
    EXPECT_TRUE(Bytes(copy).startsWith("SQLite format 3")) << "the copy is left as it was";
  }
}

TEST_F(BackupTest, PicturesWithTheLongestNamesAreBackedUpAndRestored) {
  ASSERT_TRUE(QDir().mkpath(PathOf(QStringLiteral("Images"))));
  // 240 bytes, and 255 (the most a name may have), the second with letters of two bytes.
  const QString names[] = {QString(236, QLatin1Char('p')) + QStringLiteral(".jpg"),
                           QString(123, QChar(0xE9)) + QStringLiteral("abcde.png")};
  QStringList stored;
  for (const QString& name : names) {
    // The limit counts bytes, not letters. In the second name 123 letters of two bytes make 246,
    // and the nine of abcde.png bring it to 255.
    ASSERT_LE(QFile::encodeName(name).size(), 255);
    const QString path = PathOf(QStringLiteral("Images/") + name);
    // Each file contains its own name, so its content still tells which picture it is after a
    // rename.
    WriteBytes(path, name.toUtf8());
    Exec(QStringLiteral("INSERT INTO assets (ASSETNAME, PICTURE) VALUES('LONG', ?)"), {path});
    stored << path;
  }
  const QString target = QuickBackup(QStringLiteral("long.zip"));
  // Elsewhere, a different file already has the second name: the restored one takes a new
  // name, which must fit as well.
  const QString other = Sub(QStringLiteral("other"));
  ASSERT_TRUE(QDir().mkpath(other + QStringLiteral("/Images")));
  WriteBytes(other + QStringLiteral("/Images/") + names[1], "another picture");
  UseRegister(other);
  // What is made durable before the restored register takes its name.
  QStringList steps;
  // Each step becomes a line of text: 0 with a file written to the disk, 1 with a folder, and 2
  // with the old and new path of a rename, joined by " > ". cleanPath evens out doubled slashes,
  // so that lines can be compared.
  backup::SetFileStepHook([&steps](backup::FileStep step, const QString& path, const QString& to) {
    steps << QString::number(int(step)) + QLatin1Char(' ') + QDir::cleanPath(path) +
                 (to.isEmpty() ? QString() : QStringLiteral(" > ") + QDir::cleanPath(to));
  });
  const QStringList shown = RestoreThroughWindow(target);
  // The hook refers to the local list and is taken away before an ASSERT below could leave the
  // test.
  backup::SetFileStepHook(nullptr);
  ASSERT_EQ(shown.size(), 2) << shown.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(shown[1].startsWith(
      QStringLiteral("MESSAGE >>>|The Register Has Been Restored\rAssets/Items: 2\tPicture "
                     "Files: 2\r1 Pictures Took New Names")))
      << shown[1].toStdString();
  const QStringList restored = Rows(QStringLiteral("SELECT PICTURE FROM assets ORDER BY record"));
  ASSERT_EQ(restored.size(), 2);
  // Finds the rename that gives the restored register its final name. The path is escaped, as its
  // dots would otherwise match any character.
  const qsizetype registerRenamed = steps.indexOf(QRegularExpression(
      QStringLiteral("^2 .* > ") +
      QRegularExpression::escape(other + QStringLiteral("/Zovizavuro.db")) + QLatin1Char('$')));
  ASSERT_GE(registerRenamed, 0) << steps.join(QLatin1Char('\n')).toStdString();
  // Both pictures and the folder that lists them: were the register renamed first, a power cut
  // could leave it naming pictures that are not on the disk.
  const QStringList durableFirst{QStringLiteral("0 ") + restored[0],
                                 QStringLiteral("0 ") + restored[1],
                                 QStringLiteral("1 ") + other + QStringLiteral("/Images")};
  for (const QString& step : durableFirst) {
    const qsizetype at = steps.indexOf(step);
    // indexOf gives -1 for a step that did not happen, which would pass the comparison below, so
    // it is checked first.
    EXPECT_GE(at, 0) << step.toStdString();
    EXPECT_LT(at, registerRenamed) << step.toStdString();
  }
  EXPECT_EQ(restored[0], other + QStringLiteral("/Images/") + names[0]);
  // The first picture could keep its name; the second met a different file and had to change.
  EXPECT_NE(restored[1], other + QStringLiteral("/Images/") + names[1]);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Bytes(restored[i]), names[i].toUtf8());
    // Adding something to a name that already has 255 bytes would make it too long, so the new
    // name has to be shortened as well.
    EXPECT_LE(QFile::encodeName(QFileInfo(restored[i]).fileName()).size(), 255);
  }
  EXPECT_EQ(Bytes(other + QStringLiteral("/Images/") + names[1]), "another picture");
}

// The first part starts and closes the program in a folder full of leftovers, the second takes a
// back-up into one.
TEST_F(BackupTest, LeftoversOfAStoppedBackUpOrRestoreGoAtStartAndAtTheNextBackUp) {
  ASSERT_TRUE(QDir().mkpath(PathOf(QStringLiteral("Images"))));
  ASSERT_TRUE(QDir().mkpath(PathOf(QStringLiteral("Backups"))));
  // Names as an interrupted back-up, restore or automatic copy leaves them, in the three folders
  // where they can lie, some with a journal or random ending behind them.
  const QStringList leftovers{
      QStringLiteral(".Zovizavuro-restore-k2j4-register.db"),
      QStringLiteral(".Zovizavuro-restore-k2j4-rebuilt.db-journal"),
      QStringLiteral(".restore-k2j4-file"),
      QStringLiteral(".Zovizavuro-backup-k2j4-copy.db"),
      QStringLiteral(".Zovizavuro-before-restore-2026-12-21-0830.db.part"),
      QStringLiteral(".QUENDALE-backup-k2j4-part.zip.Xa81Qz"),
      QStringLiteral("Images/.restore-k2j4-picture"),
      QStringLiteral("Backups/.Zovizavuro-2026-12-21-083015.db.part"),
  };
  // Near misses that must stay: hidden files with other names, finished copies and a picture whose
  // name just resembles a temporary one.
  const QStringList kept{
      QStringLiteral(".hidden-notes"),
      QStringLiteral("Zovizavuro-before-restore-2026-12-21-0830.db"),
      QStringLiteral("Images/.thumbnail.jpg"),
      QStringLiteral("Images/restore-me.jpg"),
      QStringLiteral("Backups/Zovizavuro-2025-01-01-120000.db"),
  };
  for (const QString& name : leftovers + kept) WriteBytes(PathOf(name), "x");
  // The program started and closed in the folder.
  store::CloseConnection(Db());
  const QString previous = QDir::currentPath();
  // The program takes its register folder from the current directory, so the test moves there and
  // goes back afterwards.
  ASSERT_TRUE(QDir::setCurrent(Folder()));
  {
    ScriptedInput script;
    // Closes the main window once it is up; RunProgram would otherwise not return.
    script.Then([] { CloseBox(app::TheMainWindow().window.frame); });
    app::RunProgram();
  }
  QDir::setCurrent(previous);
  for (const QString& name : leftovers)
    EXPECT_FALSE(QFile::exists(PathOf(name))) << name.toStdString();
  for (const QString& name : kept) EXPECT_TRUE(QFile::exists(PathOf(name))) << name.toStdString();

  // A back-up into a folder where one was stopped: what it left goes, nothing else.
  UseRegister(Folder());
  const QString stick = Sub(QStringLiteral("stick"));
  ASSERT_TRUE(QDir().mkpath(stick));
  for (const char* name :
       {".QUENDALE-backup-z9-part.zip", ".QUENDALE-backup-z9-part.zip.QwErTy", ".weekly.zip.part",
        ".weekly.zip.part.AbC123", "notes.txt", ".hidden.zip"}) {
    WriteBytes(stick + QLatin1Char('/') + QLatin1String(name), "x");
  }
  // The back-up does the cleaning in its target folder, and its own file must be there afterwards.
  QuickBackup(QStringLiteral("stick/new.zip"));
  // The four names with .part in them are gone, while another hidden zip file and the notes
  // remain.
  EXPECT_EQ(FilesIn(stick), (QStringList{QStringLiteral(".hidden.zip"), QStringLiteral("new.zip"),
                                         QStringLiteral("notes.txt")}));
}

// Copies are numbered as they are made. Sorting by the time in the name would delete a new copy
// straight away whenever the clock had been set back.
TEST_F(BackupTest, AutomaticCopiesArePrunedInTheOrderTheyWereMadeWhateverTheClockSaid) {
  const QString copies = PathOf(QStringLiteral("Backups"));
  const QDateTime today(QDate(2026, 12, 21), QTime(8, 30, 0));
  // Copies of an earlier build, then nine of this one, a minute apart.
  ASSERT_TRUE(QDir().mkpath(copies));
  // These two have no number in their names, so they have to count as older than those that do.
  WriteBytes(copies + QStringLiteral("/Zovizavuro-2026-12-20-120000.db"), "old");
  WriteBytes(copies + QStringLiteral("/Zovizavuro-2026-12-20-120000_02.db"), "old");
  // Makes one copy as a run of its own, at a given time, with a MODELNO that tells later which
  // copy it is.
  const auto copyWith = [&](const QString& model, const QDateTime& when) {
    UseRegister(Folder());
    Exec(QStringLiteral("UPDATE assets SET MODELNO=?"), {model});
    ASSERT_TRUE(backup::MakeAutomaticCopy(Folder(), Db(), when));
  };
  Exec(QStringLiteral("INSERT INTO assets (ASSETNAME) VALUES('LOOM')"));
  for (int i = 0; i < 9; ++i) copyWith(QString::number(i), today.addSecs(qint64(60) * i));
  // Two old ones and nine new ones make eleven, so the first of the old ones has gone.
  ASSERT_EQ(QDir(copies).entryList({QStringLiteral("Zovizavuro-*.db")}, QDir::Files).size(), 10);
  EXPECT_FALSE(QFile::exists(copies + QStringLiteral("/Zovizavuro-2026-12-20-120000.db")));
  // The clock set back two years: the copy made now is kept, the first made goes.
  copyWith(QStringLiteral("SET BACK"), QDateTime(QDate(2024, 3, 1), QTime(9, 0, 0)));
  QStringList names = QDir(copies).entryList({QStringLiteral("Zovizavuro-*.db")}, QDir::Files);
  ASSERT_EQ(names.size(), 10);
  EXPECT_FALSE(QFile::exists(copies + QStringLiteral("/Zovizavuro-2026-12-20-120000_02.db")));
  const QStringList setBack = names.filter(QStringLiteral("2024-03-01"));
  ASSERT_EQ(setBack.size(), 1);
  // Nine numbered copies came before, so this one is n10 although its date is the earliest of all.
  EXPECT_EQ(setBack[0], QStringLiteral("Zovizavuro-2024-03-01-090000-n10.db"));
  {
    store::Database copy;
    // Opened to show that the file kept is really the one made with the clock set back.
    ASSERT_EQ(store::OpenConnection(copy, copies + QLatin1Char('/') + setBack[0]),
              store::OpenResult::Opened);
    EXPECT_EQ(RowsOf(copy, QStringLiteral("SELECT MODELNO FROM assets")),
              QStringList{QStringLiteral("SET BACK")});
    store::CloseConnection(copy);
  }
  // The clock right again: the oldest made goes, not the one that only looks old.
  copyWith(QStringLiteral("RIGHT"), today.addSecs(3600));
  names = QDir(copies).entryList({QStringLiteral("Zovizavuro-*.db")}, QDir::Files);
  // Of the copies left after the last step the lowest number is n1, made at 08:30, and it gives
  // way to n11 at 09:30.
  ASSERT_EQ(names.size(), 10);
  EXPECT_TRUE(names.contains(setBack[0]));
  EXPECT_FALSE(names.contains(QStringLiteral("Zovizavuro-2026-12-21-083000-n1.db")));
  EXPECT_TRUE(names.contains(QStringLiteral("Zovizavuro-2026-12-21-093000-n11.db")));
}

// Records the file steps of a back-up and an automatic copy and checks their order around each
// rename.
TEST_F(BackupTest, EveryFileIsOnTheDiskBeforeItTakesItsName) {
  Exec(QStringLiteral("INSERT INTO assets (ASSETNAME, PICTURE) VALUES('LAMP', '')"));
  QStringList steps;
  // The lines have the same form as in the test of long names: 0 for a file made durable, 1 for a
  // folder, 2 for a rename.
  backup::SetFileStepHook([&steps](backup::FileStep step, const QString& path, const QString& to) {
    steps << QString::number(int(step)) + QLatin1Char(' ') + QDir::cleanPath(path) +
                 (to.isEmpty() ? QString() : QStringLiteral(" > ") + QDir::cleanPath(to));
  });
  const QString stick = Sub(QStringLiteral("stick"));
  ASSERT_TRUE(QDir().mkpath(stick));
  QuickBackup(QStringLiteral("stick/weekly.zip"));
  ASSERT_TRUE(backup::MakeAutomaticCopy(Folder(), Db()));
  backup::SetFileStepHook(nullptr);
  // Each rename into a name anybody reads: its file synced before, its folder after.
  int renames = 0;
  for (qsizetype i = 0; i < steps.size(); ++i) {
    if (!steps[i].startsWith(QLatin1String("2 "))) continue;
    ++renames;
    // From "2 /a/x.part > /a/x.zip" this takes /a/x.part, and the next line takes /a/x.zip.
    const QString from = steps[i].mid(2).section(QStringLiteral(" > "), 0, 0);
    const QString to = steps[i].section(QStringLiteral(" > "), 1);
    SCOPED_TRACE(to.toStdString());
    const qsizetype synced = steps.indexOf(QStringLiteral("0 ") + from);
    // The temporary file must have been synced under its old name before the rename; otherwise the
    // final name could appear after a power cut with the contents missing.
    EXPECT_GE(synced, 0);
    EXPECT_LT(synced, i);
    // The search starts at the rename, so an earlier sync of the same folder does not count. If
    // there is none, -1 fails the comparison.
    EXPECT_GT(steps.indexOf(QStringLiteral("1 ") + QFileInfo(to).path(), i), i);
  }
  // One for the back-up and one for the automatic copy. Without this number the loop would also
  // pass if no rename had been recorded.
  EXPECT_EQ(renames, 2) << steps.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
