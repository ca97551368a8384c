#pragma once
// The program's version and build date, from one place: the CMake project's version and the
// day it was configured (SOURCE_DATE_EPOCH when set, so a rebuild is identical). About, the
// command line, the package, the manual page and the metainfo all take them from there.

#include <QString>

namespace shell {

QString ProgramVersion();  // "1.01"
QString BuildDate();       // dd-mm-yyyy
// The version line of About and of `quendale --version`: "1.01 [Build dd-mm-yyyy]".
QString VersionAndBuild();
// The licence, in one line.
QString LicenceLine();

}  // namespace shell
