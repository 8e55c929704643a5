/*
 * Triggers the access-control log entry three times in a running host: a second trigger keeps the
 * same single form, and one after a close gives a visible form again.
 */
#include "HostWithModule.h"
#include "TestSupport.h"

#include "_vcl/TForm.h"

#include <QMdiArea>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

TEST_F(HostWithModule, MenuOpensTheScreenOnceAndAfterACloseANewOne) {
    EXPECT_TRUE(loader->IsLoaded("Pkg_acl47100"));
    QAction* entry = screenEntry();
    ASSERT_NE(entry, nullptr);

    entry->trigger();
    ASSERT_EQ(Application->Forms().size(), 1);
    QPointer<TForm> first = Application->Forms().first();
    EXPECT_EQ(first->objectName(), "frmLogCtrlAces");
    EXPECT_EQ(first->Caption(), "Log Controle de Acesso");
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(window->MdiArea()->activeSubWindow(), first->SubWindow());

    entry->trigger();
    EXPECT_EQ(Application->Forms(), QList<TForm*>{first.data()});

    first->Close();
    // The QPointer turns null when the form is destroyed, so this waits for the real deletion and
    // not just for hiding.
    EXPECT_TRUE(TestSupport::WaitFor([&] { return first.isNull(); }));
    entry->trigger();
    ASSERT_EQ(Application->Forms().size(), 1);
    EXPECT_NE(Application->Forms().first(), nullptr);
    EXPECT_TRUE(Application->Forms().first()->isVisible());
}

} // namespace
