#pragma once
// The frame every printed report shares: positions in centimetres of a nominal 21.0 x 29.7 cm
// sheet mapped onto the printable area, the start and end of a job, the two report fonts, the
// heading block and rule, and the page loop of the listing reports.

#include <QFont>
#include <QPainter>
#include <QPrinter>
#include <QRawFont>
#include <QString>
#include <QStringList>
#include <vector>

namespace reports {

// The body font laid out once: its glyphs and advances by character, looked up as they are first
// met, so that a line is drawn as a run of glyphs without being shaped again.
struct GlyphTable {
  QRawFont font;
  std::vector<quint32> glyphs;  // by character; kUnknownGlyph until looked up
  std::vector<qreal> advances;
  // Reused by every line.
  std::vector<quint32> lineGlyphs;
  std::vector<QPointF> linePositions;
};

struct Report {
  QPrinter printer{QPrinter::HighResolution};
  QPainter painter;
  QFont headingFont;
  QFont bodyFont;
  GlyphTable bodyGlyphs;
  bool bodySelected = false;
  int printableWidth = 0;   // device units
  int printableHeight = 0;  // device units
  bool cancelled = false;   // the person stopped a long job
  int ascent = 0;           // of the font selected, in device units
  // Printing to a file: the file the person chose, and the temporary one beside it that the job
  // writes until it has ended well.
  QString outputPath;
  QString partPath;
};

// Device units of a position in nominal centimetres: round(cm x extent / 21.0 or 29.7), an exact
// half rounding to the even neighbour.
int CmToDeviceX(const Report& report, float cm);
int CmToDeviceY(const Report& report, float cm);

// PageNumber <- 1, the print dialog (Cancel: false, nothing printed), a job named `jobName`,
// both fonts, the heading font selected. False when the job or the drawing cannot start, which
// after an accepted dialog is said in a message. A report printed to a file is written under a
// temporary name in the chosen folder.
bool BeginReport(Report& report, const QString& jobName);
// Ends the page and the job, so the spooler prints it (or drops it when cancelled). A file is
// put in place only when the job ended well; on Cancel or a failure it is removed, and a failure
// of the printer or of the disk is said in a message.
void EndReport(Report& report);

// `text` with its top-left corner at (x, y) cm in the font selected.
void DrawText(Report& report, float x, float y, const QString& text);
void SelectHeadingFont(Report& report);
void SelectBodyFont(Report& report);

// Title at 1.0 cm, the account line at 1.5 and the as-at line at 2.0, the page label and
// PageNumber at (16.0, 2.0), all in the heading font.
void DrawHeadingBlock(Report& report, const QString& title, const QString& asAt,
                      const QString& pageLabel);
// A rule one device unit thick from 0.35 cm across the printable width.
void DrawRule(Report& report, float y);

struct ListingLayout {
  QString jobName;
  QString title;
  QStringList headings;  // one or two column heading lines, from 2.5 cm 0.5 cm apart
  float rule = 0;
  float firstRow = 0;
};

// Rows a page of `layout` holds: from the first row 0.5 cm apart while above 27 cm.
int RowsPerPage(const ListingLayout& layout);

// The whole listing report: ReportLines 1 to ReportLineCount under `layout`'s heading on every
// page, with a progress window that can stop it.
void PrintListing(const ListingLayout& layout);
// The same for `lines`.
void PrintLines(const ListingLayout& layout, const QStringList& lines, int first = 0,
                int count = -1);

}  // namespace reports
