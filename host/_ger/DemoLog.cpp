/*
 * Generates a made-up log of controlled operations for the months up to a given day. Generate
 * walks through the days, branches and registers; for each register that worked, TLogBuilder draws
 * how often each operation happened, at what time, under which supervisor and with what note.
 * Operations that never came up are then added once, and the whole is sorted by time. All draws
 * come from one generator with a fixed seed, so adding, removing or reordering a draw changes
 * everything generated after it.
 */
#include "DemoLog.h"

#include <QRandomGenerator>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// When in the register's day an operation happens.
enum class TMoment { Opening, AfterOpening, BeforeClosing, Closing, AnyTime };

// What drives the drawing of one kind of operation. A rate of 1.0 gives exactly one entry per
// register and day, as for opening and closing; 0.002 gives about one in 500 register days.
struct TOperation {
    const char* code;
    double perRegisterDay; // how often, on average, in a register's working day
    TMoment moment;
};

// The 46 controlled operations, in their catalogue order.
const TOperation operations[] = {
    {"TRO_OPE", 0.12, TMoment::AnyTime},          {"DEV_ITE", 0.05, TMoment::AnyTime},
    {"CAN_CUP", 0.06, TMoment::AnyTime},          {"CAN_ULT", 0.30, TMoment::AnyTime},
    {"CAN_GEN", 0.10, TMoment::AnyTime},          {"CAN_MES", 0.03, TMoment::AnyTime},
    {"CON_SAL", 0.02, TMoment::AnyTime},          {"CUP_DES", 0.07, TMoment::AnyTime},
    {"PRO_COM", 0.01, TMoment::AnyTime},          {"CON_PRE", 0.04, TMoment::AnyTime},
    {"REL_FIS", 0.01, TMoment::AnyTime},          {"ADM_TEF", 0.01, TMoment::AnyTime},
    {"SAN_CXA", 0.25, TMoment::AnyTime},          {"SUP_CXA", 0.06, TMoment::AnyTime},
    {"LEI_X", 0.30, TMoment::AfterOpening},       {"RED_Z", 1.0, TMoment::BeforeClosing},
    {"ABR_GAV", 0.25, TMoment::AnyTime},          {"OBS_PED", 0.03, TMoment::AnyTime},
    {"FEC_CXA", 1.0, TMoment::Closing},           {"BLO_CXA", 0.03, TMoment::AnyTime},
    {"LIB_MES", 0.02, TMoment::AnyTime},          {"RET_CON", 0.01, TMoment::AnyTime},
    {"RET_COV", 0.02, TMoment::AnyTime},          {"RET_TAX", 0.03, TMoment::AnyTime},
    {"AGR_MES", 0.02, TMoment::AnyTime},          {"CAN_AGR", 0.005, TMoment::AnyTime},
    {"TRA_MES", 0.03, TMoment::AnyTime},          {"TRA_PRO", 0.02, TMoment::AnyTime},
    {"REL_PRO", 0.005, TMoment::AnyTime},         {"PES_PRO", 0.02, TMoment::AnyTime},
    {"IMP_TAB", 0.002, TMoment::AnyTime},         {"POS_MES", 0.01, TMoment::AnyTime},
    {"RES_MES", 0.01, TMoment::AnyTime},          {"ALT_PES", 0.01, TMoment::AnyTime},
    {"PAR_CNT", 0.03, TMoment::AnyTime},          {"ABE_CXA", 1.0, TMoment::Opening},
    {"MUL_PRO", 0.01, TMoment::AnyTime},          {"TRO_MER", 0.02, TMoment::AnyTime},
    {"CUP_ACR", 0.005, TMoment::AnyTime},         {"TRA_SAL_DEV_SAL", 0.002, TMoment::AnyTime},
    {"BLO_PRO_DBQ_PRO", 0.003, TMoment::AnyTime}, {"REI_VEN", 0.01, TMoment::AnyTime},
    {"BLO_DIS", 0.002, TMoment::AnyTime},         {"MEN_PRO", 0.005, TMoment::AnyTime},
    {"SEL_CLI", 0.01, TMoment::AnyTime},          {"DES_GEN", 0.04, TMoment::AnyTime},
};

