#pragma once

#include "_db/Params.h"

#include <QString>

// The report package's routines for the screens that run reports.
namespace Qrddlgs {

// True when the collection holds a parameter called `name`, letter case ignored as the
// collection finds names. Parameter names are at most 255 characters long, so a longer
// name is never found.
bool ExistParam(const TParams& params, const QString& name);

} // namespace Qrddlgs
