/*
 * Builds the fixed list of demonstration branches and formats the codes and names of their
 * registers, with zeros in front to fill each code's width.
 */
#include "DemoChain.h"

namespace {
struct TBranchOutline {
    const char* name;
    int registerCount;
};

const TBranchOutline outlines[] = {
    {"Matriz Centro", 3},       {"Shopping Zona Sul", 2},       {"Restaurante Beira-Mar", 4},
    {"Quiosque Rodoviária", 2}, {"Cantina Jardim Botânico", 2},
};
} // namespace

QList<TDemoBranch> TDemoChain::Branches() {
    QList<TDemoBranch> branches;
    for (const TBranchOutline& outline : outlines) {
        // Numbers follow the order of the table, so inserting an outline in the middle changes the
        // codes after it: the third is "0003".
        const int number = int(branches.size()) + 1;
        branches.append({QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0')),
                         QString::fromUtf8(outline.name), outline.registerCount});
    }
    return branches;
}

QString TDemoChain::RegisterCode(int number) {
    return QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'));
}

QString TDemoChain::RegisterName(int number) {
    return QStringLiteral("Caixa %1").arg(number, 2, 10, QLatin1Char('0'));
}
