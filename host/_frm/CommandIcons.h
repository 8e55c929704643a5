#pragma once

#include <QIcon>

// The pictures of the report commands, drawn here rather than shipped as files.
namespace CommandIcons {
QIcon Print();
QIcon Preview();
QIcon Save();
} // namespace CommandIcons
