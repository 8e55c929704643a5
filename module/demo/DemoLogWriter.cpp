// Run at build time: writes the rows of the demonstration's access-control log as the SQL script
// that the package carries in its resources (demo/20-LOGCTRLACES-linhas.sql), after the table's
// own script (demo/10-LOGCTRLACES.sql).
//
// The log covers every register of every branch of the demonstration chain, within opening
// hours, over the 19 weeks up to a Saturday; each row keeps its day as the number of days before
// that Saturday. When the database is written, the script moves the rows to the Saturday that
// ends the week of its last day and keeps the four months up to that day: every row keeps its
// weekday (branches closed on Sunday stay closed), and the same day always gives the same log.
//
//   acl47100_demo_log OUTPUT.sql
#include "_ger/DemoChain.h"
#include "lookups/OperationCodes.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTextStream>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
struct TPerson {
    QString code;
    QString name;
};

// How a branch works, beside what the chain says of it.
struct TBranchDay {
    TDemoBranch branch;
    int openingHour;
    int closingHour;
    bool closedOnSunday;
    QList<TPerson> operators;
    QList<TPerson> supervisors; // who authorise the controlled operations
};

// When in the register's day an operation happens.
enum class TMoment { Opening, AfterOpening, BeforeClosing, Closing, AnyTime };

struct TFrequency {
    double perRegisterDay; // how often, on average, in a register's working day
    TMoment moment = TMoment::AnyTime;
};

// How often the operations come up; the others of the catalogue, now and then.
const QHash<QString, TFrequency>& frequencies() {
    static const QHash<QString, TFrequency> table = {
        {"TRO_OPE", {0.12}},
        {"DEV_ITE", {0.05}},
        {"CAN_CUP", {0.06}},
        {"CAN_ULT", {0.30}},
        {"CAN_GEN", {0.10}},
        {"CAN_MES", {0.03}},
        {"CON_SAL", {0.02}},
        {"CUP_DES", {0.07}},
        {"CON_PRE", {0.04}},
        {"SAN_CXA", {0.25}},
        {"SUP_CXA", {0.06}},
        {"LEI_X", {0.30, TMoment::AfterOpening}},
        {"RED_Z", {1.0, TMoment::BeforeClosing}},
        {"ABR_GAV", {0.25}},
        {"OBS_PED", {0.03}},
        {"FEC_CXA", {1.0, TMoment::Closing}},
        {"BLO_CXA", {0.03}},
        {"LIB_MES", {0.02}},
        {"RET_COV", {0.02}},
        {"RET_TAX", {0.03}},
        {"AGR_MES", {0.02}},
        {"TRA_MES", {0.03}},
        {"TRA_PRO", {0.02}},
        {"PES_PRO", {0.02}},
        {"PAR_CNT", {0.03}},
        {"ABE_CXA", {1.0, TMoment::Opening}},
        {"TRO_MER", {0.02}},
        {"DES_GEN", {0.04}},
        // the rarest
        {"CAN_AGR", {0.005}},
        {"REL_PRO", {0.005}},
        {"IMP_TAB", {0.002}},
        {"CUP_ACR", {0.005}},
        {"TRA_SAL_DEV_SAL", {0.002}},
        {"BLO_PRO_DBQ_PRO", {0.003}},
        {"BLO_DIS", {0.002}},
        {"MEN_PRO", {0.005}},
    };
    return table;
}

TFrequency frequencyOf(const QString& code) {
    return frequencies().value(code, {0.01});
}

struct THours {
    int opening;
    int closing;
    bool closedOnSunday;
};
// By branch, in the chain's order.
const THours hours[] = {{8, 20, true}, {10, 22, false}, {11, 23, false}, {6, 18, false}, {9, 17, true}};

const char* const firstNames[] = {"Ana",      "Bruno",    "Carla",   "Diego",    "Eduarda", "Fábio",
                                  "Gabriela", "Henrique", "Isabela", "João",     "Karina",  "Lucas",
                                  "Mariana",  "Nelson",   "Otávio",  "Patrícia", "Rafael",  "Sabrina",
                                  "Tiago",    "Vanessa",  "Wagner",  "Yasmin",   "Cláudio", "Débora",
                                  "Márcio",   "Renata",   "Sérgio",  "Tânia"};
const char* const lastNames[] = {"Silva",  "Santos",    "Oliveira", "Souza",      "Pereira",
                                 "Costa",  "Rodrigues", "Almeida",  "Nascimento", "Lima",
                                 "Araújo", "Fernandes", "Carvalho"};
constexpr int firstNameCount = sizeof(firstNames) / sizeof(firstNames[0]);
constexpr int lastNameCount = sizeof(lastNames) / sizeof(lastNames[0]);
constexpr int supervisorsPerBranch = 2;

