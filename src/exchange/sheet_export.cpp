#include "exchange/sheet_export.h"

#include <xlsxwriter.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>

#include "exchange/sheet_fields.h"
#include "store/columns.h"

namespace exchange {
namespace {

constexpr int kProgressEvery = 500;

// A temporary name beside the target, so the rename stays inside one folder.
QString TemporaryPath(const QString& path) {
  const QFileInfo info(path);
  return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".part");
}

bool Rename(const QString& from, const QString& to) {
  // rename(2) replaces an existing file in one step.
  return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Where each exported column sits in the statement's rows.
QList<int> Positions(const store::Query& query, const QList<SheetField>& fields) {
  QHash<QString, int> byName;
  for (int i = 0; i < query.ColumnCount(); ++i) byName.insert(query.ColumnName(i), i);
  QList<int> positions;
  for (const SheetField& field : fields) positions << byName.value(field.column, -1);
  return positions;
}

QStringList Captions(const QList<SheetField>& fields) {
  QStringList captions;
  for (const SheetField& field : fields) captions << field.caption;
  return captions;
}

ExportResult WriteCsv(store::Query& query, const ExportRequest& request,
                      const std::function<bool(int)>& progress) {
  ExportResult result;
  const QList<SheetField>& fields = ExportFields();
  const QList<int> positions = Positions(query, fields);
  QSaveFile file(request.path);
  if (!file.open(QIODevice::WriteOnly)) return result;
  file.write("\xEF\xBB\xBF");
  file.write(CsvRecord(Captions(fields)).toUtf8());
  QStringList values;
  while (query.Next()) {
    values.clear();
    for (const int position : positions)
      values << (position < 0 ? QString() : query.Text(position));
    file.write(CsvRecord(values).toUtf8());
    if (++result.rows % kProgressEvery == 0 && !progress(result.rows)) {
      file.cancelWriting();
      result.cancelled = true;
      return result;
    }
  }
  result.ok = !query.Failed() && file.commit();
  return result;
}

double ColumnWidth(const SheetField& field) {
  switch (field.kind) {
    case store::ColumnKind::Date:
      return 12;
    case store::ColumnKind::Amount:
      return 14;
    case store::ColumnKind::Flag:
    case store::ColumnKind::Number:
      return std::max(8.0, double(field.caption.size()) + 2);
    case store::ColumnKind::Memo:
    case store::ColumnKind::Path:
      return 40;
    default:
      return std::clamp(double(std::max<qsizetype>(field.limit, field.caption.size())) * 0.8 + 2,
                        10.0, 45.0);
  }
}

// A stored dd/mm/yyyy date as a date cell; false for any other text, which stays text.
bool DateCell(const QString& text, lxw_datetime* cell) {
  const QDate date = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
  if (!date.isValid() || date.year() < 1900) return false;
  *cell = {date.year(), date.month(), date.day(), 0, 0, 0};
  return true;
}

bool AmountCell(const QString& text, double* number) {
  if (text.isEmpty() || text.startsWith(QLatin1Char('-'))) return false;
  bool ok = false;
  *number = text.toDouble(&ok);
  return ok;
}

ExportResult WriteXlsx(store::Query& query, const ExportRequest& request, const QString& temporary,
                       const std::function<bool(int)>& progress) {
  ExportResult result;
  const QList<SheetField>& fields = ExportFields();
  const QList<int> positions = Positions(query, fields);
  const QByteArray fileName = QFile::encodeName(temporary);
  const QByteArray tmpdir = QFile::encodeName(QFileInfo(request.path).absolutePath());
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;  // rows go straight to disk, so 100,000 assets stay small
  options.tmpdir = const_cast<char*>(tmpdir.constData());
  lxw_workbook* book = workbook_new_opt(fileName.constData(), &options);
  if (!book) return result;

  const QByteArray society = request.societyName.toUtf8();
  const QByteArray title = (request.societyName + QStringLiteral(" - Asset/Items")).toUtf8();
  const QByteArray comments =
      (QStringLiteral("Exported ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")))
          .toUtf8();
  lxw_doc_properties properties{};
  properties.title = const_cast<char*>(title.constData());
  properties.author = const_cast<char*>(society.constData());
  properties.company = const_cast<char*>(society.constData());
  properties.comments = const_cast<char*>(comments.constData());
  properties.created = QDateTime::currentSecsSinceEpoch();
  workbook_set_properties(book, &properties);

  lxw_worksheet* sheet = workbook_add_worksheet(book, "Asset Items");
  lxw_format* bold = workbook_add_format(book);
  format_set_bold(bold);
  lxw_format* money = workbook_add_format(book);
  format_set_num_format(money, "0.00");
  lxw_format* day = workbook_add_format(book);
  format_set_num_format(day, "dd/mm/yyyy");

  for (qsizetype c = 0; c < fields.size(); ++c) {
    const auto col = lxw_col_t(c);
    worksheet_set_column(sheet, col, col, ColumnWidth(fields[c]), nullptr);
    worksheet_write_string(sheet, 0, col, fields[c].caption.toUtf8().constData(), bold);
  }
  worksheet_freeze_panes(sheet, 1, 0);

  lxw_row_t row = 0;
  while (query.Next()) {
    ++row;
    for (qsizetype c = 0; c < fields.size(); ++c) {
      if (positions[c] < 0) continue;
      const QString text = query.Text(positions[c]);
      if (text.isEmpty()) continue;
      const auto col = lxw_col_t(c);
      lxw_datetime date;
      double number = 0;
      const store::ColumnKind kind = fields[c].kind;
      if (kind == store::ColumnKind::Amount && AmountCell(text, &number)) {
        worksheet_write_number(sheet, row, col, number, money);
      } else if (kind == store::ColumnKind::Date && DateCell(text, &date)) {
        worksheet_write_datetime(sheet, row, col, &date, day);
      } else {
        // A string cell is never run as a formula, so text needs no guard here.
        worksheet_write_string(sheet, row, col, text.toUtf8().constData(), nullptr);
      }
    }
    if (++result.rows % kProgressEvery == 0 && !progress(result.rows)) {
      result.cancelled = true;
      break;
    }
  }
  worksheet_autofilter(sheet, 0, 0, row, lxw_col_t(fields.size() - 1));
  const bool closed = workbook_close(book) == LXW_NO_ERROR;
  result.ok = closed && !result.cancelled && !query.Failed();
  return result;
}

}  // namespace

