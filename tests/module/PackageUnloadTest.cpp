// The packages' unload, in a process that links none of them: only the loader holds them, so
// once it releases them nothing may keep them mapped.
#include "ModuleHostProbe.h"

#include <QApplication>
#include <QLibrary>
#include <QList>
#include <QMetaType>
#include <QString>
#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

const char* const modulePackages[] = {"Pkg_acl47100", "_mrv", "_qr", "_lib", "_ger", "_frm", "_db"};
// The probe links these two, as the host program does; they go when the probe goes.
const char* const hostPackages[] = {"_vcl", "_rtl"};

bool IsMapped(const char* package) {
    const QByteArray file = QByteArray(RETAGUARDA_PACKAGES_DIR "/") + package + ".so";
    void* handle = dlopen(file.constData(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

// The custom types registered with Qt whose description lies in no loaded library: Qt keeps
// what a library registered after the library is gone, and reads it at the next look-up.
QList<int> TypesLeftBehind() {
    QList<int> left;
    // Qt numbers the types it is given one after another from QMetaType::User on, and this
    // program takes none back: the first number not given ends the list.
    for (int id = QMetaType::User + 1; QMetaType::isRegistered(id); ++id) {
        Dl_info where{};
        if (!dladdr(QMetaType(id).iface(), &where))
            left.append(id);
    }
    return left;
}

const char* const loadTimeState =
    "frmLogCtrlAces=null boIdCriado=0 boPrimVez=0 stFilial='' stCaixa='' stPermissao=''";

struct Probe {
    QLibrary library{QStringLiteral(MODULE_HOST_PROBE)};
    template <class F> F* Resolve(const char* name) {
        auto routine = reinterpret_cast<F*>(library.resolve(name));
        EXPECT_NE(routine, nullptr) << name << ": " << library.errorString().toStdString();
        return routine;
    }
};

TEST(PackageUnload, TheLastReleaseUnmapsEveryPackageAndTheNextLoadStartsAtTheLoadTimeValues) {
    for (const char* package : modulePackages)
        ASSERT_FALSE(IsMapped(package)) << package;
    Probe probe;
    ASSERT_TRUE(probe.library.load()) << probe.library.errorString().toStdString();
    auto start = probe.Resolve<decltype(ProbeStart)>("ProbeStart");
    auto stop = probe.Resolve<decltype(ProbeStop)>("ProbeStop");
    auto load = probe.Resolve<decltype(ProbeLoad)>("ProbeLoad");
    auto unload = probe.Resolve<decltype(ProbeUnload)>("ProbeUnload");
    auto error = probe.Resolve<decltype(ProbeError)>("ProbeError");
    auto iniProc = probe.Resolve<decltype(ProbeIniProc)>("ProbeIniProc");
    auto closeScreens = probe.Resolve<decltype(ProbeCloseScreens)>("ProbeCloseScreens");
    auto pickFirstOperation = probe.Resolve<decltype(ProbePickFirstOperation)>("ProbePickFirstOperation");
    auto moduleState = probe.Resolve<decltype(ProbeModuleState)>("ProbeModuleState");
    auto registered = probe.Resolve<decltype(ProbeRegisteredPackages)>("ProbeRegisteredPackages");
    ASSERT_FALSE(HasFailure());

    start(RETAGUARDA_PACKAGES_DIR);
    EXPECT_STREQ(registered(), "_rtl,_vcl");
    // The module alone; then beside the base screen's package, which the host loaded as well
    // and keeps after the module goes; then alone again.
    for (const char* heldBeside :
         {static_cast<const char*>(nullptr), "_frm", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(heldBeside ? heldBeside : "alone");
        ASSERT_TRUE(load("Pkg_acl47100")) << error();
        if (heldBeside) {
            ASSERT_TRUE(load(heldBeside)) << error();
        }
        EXPECT_STREQ(registered(), "Pkg_acl47100,_db,_frm,_ger,_lib,_mrv,_qr,_rtl,_vcl");
        EXPECT_STREQ(moduleState(), loadTimeState);

        iniProc();
        EXPECT_STREQ(moduleState(),
                     "frmLogCtrlAces=set boIdCriado=1 boPrimVez=1 stFilial='T' stCaixa='T' stPermissao='T'");
        // What the screen registers with Qt as it is used must not outlive the package.
        EXPECT_STREQ(pickFirstOperation(), "TRO_OPE");
        ASSERT_TRUE(closeScreens());

        ASSERT_TRUE(unload("Pkg_acl47100")) << error();
        EXPECT_FALSE(IsMapped("Pkg_acl47100")) << "the module is still mapped after its release";
        if (heldBeside) {
            EXPECT_TRUE(IsMapped(heldBeside));
            EXPECT_STREQ(registered(), "_db,_frm,_ger,_mrv,_qr,_rtl,_vcl");
            ASSERT_TRUE(unload(heldBeside)) << error();
        }
        for (const char* package : modulePackages)
            EXPECT_FALSE(IsMapped(package)) << package << " is still mapped after its last release";
        EXPECT_STREQ(registered(), "_rtl,_vcl");
        EXPECT_EQ(TypesLeftBehind(), QList<int>());
    }
    stop();

    ASSERT_TRUE(probe.library.unload());
    for (const char* package : hostPackages)
        EXPECT_FALSE(IsMapped(package)) << package << " is still mapped after its last release";
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
