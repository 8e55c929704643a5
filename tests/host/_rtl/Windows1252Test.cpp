/*
 * Checks the conversion between Qt strings and Windows-1252 bytes in both directions.
 */
#include "TestSupport.h"

#include "_rtl/Windows1252.h"

#include <gtest/gtest.h>

TEST(Windows1252, RoundTripsTheSuitesTextsAndMarksWhatItCannotHold) {
    const QString text = QStringLiteral("Permisão: Função, Período, Não há — €5 “ok” Ÿ");
    const QByteArray bytes = EncodeWindows1252(text);
    EXPECT_EQ(bytes.size(), text.size());
    EXPECT_EQ(static_cast<unsigned char>(bytes[bytes.indexOf("5") - 1]), 0x80); // the euro sign
    EXPECT_EQ(DecodeWindows1252(bytes), text);
    EXPECT_EQ(DecodeWindows1252("\xe7\xe3o"), QStringLiteral("ção"));
    // Omega has no code in Windows-1252, so a question mark takes its place.
    EXPECT_EQ(EncodeWindows1252(QStringLiteral("Ω")), QByteArray("?"));
}
