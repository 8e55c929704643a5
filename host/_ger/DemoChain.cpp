#include "DemoChain.h"

namespace {
struct TBranchOutline {
    const char* name;
    int registerCount;
    int openingHour;
    int closingHour;
    bool closedOnSunday;
};

const TBranchOutline outlines[] = {
    {"Matriz Centro", 3, 8, 20, true},           {"Shopping Zona Sul", 2, 10, 22, false},
    {"Restaurante Beira-Mar", 4, 11, 23, false}, {"Quiosque Rodoviária", 2, 6, 18, false},
    {"Cantina Jardim Botânico", 2, 9, 17, true},
};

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

// Every person of the chain has a name of its own: the first names run through the list,
// the last names step through theirs.
TDemoPerson Person(int personIndex, int code) {
    const QString name =
        QStringLiteral("%1 %2").arg(QString::fromUtf8(firstNames[personIndex % firstNameCount]),
                                    QString::fromUtf8(lastNames[(personIndex * 5) % lastNameCount]));
    return {QStringLiteral("%1").arg(code, 4, 10, QLatin1Char('0')), name};
}
} // namespace

QList<TDemoBranch> TDemoChain::Branches() {
    QList<TDemoBranch> branches;
    int personIndex = 0;
    for (const TBranchOutline& outline : outlines) {
        const int number = int(branches.size()) + 1;
        TDemoBranch branch{QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0')),
                           QString::fromUtf8(outline.name),
                           outline.registerCount,
                           outline.openingHour,
                           outline.closingHour,
                           outline.closedOnSunday,
                           {},
                           {}};
        // One cashier more than registers, so that each register has its own on a full day.
        for (int i = 1; i <= outline.registerCount + 1; ++i)
            branch.operators.append(Person(personIndex++, number * 100 + i));
        for (int i = 1; i <= supervisorsPerBranch; ++i)
            branch.supervisors.append(Person(personIndex++, number * 100 + 50 + i));
        branches.append(branch);
    }
    return branches;
}

QString TDemoChain::RegisterCode(int number) {
    return QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'));
}

QString TDemoChain::RegisterName(int number) {
    return QStringLiteral("Caixa %1").arg(number, 2, 10, QLatin1Char('0'));
}