// Every person of the chain has a name of its own: the first names run through the list, the
// last names step through theirs.
TPerson person(int personIndex, int code) {
    const QString name =
        QStringLiteral("%1 %2").arg(QString::fromUtf8(firstNames[personIndex % firstNameCount]),
                                    QString::fromUtf8(lastNames[(personIndex * 5) % lastNameCount]));
    return {QStringLiteral("%1").arg(code, 4, 10, QLatin1Char('0')), name};
}

QList<TBranchDay> branchDays() {
    QList<TBranchDay> days;
    int personIndex = 0;
    const QList<TDemoBranch> branches = TDemoChain::Branches();
    for (int b = 0; b < branches.size(); ++b) {
        const THours& open = hours[b % (sizeof(hours) / sizeof(hours[0]))];
        TBranchDay day{branches[b], open.opening, open.closing, open.closedOnSunday, {}, {}};
        const int number = b + 1;
        // One cashier more than registers, so that each register has its own on a full day.
        for (int i = 1; i <= day.branch.registerCount + 1; ++i)
            day.operators.append(person(personIndex++, number * 100 + i));
        for (int i = 1; i <= supervisorsPerBranch; ++i)
            day.supervisors.append(person(personIndex++, number * 100 + 50 + i));
        days.append(day);
    }
    return days;
}

constexpr quint32 seed = 471;
// The Saturday the rows are counted back from, and how far back they go.
const QDate anchor(2000, 1, 1);
constexpr int daysOfHistory = 19 * 7;
// Rows this many days before the Saturday are kept whatever day the database is written on:
// the Saturday is at most 6 days after it, and four months at most 123 days before.
constexpr int alwaysKeptFrom = 7;
constexpr int alwaysKeptTo = 119;

struct TEntry {
    int daysBefore;
    QString time;
    const TBranchDay* branch;
    int registerNumber;
    QString operation;
    const TPerson* cashier;
    const TPerson* supervisor;
    QString note; // null when there is none
};

// A register that worked on a day, with the cashier who ran it.
struct TRegisterDay {
    QDate date;
    const TBranchDay* branch;
    int registerNumber;
    const TPerson* cashier;
};

class TLogBuilder {
public:
    explicit TLogBuilder(QRandomGenerator& random)
        : random_(random) {}

    bool Works(const TBranchDay& branch, int registerNumber, const QDate& date) {
        const int weekday = date.dayOfWeek();
        if (weekday == Qt::Sunday && branch.closedOnSunday)
            return false;
        // The first register opens every day; the others open for the busy days.
        const bool busy = weekday >= Qt::Friday;
        return registerNumber == 1 || random_.generateDouble() < (busy ? 0.45 : 0.08);
    }

    void AddDay(const TRegisterDay& day) {
        const bool busy = day.date.dayOfWeek() >= Qt::Friday;
        for (const char* code : operationCodes) {
            const TFrequency frequency = frequencyOf(QString::fromLatin1(code));
            const double rate =
                frequency.perRegisterDay * (busy && frequency.moment == TMoment::AnyTime ? 1.3 : 1.0);
            const int count = int(rate) + (random_.generateDouble() < rate - std::floor(rate) ? 1 : 0);
            for (int i = 0; i < count; ++i)
                Add(day, QString::fromLatin1(code));
        }
    }

    void Add(const TRegisterDay& day, const QString& code) {
        const TBranchDay& branch = *day.branch;
        const QList<TPerson>& supervisors = branch.supervisors;
        entries_.append({int(day.date.daysTo(anchor)),
                         TimeOf(branch, frequencyOf(code).moment).toString("HH:mm:ss"), day.branch,
                         day.registerNumber, code, day.cashier,
                         &supervisors[random_.bounded(int(supervisors.size()))], NoteFor(code)});
    }

