/*
 * The fixed moment starts out invalid, so Now() and Today() follow the machine's clock until Fix()
 * sets it.
 */
#include "Clock.h"

namespace {
QDateTime& fixedMoment() {
    static QDateTime moment;
    return moment;
}
} // namespace

namespace Clock {

QDateTime Now() {
    const QDateTime& fixed = fixedMoment();
    return fixed.isValid() ? fixed : QDateTime::currentDateTime();
}

QDate Today() {
    return Now().date();
}

void Fix(const QDateTime& moment) {
    fixedMoment() = moment;
}

} // namespace Clock
