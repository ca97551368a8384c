#pragma once
// What every test of the museum's procedures stands on: a register of the listings' kind, the
// working day the procedures date their records with, the references they give, and after every
// path the check that each asset's LOCATION is where its last movement ends.

#include <QString>

#include "listings/listing_fixture.h"
#include "records/date.h"
#include "records/movements.h"
#include "shell/app_state.h"

namespace testing_support {

class ProcedureTest : public ListingTest {
 protected:
  void TearDown() override {
    EXPECT_TRUE(records::AssetsOutOfStep(Db()).isEmpty()) << "LOCATION ends every history";
    ListingTest::TearDown();
  }
  static records::Date Today() {
    return records::Date::FromShown(shell::App().WorkingDate).value_or(records::Date::Today());
  }
  // The reference the procedure of `kind` gives its `n`th record this year.
  static QString Ref(const char* kind, int n) {
    return QLatin1String(kind) + QStringLiteral("%1.%2").arg(Today().year).arg(n);
  }
};

}  // namespace testing_support