    QList<TEntry> TakeEntries() { return std::exchange(entries_, {}); }

private:
    QTime TimeOf(const TBranchDay& branch, TMoment moment) {
        const int opening = branch.openingHour * 60;
        const int closing = branch.closingHour * 60;
        const auto within = [this](int from, int to) {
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
        return {};
    }

    QRandomGenerator& random_;
    QList<TEntry> entries_;
};

QList<TEntry> generate(const QList<TBranchDay>& branches) {
    QRandomGenerator random(seed);
    TLogBuilder builder(random);
    QList<TRegisterDay> days;
    for (QDate date = anchor.addDays(-daysOfHistory + 1); date <= anchor; date = date.addDays(1)) {
        for (const TBranchDay& branch : branches) {
            // The cashiers take turns at the registers, one cashier a register.
            const int cashierCount = int(branch.operators.size());
            const int firstCashier = random.bounded(cashierCount);
            for (int number = 1; number <= branch.branch.registerCount; ++number) {
                if (!builder.Works(branch, number, date))
                    continue;
                const TPerson* cashier = &branch.operators[(firstCashier + number - 1) % cashierCount];
                days.append({date, &branch, number, cashier});
                builder.AddDay(days.last());
            }
        }
    }
    QList<TEntry> entries = builder.TakeEntries();

    // The rarest operations may not have come up by chance, or only where the four months may
    // leave them out; each is logged at least once within them.
    QList<TRegisterDay> keptDays;
    for (const TRegisterDay& day : days)
        if (const qint64 before = day.date.daysTo(anchor); before >= alwaysKeptFrom && before <= alwaysKeptTo)
            keptDays.append(day);
    for (const char* code : operationCodes) {
        const auto kept = [&](const TEntry& entry) {
            return entry.operation == QLatin1String(code) && entry.daysBefore >= alwaysKeptFrom &&
                   entry.daysBefore <= alwaysKeptTo;
        };
        if (std::any_of(entries.cbegin(), entries.cend(), kept))
            continue;
        builder.Add(keptDays[random.bounded(int(keptDays.size()))], QString::fromLatin1(code));
        entries.append(builder.TakeEntries());
    }
    std::stable_sort(entries.begin(), entries.end(), [](const TEntry& a, const TEntry& b) {
        return a.daysBefore != b.daysBefore ? a.daysBefore > b.daysBefore : a.time < b.time;
    });
    return entries;
}

QString sqlText(const QString& text) {
    if (text.isNull())
        return QStringLiteral("NULL");
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}

// SQLite takes a statement of up to a million bytes: the rows go in blocks.
constexpr int rowsPerInsert = 400;

void writeScript(QTextStream& out, const QList<TEntry>& entries) {
    out << "-- Written at build time by acl47100_demo_log (module/demo/DemoLogWriter.cpp).\n"
           "-- The rows come "
        << daysOfHistory
        << " days back from a Saturday; DIAS counts the days before it.\n"
           "CREATE TEMP TABLE DEMO_LOG (DIAS INTEGER, HORA TEXT, CDFILIAL TEXT, CDCAIXA TEXT, IDCTRLACES "
           "TEXT,\n"
           "    CDOPERADOR TEXT, NMOPERADOR TEXT, CDSUPERVISOR TEXT, NMSUPERVISOR TEXT, DSOBSERVACAO "
           "TEXT);\n";
    for (int i = 0; i < entries.size(); ++i) {
        const TEntry& e = entries[i];
        out << (i % rowsPerInsert == 0 ? "INSERT INTO DEMO_LOG VALUES\n" : ",\n");
        out << '(' << e.daysBefore << ", '" << e.time << "', " << sqlText(e.branch->branch.code) << ", "
            << sqlText(TDemoChain::RegisterCode(e.registerNumber)) << ", " << sqlText(e.operation) << ", "
            << sqlText(e.cashier->code) << ", " << sqlText(e.cashier->name) << ", "
            << sqlText(e.supervisor->code) << ", " << sqlText(e.supervisor->name) << ", " << sqlText(e.note)
            << ')';
        if (i % rowsPerInsert == rowsPerInsert - 1 || i == entries.size() - 1)
            out << ";\n";
    }
    out << "-- Onto the Saturday that ends the week of :ULTIMO_DIA, each row on its own weekday; the four\n"
           "-- months up to :ULTIMO_DIA stay, numbered in time order as the point of sale wrote them.\n"
           "INSERT INTO LOGCTRLACES (IDLOGCTRLACES, CDFILIAL, CDCAIXA, IDCTRLACES, DTCTRLACES, CDOPERADOR,\n"
           "    NMOPERADOR, CDSUPERVISOR, NMSUPERVISOR, DSOBSERVACAO)\n"
           "SELECT ROW_NUMBER() OVER (ORDER BY DT, ORDEM), CDFILIAL, CDCAIXA, IDCTRLACES, DT, CDOPERADOR,\n"
           "    NMOPERADOR, CDSUPERVISOR, NMSUPERVISOR, DSOBSERVACAO\n"
           "FROM (SELECT DATE(:ULTIMO_DIA, 'weekday 6', '-' || DIAS || ' days') || ' ' || HORA AS DT,\n"
           "        rowid AS ORDEM, * FROM DEMO_LOG)\n"
           "WHERE DT < DATE(:ULTIMO_DIA, '+1 day') AND DT >= DATE(:ULTIMO_DIA, '-4 months', '+1 day')\n"
           "ORDER BY DT, ORDEM;\n"
           "DROP TABLE DEMO_LOG;\n";
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: acl47100_demo_log SAIDA.sql\n");
        return 2;
    }
    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "acl47100_demo_log: %s\n", qPrintable(file.errorString()));
        return 1;
    }
    QTextStream out(&file);
    writeScript(out, generate(branchDays()));
    out.flush();
    if (!file.commit()) {
        std::fprintf(stderr, "acl47100_demo_log: %s\n", qPrintable(file.errorString()));
        return 1;
    }
    return 0;
}