QString GuardFormula(const QString& value) {
  if (value.isEmpty()) return value;
  const QChar first = value[0];
  if (first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('-') ||
      first == QLatin1Char('@') || first == QLatin1Char('\t') || first == QLatin1Char('\r')) {
    return QLatin1Char('\'') + value;
  }
  return value;
}

QString CsvField(const QString& value) {
  const QString guarded = GuardFormula(value);
  bool quote = guarded.startsWith(QLatin1Char(' ')) || guarded.endsWith(QLatin1Char(' '));
  for (const QChar c : guarded) {
    if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\r') ||
        c == QLatin1Char('\n')) {
      quote = true;
      break;
    }
  }
  if (!quote) return guarded;
  QString quoted = guarded;
  quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString CsvRecord(const QStringList& fields) {
  QString record;
  for (qsizetype i = 0; i < fields.size(); ++i) {
    if (i) record += QLatin1Char(',');
    record += CsvField(fields[i]);
  }
  record += QStringLiteral("\r\n");
  return record;
}

bool WriteCsvFile(const QString& path, const QList<QStringList>& records) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write("\xEF\xBB\xBF");
  for (const QStringList& record : records) file.write(CsvRecord(record).toUtf8());
  return file.commit();
}

ExportResult ExportAssets(store::Database& db, const ExportRequest& request,
                          const std::function<bool(int)>& progress) {
  store::Query query(db, request.sql, request.params);
  if (!query.Ok()) return {};
  if (request.type == SheetType::Csv) return WriteCsv(query, request, progress);
  const QString temporary = TemporaryPath(request.path);
  ExportResult result = WriteXlsx(query, request, temporary, progress);
  if (result.ok) result.ok = Rename(temporary, request.path);
  if (!result.ok) QFile::remove(temporary);
  return result;
}

}  // namespace exchange
