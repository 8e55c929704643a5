#pragma once

#include <QString>

// The one place where a secret is taken out of a text meant for the user or a log: every
// message built from a database engine's error passes through here before it is shown.
// Each occurrence of `secret` that stands as itself becomes a run of asterisks of fixed
// length, so that not even the secret's length shows; letters of the secret inside a longer
// word ("x" in "inexistente") are that word's own and stay. An empty secret leaves the text
// as it is.
QString ScrubSecret(const QString& text, const QString& secret);
