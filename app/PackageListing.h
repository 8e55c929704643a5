#pragma once

#include "_rtl/PackageLoader.h"

#include <QTextStream>

// Writes, for each package found, its name and version, the packages it requires in their order
// with the version of each it was built against, and its units; a package that cannot be read is named on
// `errors` with the reason.
void ListPackages(const TPackageLoader& loader, QTextStream& out, QTextStream& errors);
