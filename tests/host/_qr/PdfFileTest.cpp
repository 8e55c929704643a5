#include "_qr/PdfFile.h"
#include "_rtl/Exceptions.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include <string>

namespace {

// A disk that fills up after so many bytes.
class TFullDevice : public QIODevice {
public:
    explicit TFullDevice(qint64 room)
        : room_(room) {
        open(QIODevice::WriteOnly);
        setErrorString(QStringLiteral("Não há espaço no dispositivo"));
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override {
        if (size > room_)
            return -1;
        room_ -= size;
        return size;
    }

private:
    qint64 room_;
};

// A few objects, some numbered before and written after the ones that refer to them.
void WriteSome(TPdfFile& file, int streams) {
    const int catalog = file.Reserve();
    const int pages = file.Reserve();
    for (int i = 0; i < streams; ++i)
        file.WriteStream(file.Reserve(), "/Index " + QByteArray::number(i),
                         std::string(size_t(20000 + i), char('a' + i % 26)));
    file.WriteObject(pages, "<</Type/Pages/Count 0/Kids[]>>");
    file.WriteObject(catalog, "<</Type/Catalog/Pages 2 0 R>>");
    const int info = file.Reserve();
    file.WriteObject(info, "<<>>");
    file.Finish(catalog, info);
}

// Written beside or on the caller's thread, the same objects make the same file; a device that
// fails stops the writing with its reason, on either.
TEST(QrPdfFile, WritesTheSameFileOnItsOwnThreadOrNotAndRaisesADevicesFailure) {
    QByteArray files[2];
    for (const bool beside : {false, true}) {
        SCOPED_TRACE(beside ? "beside" : "on the caller's thread");
        QBuffer buffer(&files[beside]);
        buffer.open(QIODevice::WriteOnly);
        TPdfFile file(buffer, beside);
        WriteSome(file, 30);
        EXPECT_TRUE(files[beside].startsWith("%PDF-1.4\n"));
        EXPECT_TRUE(files[beside].endsWith("%%EOF\n"));

        TFullDevice full(2000);
        TPdfFile failing(full, beside);
        try {
            WriteSome(failing, 30);
            ADD_FAILURE() << "no failure raised";
        } catch (const Exception& failure) {
            EXPECT_EQ(failure.Message(),
                      "Não foi possível gravar o arquivo do relatório: Não há espaço no dispositivo.");
        }
    }
    EXPECT_EQ(files[0], files[1]);

    // An object numbered and never written leaves the file incomplete, which is said.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TPdfFile file(buffer);
    const int catalog = file.Reserve();
    file.Reserve();
    file.WriteObject(catalog, "<<>>");
    EXPECT_THROW(file.Finish(catalog, catalog), Exception);
}

} // namespace
