#pragma once
// A spreadsheet cell's value in the form the register keeps: dates as dd/mm/yyyy, amounts as
// plain digits and a point, yes/no words as flags, acquisition words as the flag's column.

#include <QString>
#include <QStringList>
#include <optional>

namespace records {

// A date in d/m/yyyy, dd/mm/yyyy, yyyy-mm-dd, d.m.yyyy or d Mon yyyy (a time after it is
// dropped) as dd/mm/yyyy; nullopt for any other text.
std::optional<QString> NormaliseDate(const QString& text);
// An amount with currency signs, thousands separators and blanks, as the plain digits and point
// the amount rules then take; nullopt when it holds anything else.
std::optional<QString> NormaliseAmount(const QString& text);
// Yes/no words as "Y"/"N", "" for an empty cell; nullopt for any other word.
std::optional<QString> NormaliseFlag(const QString& text);
// New/Used/Gift/Loan words as the flag's column (NEW, USED, GIFT, LOAN); "" for an empty cell,
// nullopt for any other word.
std::optional<QString> AcquisitionColumn(const QString& text);
// The leading apostrophe an export puts before =, +, -, @, tab or CR, taken off again.
QString UndoFormulaGuard(const QString& text);
// `text` cut into memo lines of at most `width` characters, at blanks where it can.
// With `mostLines`, it stops once it has one line more than that: the text does not fit. The
// work grows with the text's length, never its square.
QStringList WrapMemoText(const QString& text, int width, int mostLines = -1);

}  // namespace records
