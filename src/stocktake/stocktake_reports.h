#pragma once
// What a stocktake prints: a checklist of each location's expected objects for a stocktake on
// paper (number, name, normal location and a box to tick), and the result (the counts, the
// objects in the wrong place, those missing and the codes not on the register), on the
// listings' grid or as CSV.

#include "records/stocktake.h"
#include "reports/movement_reports.h"
#include "store/database.h"

namespace stocktake {

reports::MovementReport StocktakeChecklist(store::Database& db,
                                           const records::Stocktake& stocktake);
reports::MovementReport StocktakeResult(store::Database& db, const records::Stocktake& stocktake);

}  // namespace stocktake
