#pragma once
// A register made afresh from another one's rows: the program's own schema (the four specified
// tables, their indexes and every side table of this version) and, copied into it column by
// column, only the rows of the tables it knows. Nothing else of the other file comes along: no
// trigger, view, index or pragma of its own. A restore takes a back-up's register in this way.

#include <QString>

namespace store {

struct RebuildResult {
  enum class Problem {
    None,
    CannotOpen,   // the other file cannot be read as a register
    Newer,        // written by a later version of the program
    NotATable,    // one of the four is missing or is not a plain table (a view, a virtual table)
    NoKey,        // a table's key is not its INTEGER PRIMARY KEY `record`, or a side table's key
                  // column is missing
    Columns,      // one of the four has other columns than the catalogue's, in another order
    Rows,         // rows that the program's tables refuse (a duplicate name, a key that is no
                  // number)
    CannotWrite,  // the new file could not be written
  };
  Problem problem = Problem::None;
  QString table;  // the table the problem is in
  bool Ok() const { return problem == Problem::None; }
};

// The checks of RebuildRegister that need no copy: the version, and each table of the four and
// each side table a back-up carries a plain table with its key (and, for the four, the
// catalogue's columns). `source` is only read. What a back-up checks before it calls itself
// checked, so that it restores.
RebuildResult CheckRegisterShape(const QString& source);

// Makes the new register `target` (which must not exist) from the rows of `source`, which is
// only read. `target` is written without a journal: sync it before it takes a name anybody
// reads. On a failure `target` is removed.
RebuildResult RebuildRegister(const QString& source, const QString& target);

}  // namespace store
