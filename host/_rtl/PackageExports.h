#pragma once

#include "PackageInfo.h"
#include "PackageRegistry.h"
#include "_rtl/SuiteVersion.h"

#include <initializer_list>

#define RTL_PACKAGE_EXPORT extern "C" __attribute__((visibility("default")))

// A suite package required by a package, at the version of it that this build compiles against.
#define RTL_SUITE_PACKAGE(name)                                                                              \
    { (name), SUITE_PACKAGE_VERSION }

// A unit of a package with its load-time and unload-time steps (either may be null).
struct TUnitEntry {
    const char* name;
    void (*initialization)();
    void (*finalization)();
};

// Load-time steps in the units' order; unload-time steps in the reverse order.
void RunUnitInitialization(std::initializer_list<TUnitEntry> units);
void RunUnitFinalization(std::initializer_list<TUnitEntry> units);

// Defines a package's library entry point and its protocol routines GetPackageInfoTable,
// Initialize and Finalize. `info` is the package's TPackageInfoTable; the remaining
// arguments are its TUnitEntry values, in the order their load-time steps run.
#define RTL_DEFINE_PACKAGE(info, ...)                                                                        \
    namespace {                                                                                              \
    const TPackageEntryPoint packageEntryPoint(&(info));                                                     \
    }                                                                                                        \
    RTL_PACKAGE_EXPORT const TPackageInfoTable* GetPackageInfoTable() {                                      \
        return &(info);                                                                                      \
    }                                                                                                        \
    RTL_PACKAGE_EXPORT void Initialize() {                                                                   \
        RunUnitInitialization({__VA_ARGS__});                                                                \
    }                                                                                                        \
    RTL_PACKAGE_EXPORT void Finalize() {                                                                     \
        RunUnitFinalization({__VA_ARGS__});                                                                  \
    }
