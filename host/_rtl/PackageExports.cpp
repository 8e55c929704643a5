/*
 * Runs the units' steps for loading and unloading a package, skipping null ones; an exception from
 * one step stops the rest.
 */
#include "PackageExports.h"

#include <iterator>

void RunUnitInitialization(std::initializer_list<TUnitEntry> units) {
    for (const TUnitEntry& unit : units)
        if (unit.initialization)
            unit.initialization();
}

void RunUnitFinalization(std::initializer_list<TUnitEntry> units) {
    for (auto unit = std::rbegin(units); unit != std::rend(units); ++unit)
        if (unit->finalization)
            unit->finalization();
}
