/*
 * Turns two build macros into the texts the program shows; both must be string literals, because
 * QStringLiteral accepts nothing else.
 */
#include "shell/version.h"

namespace shell {

QString ProgramVersion() {
  return QStringLiteral(QUENDALE_VERSION);
}

QString BuildDate() {
  return QStringLiteral(QUENDALE_BUILD_DATE);
}

QString VersionAndBuild() {
  return ProgramVersion() + QStringLiteral(" [Build ") + BuildDate() + QLatin1Char(']');
}

QString LicenceLine() {
  return QStringLiteral("Free software under the GNU General Public License, version 3 or later");
}

}  // namespace shell
