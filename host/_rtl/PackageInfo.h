#pragma once

// The description that every package gives through its exported GetPackageInfoTable.
// Plain C data, so that the host can read it from a library built apart from it.
extern "C" {

// A screen that a package offers in the host's menu; the host calls the package's exported
// routine named entryRoutine (no arguments, no result) when the user picks it.
struct TPackageScreen {
    const char* menu;
    const char* caption;
    const char* entryRoutine;
};

struct TPackageInfoTable {
    int version;
    const char* name;
    const char* const* requiredPackages; // in load order, null-terminated
    const char* const* units;            // null-terminated
    const TPackageScreen* screens;       // ends with an entry whose caption is null; may be null
};

typedef const TPackageInfoTable* (*TGetPackageInfoTableProc)();
typedef void (*TPackageProc)();
}

inline constexpr int PackageInfoVersion = 1;
