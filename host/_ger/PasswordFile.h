#pragma once

#include <QString>

// The password held in the first line of `path`. The file must be a regular file owned by
// the current user, with no permission for group or others; otherwise Exception is raised
// naming the file and the reason, and never anything of its content.
QString ReadPasswordFile(const QString& path);
