/*
 * Offers the sort criteria as a list and records the row the person confirms. Asset and location
 * listings share one window: the locations flag set on opening decides the texts, the sizes, the
 * rows and whether a category is recorded. The rows are built afresh on each run, and a confirmed
 * pick goes into the shared application state as a label, a row number and, for assets, a
 * category. Opening must come before running, and running ends by destroying the window.
 */
#include "listings/sort_criteria.h"

#include <QListView>

#include "listings/line_pick.h"
#include "listings/listing_queries.h"
#include "shell/app_state.h"
#include "shell/window_conventions.h"
#include "store/lookup_rows.h"

namespace listings {
namespace {

constexpr char kSortingHelp[] = "SORTING";

void OpenCriteriaWindow(SortCriteriaWindow& w, bool locations) {
  w.locations = locations;
  w.window = shell::OpenStandardWindow(
      {.title = locations
                    ? QStringLiteral("  SELECT REQUIRED SORTING CRITERIA LOCATION LISTING >>>")
                    : QStringLiteral("  SELECT REQUIRED SORTING CRITERIA >>>"),
       .width = locations ? 700 : 800,
       .height = locations ? 300 : 560,
       .help = true,
       .prompt = locations
                     ? QStringLiteral("---> Select a Location Sort Criteria or Exit")
                     : QStringLiteral("---> Select a Sort Criteria or Exit With Default Setting"),
       .objectName = locations ? QStringLiteral("locationSortCriteriaWindow")
                               : QStringLiteral("sortCriteriaWindow")});
  shell::TextLabel(
      w.window, {10, 10, 470, 20},
      QStringLiteral("Single Click a Sort Criteria (or Arrow Keys Then Press ENTER)."));
  shell::TextLabel(
      w.window, {10, 40, 490, 20},
      locations ? QStringLiteral("Click [X] Close Box or ALT+F4 to Return With NO Sort.")
                : QStringLiteral("Click [X] Close Box or ALT+F4 to Return With DEFAULT Sort."));
  shell::TextLabel(w.window, {10, 70, 630, 20},
                   locations ? QStringLiteral("Sorting Criteria For Asset/Items Location Listing")
                             : QStringLiteral("Sorting Criteria For Asset/Items Listing"));
  w.criteriaList =
      shell::LineList(w.window, locations ? QRect(10, 90, 680, 150) : QRect(10, 90, 780, 410));
  w.criteriaList->setObjectName(QStringLiteral("criteriaList"));
  AddPickInput(w.window, w.criteriaList);
  ui::ShowWindow(w.window);
  w.criteriaList->setFocus();
}

void RunCriteriaWindow(SortCriteriaWindow& w) {
  shell::AppState& app = shell::App();
  if (w.locations) app.SortLabel = QString();
  w.categories.clear();
  // The order of the rows matters, since the number of the picked row goes straight into
  // SortIndex. The asset fill also gives w.categories one entry for each row; for locations it
  // stays empty.
  w.rows = w.locations ? FillLocationSortCriteriaList() : FillSortCriteriaList(&w.categories);
  ui::ShowLines(w.criteriaList, &w.rows);
  w.criteriaList->setFocus();  // no row is selected until the person chooses one
  const LinePick pick = RunLinePick(
      w.window, w.criteriaList, QLatin1String(kSortingHelp), [](const QString& label) -> QString {
        return QStringLiteral("Sorting Criteria [ ") + label + QStringLiteral(" ] Selected ?.");
      });
  if (pick.picked) {
    // The label has to be stored before the category is settled, because DeriveSortCategory reads
    // it from SortLabel.
    app.SortLabel = pick.text;
    app.NewRecordMode = shell::kFalse;
    app.SortIndex = pick.row;
    if (!w.locations) {
      // A category row lists the category it was filled from, by its stored name.
      if (pick.row >= kFixedCriteria && pick.row < w.categories.size()) {
        app.SortCategory = w.categories[pick.row];
      } else {
        DeriveSortCategory();
      }
    }
  }
  // The window goes whether or not a row was picked, so another run needs a fresh open.
  ui::DestroyWindow(w.window);
}

}  // namespace

// A category row has the number kFixedCriteria + 4 * category + variant, with category and variant
// counted from 0. With twenty fixed rows, variant 1 of the third category is row 20 + 8 + 1 = 29.
// Adding or removing a category therefore shifts the numbers of the categories listed after it.
QStringList FillSortCriteriaList(QStringList* categories) {
  QStringList rows;
  for (int number = 0; number < kFixedCriteria; ++number) rows << FixedCriterionLabel(number);
  // The fixed rows get blank entries first, so both lists have the same length even when there are
  // no categories and the function returns early.
  if (categories) *categories = QStringList(rows.size(), QString());
  store::Database& db = shell::App().DatabaseId;
  if (store::CountNames(db, store::CategoriesTable()) == 0) return rows;
  for (const QString& category : store::CategoryNames(db)) {
    for (int variant = 0; variant < 4; ++variant) {
      rows << CategoryCriterionLabel(category, variant);
      if (categories) *categories << category;
    }
  }
  return rows;
}

QStringList FillLocationSortCriteriaList() {
  QStringList rows;
  for (int number = 0; number < kLocationCriteria; ++number) rows << LocationCriterionLabel(number);
  return rows;
}

// Works from the label text alone. RunCriteriaWindow uses it for the fixed rows, and takes the
// stored name instead when the row has a category beside it.
void DeriveSortCategory() {
  shell::AppState& app = shell::App();
  app.SortCategory = CategoryOfLabel(app.SortLabel);
}

void OpenSortCriteriaWindow(SortCriteriaWindow& w) {
  OpenCriteriaWindow(w, false);
}

void OpenLocationSortCriteriaWindow(SortCriteriaWindow& w) {
  OpenCriteriaWindow(w, true);
}

void RunSortCriteriaWindow(SortCriteriaWindow& w) {
  RunCriteriaWindow(w);
}

void RunLocationSortCriteriaWindow(SortCriteriaWindow& w) {
  RunCriteriaWindow(w);
}

void ChooseSortCriterion() {
  SortCriteriaWindow w;
  OpenSortCriteriaWindow(w);
  RunSortCriteriaWindow(w);
}

void ChooseLocationSortCriterion() {
  SortCriteriaWindow w;
  OpenLocationSortCriteriaWindow(w);
  RunLocationSortCriteriaWindow(w);
}

}  // namespace listings
