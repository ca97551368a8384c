// Reports printed to a file: the file appears only when the job ended well. A Cancel part-way
// leaves nothing behind, and a disk that fills up, or a folder that takes no file, leaves
// nothing either and says so; so does a printer that cannot take the job.

#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QPrinter>

#include "reports/listing_reports.h"
#include "shell/app_state.h"
#include "support/printed_pdf.h"
#include "support/register_fixture.h"

namespace {

using namespace testing_support;

const QString kFileFailed = QStringLiteral("Report Could Not Be Written To File\r");
const QString kFileFailedEnd = QStringLiteral("\rThe Disk May Be Full Or The Folder Not Writable");

class ReportFilesTest : public RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    shell::App().SocietyName = QStringLiteral("LARKMOOR MILL SOCIETY");
    shell::App().StatusBarDate = QStringLiteral("21/12/2026");
  }
  static void HoldLines(int count) {
    shell::AppState& app = shell::App();
    app.ReportLines = QStringList{QString()};
    for (int i = 1; i <= count; ++i) {
      app.ReportLines << QStringLiteral("%1  SPINNING WHEEL FROM THE MILL LOFT  %2.00")
                             .arg(i, 7)
                             .arg(i * 37 % 1000);
    }
    app.ReportLineCount = count;
  }
  // Every file in `folder`, hidden ones too.
  static QStringList FilesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  }
};

// A file system too small for a long report: a tmpfs of 64 KB where the test may mount one (as
// root), otherwise a limit on the size of any file this process writes, as long as it lives.
class SmallDisk {
 public:
  explicit SmallDisk(const QString& folder) : folder_(folder) {
    QDir().mkpath(folder_);
    mounted_ =
        ::mount("tmpfs", QFile::encodeName(folder_).constData(), "tmpfs", 0, "size=64k") == 0;
    if (mounted_) return;
    ::getrlimit(RLIMIT_FSIZE, &kept_);
    rlimit small = kept_;
    small.rlim_cur = rlim_t{64} * 1024;
    limited_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    // Writing past the limit then fails with EFBIG instead of ending the process.
    keptSignal_ = ::signal(SIGXFSZ, SIG_IGN);
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
    if (limited_) ::setrlimit(RLIMIT_FSIZE, &kept_);
    if (!mounted_) ::signal(SIGXFSZ, keptSignal_);
  }
  bool Ready() const { return mounted_ || limited_; }

 private:
  QString folder_;
  bool mounted_ = false;
  bool limited_ = false;
  rlimit kept_{};
  sighandler_t keptSignal_ = SIG_DFL;
};

TEST_F(ReportFilesTest, FinishedReportReplacesTheChosenFileAndLeavesNoOther) {
  HoldLines(100);
  const QString out = QDir(Folder()).filePath(QStringLiteral("out"));
  QDir().mkpath(out);
  MessageResponder none;
  PrintResponder printer(out);
  reports::PrintAssetListReport();
  ASSERT_EQ(printer.Printed().size(), 1);
  EXPECT_EQ(FilesIn(out), QStringList{QStringLiteral("printed-1.pdf")});
  // Readable by others as any new file of the person's is, not private as a temporary one.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(QFileInfo(printer.Printed()[0]).permission(QFile::ReadOther), (mask & S_IROTH) == 0);
  const qint64 firstSize = QFileInfo(printer.Printed()[0]).size();
  // A second report over the same file: replaced whole.
  HoldLines(3);
  PrintResponder again(out);
  reports::PrintAssetListReport();
  EXPECT_EQ(FilesIn(out), QStringList{QStringLiteral("printed-1.pdf")});
  EXPECT_LT(QFileInfo(again.Printed()[0]).size(), firstSize);
  const PrintedPdf pdf = ReadPrintedPdf(again.Printed()[0]);
  ASSERT_TRUE(pdf.ok);
  EXPECT_EQ(pdf.pages, 1);
}

TEST_F(ReportFilesTest, CancelPartWayLeavesNoFile) {
  HoldLines(400);
  const QString out = QDir(Folder()).filePath(QStringLiteral("out"));
  QDir().mkpath(out);
  MessageResponder none;  // a Cancel is the person's own doing: no message
  ui::SetProgressHook([](int done, int) { return done < 3; });
  PrintResponder printer(out);
  reports::PrintValuesReport();
  ui::SetProgressHook(nullptr);
  EXPECT_EQ(shell::App().PageNumber, 3) << "the job stopped part-way";
  EXPECT_EQ(FilesIn(out), QStringList()) << "neither the chosen file nor a temporary one";
}

TEST_F(ReportFilesTest, FullDiskOrAFolderThatTakesNoFileSaysSoAndLeavesNoFile) {
  HoldLines(5000);  // well over 64 KB of PDF
  const struct {
    const char* name;
    const char* folder;
    bool smallDisk;
  } cases[] = {
      {"the disk fills up", "small", true},
      {"no such folder", "missing/folder", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString out = QDir(Folder()).filePath(QLatin1String(c.folder));
    const QString chosen = QDir(out).filePath(QStringLiteral("printed-1.pdf"));
    std::vector<MessageResponder::Call> calls;
    {
      MessageResponder messages;
      messages.Expect(kFileFailed + chosen + kFileFailedEnd);
      PrintResponder printer(out);
      if (c.smallDisk) {
        SmallDisk disk(out);
        ASSERT_TRUE(disk.Ready());
        reports::PrintAssetListReport();
        EXPECT_EQ(FilesIn(out), QStringList()) << "neither the cut-short file nor a temporary one";
      } else {
        reports::PrintAssetListReport();
      }
      ASSERT_EQ(printer.Printed(), QStringList{chosen});
      calls = messages.Calls();
    }
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].title, QStringLiteral("ERROR >>>"));
    EXPECT_FALSE(QFile::exists(chosen));
  }
}

}  // namespace

TEST_F(ReportFilesTest, PrinterThatCannotStartTheJobSaysSo) {
  HoldLines(3);
  // Qt drops a printer it does not know: the job is left with nowhere to go.
  QString name = QStringLiteral("unset");
  ui::SetPrintDialogHook([&name](QPrinter& printer) {
    printer.setPrinterName(QStringLiteral("QUENDALE TEST PRINTER THAT IS NOT THERE"));
    name = printer.printerName();
    return true;
  });
  std::vector<MessageResponder::Call> calls;
  {
    MessageResponder messages;
    messages.Expect(QStringLiteral("Report Could Not Be Sent To The Printer"));
    reports::PrintAssetListReport();
    calls = messages.Calls();
  }
  ui::SetPrintDialogHook(nullptr);
  EXPECT_EQ(name, QString()) << "a printer without a name";
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].title, QStringLiteral("ERROR >>>"));
}