// Fixed, so the same branches and last day give the same log on each run.
constexpr quint32 seed = 471;
constexpr int monthsOfHistory = 4;

// A register that worked on a day, with the cashier who ran it.
struct TRegisterDay {
    // The pointers lead into the caller's list of branches, which must outlive this record.
    QDate date;
    const TDemoBranch* branch;
    int registerNumber;
    const TDemoPerson* cashier;
};

// Collects log entries. It shares the generator with Generate by reference, so both draw from the
// same sequence.
class TLogBuilder {
public:
    explicit TLogBuilder(QRandomGenerator& random)
        : random_(random) {}

    bool Works(const TDemoBranch& branch, int registerNumber, const QDate& date) {
        const int weekday = date.dayOfWeek();
        if (weekday == Qt::Sunday && branch.closedOnSunday)
            return false;
        // The first register opens every day; the others open for the busy days.
        const bool busy = weekday >= Qt::Friday;
        // Register 1 returns before any number is drawn. The others work on 45% of the days from
        // Friday to Sunday and on 8% of the rest.
        return registerNumber == 1 || random_.generateDouble() < (busy ? 0.45 : 0.08);
    }

    void AddDay(const TRegisterDay& day) {
        const bool busy = day.date.dayOfWeek() >= Qt::Friday;
        for (const TOperation& operation : operations) {
            // Only the operations spread over the day grow by 30% on busy days; opening, closing
            // and the like keep their rate.
            const double rate =
                operation.perRegisterDay * (busy && operation.moment == TMoment::AnyTime ? 1.3 : 1.0);
            // The whole part of the rate is certain and the fraction is the chance of one more. A
            // rate of 0.30 on a busy day becomes 0.39: no certain entry and a 39% chance of one. A
            // rate of 1.0 has no fraction and gives exactly 1.
            const int count = int(rate) + (random_.generateDouble() < rate - std::floor(rate) ? 1 : 0);
            for (int i = 0; i < count; ++i)
                Add(day, operation);
        }
    }

    void Add(const TRegisterDay& day, const TOperation& operation) {
        const TDemoBranch& branch = *day.branch;
        const QTime time = TimeOf(branch, operation.moment);
        const QList<TDemoPerson>& supervisors = branch.supervisors;
        // The stamp runs from year to second with fixed widths, so comparing stamps as text orders
        // them by time. The branch must have at least one supervisor, and the entry is given
        // pointers into the caller's branches.
        entries_.append({day.date.toString(QStringLiteral("yyyy-MM-dd")) + ' ' +
                             time.toString(QStringLiteral("HH:mm:ss")),
                         day.branch, day.registerNumber, QString::fromLatin1(operation.code), day.cashier,
                         &supervisors[random_.bounded(int(supervisors.size()))], NoteFor(operation.code)});
    }

    // Hands over the entries and leaves the builder empty, so a later call returns only what was
    // added since.
    QList<TDemoLogEntry> TakeEntries() { return std::exchange(entries_, {}); }

private:
    // Gives each moment its own window, so a register's day always reads in order. For a branch
    // open from 8 to 22: opening 8:00 to 8:09, after opening 8:10 to 8:39, any time 8:40 to 21:29,
    // before closing 21:30 to 21:44, closing 21:48 to 21:59. The branch must be open for more than
    // 70 minutes, or the middle window is empty, and must close by 24.
    QTime TimeOf(const TDemoBranch& branch, TMoment moment) {
        const int opening = branch.openingHour * 60;
        const int closing = branch.closingHour * 60;
        const auto within = [this](int from, int to) {
            // The upper end is excluded.
            return from + int(random_.bounded(to - from));
        };
        int minute = 0;
        switch (moment) {
        case TMoment::Opening:
            minute = within(opening, opening + 10);
            break;
        case TMoment::AfterOpening:
            minute = within(opening + 10, opening + 40);
            break;
        case TMoment::BeforeClosing:
            minute = within(closing - 30, closing - 15);
            break;
        case TMoment::Closing:
            minute = within(closing - 12, closing);
            break;
        case TMoment::AnyTime:
            minute = within(opening + 40, closing - 30);
            break;
        }
        return QTime(minute / 60, minute % 60, int(random_.bounded(60)));
    }

