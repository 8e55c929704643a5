#pragma once

#include <QDate>
#include <QDateTime>

// The date and time the suite goes by: today for the date presets and the calendar, the moment
// a report is issued. The machine's clock, unless a test has fixed the moment, so that what
// depends on today comes out the same on any day the tests run.
namespace Clock {

QDateTime Now();
QDate Today();

// From now on Now() is `moment` and Today() its date; an invalid moment gives the machine's
// clock back.
void Fix(const QDateTime& moment);

} // namespace Clock
