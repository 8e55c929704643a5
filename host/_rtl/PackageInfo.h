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

// A package that a package requires, with the version of it that the package was built
// against.
struct TPackageRequirement {
    const char* name;
    const char* version;
};

// Versions are dotted numbers ("1.0", "1.2.3"). A package serves every package built against
// a version of it from compatVersion up to its own version.
struct TPackageInfoTable {
    int version; // of this table's layout: PackageInfoVersion
    const char* name;
    const char* packageVersion;
    const char* compatVersion;
    const TPackageRequirement* requiredPackages; // in load order, ends with a null name
    const char* const* units;                    // null-terminated
    const TPackageScreen* screens;               // ends with an entry whose caption is null; may be null
};

typedef const TPackageInfoTable* (*TGetPackageInfoTableProc)();
typedef void (*TPackageProc)();
}

inline constexpr int PackageInfoVersion = 2;