    QString Pick(std::initializer_list<const char*> texts) {
        return QString::fromUtf8(texts.begin()[random_.bounded(int(texts.size()))]);
    }

    QString Amount(int steps) {
        // A multiple of 50 from 50 up to 50 times the steps: 16 steps reach R$ 800,00 and 6 reach
        // R$ 300,00.
        return QStringLiteral("R$ %1,00").arg(50 * (1 + int(random_.bounded(steps))));
    }

    QString NoteFor(const QString& code) {
        if (code == QLatin1String("SAN_CXA"))
            return QStringLiteral("Sangria de ") + Amount(16);
        if (code == QLatin1String("SUP_CXA"))
            return QStringLiteral("Suprimento de troco ") + Amount(6);
        if (code == QLatin1String("CAN_ULT"))
            return Pick(
                {"Item registrado em duplicidade", "Cliente desistiu do item", "Produto lançado errado"});
        if (code == QLatin1String("CAN_CUP"))
            return Pick({"Cliente desistiu da compra", "Erro na forma de pagamento"});
        if (code == QLatin1String("DEV_ITE"))
            return Pick({"Produto com defeito", "Troca por outro tamanho"});
        if (code == QLatin1String("ABR_GAV"))
            return Pick({"Troco para cliente", "Conferência de valores"});
        if (code == QLatin1String("CUP_DES"))
            return Pick({"Desconto de 5%", "Desconto de 10% para cliente fidelidade"});
        if (code == QLatin1String("TRO_OPE"))
            return QStringLiteral("Troca de turno");
        // The remaining operations have no note.
        return {};
    }

    QRandomGenerator& random_;
    QList<TDemoLogEntry> entries_;
};
} // namespace

QList<TDemoLogEntry> TDemoLog::Generate(const QList<TDemoBranch>& branches, const QDate& lastDay) {
    QRandomGenerator random(seed);
    TLogBuilder builder(random);
    QList<TRegisterDay> days;
    // The first day is the one after the same date four months earlier: for a last day of 10 May,
    // the log starts on 11 January.
    for (QDate date = lastDay.addMonths(-monthsOfHistory).addDays(1); date <= lastDay;
         date = date.addDays(1)) {
        for (const TDemoBranch& branch : branches) {
            // The cashiers take turns at the registers, one cashier a register.
            const int cashierCount = int(branch.operators.size());
            // Drawn once per branch and day, even if few registers work. The branch needs at least
            // one operator, since the count is also the divisor below.
            const int firstCashier = random.bounded(cashierCount);
            for (int number = 1; number <= branch.registerCount; ++number) {
                if (!builder.Works(branch, number, date))
                    continue;
                // Counts on from the first cashier and wraps round: with 3 cashiers and a first
                // index of 2, registers 1, 2 and 3 get indexes 2, 0 and 1. Nobody runs two
                // registers while there are at least as many cashiers as registers.
                const TDemoPerson* cashier = &branch.operators[(firstCashier + number - 1) % cashierCount];
                days.append({date, &branch, number, cashier});
                builder.AddDay(days.last());
            }
        }
    }
    QList<TDemoLogEntry> entries = builder.TakeEntries();

    // The rarest operations may not have come up by chance; each is logged at least once.
    for (const TOperation& operation : operations) {
        const auto logged = [&](const TDemoLogEntry& entry) {
            return entry.operation == QLatin1String(operation.code);
        };
        // With no working day at all there is nothing to attach an entry to, and the log stays
        // empty.
        if (days.isEmpty() || std::any_of(entries.cbegin(), entries.cend(), logged))
            continue;
        // Picks a register day that really occurred, so the entry fits its branch, cashier and
        // opening hours. The builder was emptied before, so the next line takes just this entry.
        builder.Add(days[random.bounded(int(days.size()))], operation);
        entries.append(builder.TakeEntries());
    }
    // Needed because entries were made register by register and the late additions sit at the end.
    // Being stable, the sort keeps entries of the same second in the order they were generated.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TDemoLogEntry& a, const TDemoLogEntry& b) { return a.stamp < b.stamp; });
    return entries;
}
