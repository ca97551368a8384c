// Furnishing a register folder for its first start, as the installed launcher and scripts/run.sh
// both do through packaging/furnish.sh: everything a new folder needs, and nothing already there
// overwritten.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "support/gui_test.h"

namespace {

// Runs the script through sh with three arguments: the folder to furnish, the folder that holds
// the files to supply and the demonstration tool. The result is the script's exit code, where 0
// means success.
int Furnish(const QString& folder) {
  QProcess furnish;
  furnish.start(QStringLiteral("sh"),
                {QStringLiteral(QUENDALE_SOURCE_DIR "/packaging/furnish.sh"), folder,
                 QStringLiteral(QUENDALE_FURNISH_DIR), QStringLiteral(QUENDALE_DEMO_TOOL)});
  EXPECT_TRUE(furnish.waitForFinished(60000));
  return furnish.exitCode();
}

// A file that cannot be opened reads as empty.
QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(Furnish, ANewFolderGetsTheHelpFileThePictureImagesAndTheDemonstrationRegister) {
  QTemporaryDir parent;
  // Neither level of this path exists yet and one has a blank in its name, so the script has to
  // create the parent too and keep the path in one piece.
  const QString folder = parent.path() + QStringLiteral("/Museum Register/Quendale");
  ASSERT_EQ(Furnish(folder), 0);
  const QDir dir(folder);
  EXPECT_EQ(Contents(dir.filePath(QStringLiteral("AssetHelp.txt"))),
            Contents(QStringLiteral(QUENDALE_FURNISH_DIR "/AssetHelp.txt")));
  EXPECT_EQ(Contents(dir.filePath(QStringLiteral("Larkmoor_Mill.bmp"))),
            Contents(QStringLiteral(QUENDALE_FURNISH_DIR "/Larkmoor_Mill.bmp")));
  // SQLite stores text as plain bytes, so the society's name can be found without opening the
  // database.
  EXPECT_TRUE(Contents(dir.filePath(QStringLiteral("Zovizavuro.db"))).contains("LARKMOOR MILL"));
  EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("Images"))).isEmpty());
  // No temporary file is left beside them.
  EXPECT_EQ(dir.entryList(QDir::Files | QDir::Hidden),
            (QStringList{QStringLiteral("AssetHelp.txt"), QStringLiteral("Larkmoor_Mill.bmp"),
                         QStringLiteral("Zovizavuro.db")}));
}

// Each round starts with one of the three files present: that one must keep its bytes, and the
// other two must still be supplied.
TEST(Furnish, NothingAlreadyInTheFolderIsOverwritten) {
  const QStringList names = {QStringLiteral("AssetHelp.txt"), QStringLiteral("Larkmoor_Mill.bmp"),
                             QStringLiteral("Zovizavuro.db")};
  for (const QString& present : names) {
    SCOPED_TRACE(present.toStdString());
    QTemporaryDir folder;
    QFile file(folder.filePath(present));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("the person's own\n");
    // Closing flushes the buffer, so the script finds the content in the file.
    file.close();
    ASSERT_EQ(Furnish(folder.path()), 0);
    EXPECT_EQ(Contents(folder.filePath(present)), QByteArray("the person's own\n"));
    for (const QString& name : names) {
      EXPECT_TRUE(QFile::exists(folder.filePath(name))) << name.toStdString();
    }
  }
}

}  // namespace
