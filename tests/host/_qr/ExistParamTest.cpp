/*
 * Checks that ExistParam takes a parameter's whole name in either case, so that neither a
 * shortened nor a similar name is found.
 */
#include "_qr/Qrddlgs.h"

#include <gtest/gtest.h>

namespace {

TEST(QrExistParam, FindsNamesAsTheCollectionDoesUpToTheLongestName) {
    const QString longest(255, QLatin1Char('P'));
    // This parameter is created too, so its false answer comes from the length, one past 255.
    const QString tooLong(256, QLatin1Char('P'));
    TParams params;
    params.CreateParam(ftString, QStringLiteral("P_CDFILIAL"));
    params.CreateParam(ftDate, QStringLiteral("P_DataIni"));
    params.CreateParam(ftString, longest);
    params.CreateParam(ftString, tooLong);

    const struct {
        QString name;
        bool found;
    } cases[] = {
        {"P_CDFILIAL", true}, {"p_cdfilial", true}, {"P_DATAINI", true}, {"P_TCDFILIAL", false},
        {"P_CDFILIA", false}, {QString(), false},   {longest, true},     {tooLong, false},
    };
    // The name is cut to keep the long ones from flooding the message.
    for (const auto& c : cases)
        EXPECT_EQ(Qrddlgs::ExistParam(params, c.name), c.found) << c.name.left(20).toStdString();
}

} // namespace
