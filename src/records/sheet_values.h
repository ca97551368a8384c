#pragma once
// A spreadsheet cell's value in the form the register keeps: dates as dd/mm/yyyy, amounts as
// plain digits and a point, yes/no words as flags, acquisition words as the flag's column.

#include <QHash>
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
// How the words of a sheet's acquisition column map to the four types: each word, in MatchKey
// form, to the flag's column (NEW, USED, GIFT or LOAN). A museum buys objects that were in use,
// so "Purchase" is Used unless the curator says otherwise.
using TypeWords = QHash<QString, QString>;
// The table as the curator reads and changes it: "Gift = Gift, Donation, Bequest; Used = ...".
QString DefaultTypeWordsText();
// nullopt when a part names no type or has no "=".
std::optional<TypeWords> ParseTypeWords(const QString& text);
// The word as the flag's column by `words` (each type's own name always maps to it); "" for an
// empty cell, nullopt for a word the table lacks.
std::optional<QString> AcquisitionColumn(const QString& text, const TypeWords& words);
// The same by the default table.
std::optional<QString> AcquisitionColumn(const QString& text);
// Whether `text` is the type's own name (New, Used, Gift, Loan), which needs no memo line.
bool IsTypeName(const QString& text);
// The leading apostrophe an export puts before =, +, -, @, tab or CR, taken off again.
QString UndoFormulaGuard(const QString& text);
// `text` cut into memo lines of at most `width` characters, at blanks where it can.
// With `mostLines`, it stops once it has one line more than that: the text does not fit. The
// work grows with the text's length, never its square.
QStringList WrapMemoText(const QString& text, int width, int mostLines = -1);

}  // namespace records
