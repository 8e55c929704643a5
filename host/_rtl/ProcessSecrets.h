#pragma once

#include <QByteArray>

// What the process does so that the database password it holds goes nowhere else.
namespace ProcessSecrets {

// No core file after a crash: one holds the whole memory, password included. Also keeps
// other processes of the same user from reading this one's memory. Call at start, before any
// secret is read.
void KeepOutOfCoreDumps();

// Takes the variable out of the environment once its value has been read: no program started
// from here inherits it, and its text is wiped from the block the process started with, which
// the system shows to the user's other programs (/proc/PID/environ) whatever the environment
// holds now.
void ForgetEnvironmentVariable(const QByteArray& name);

} // namespace ProcessSecrets
