#include "Exceptions.h"

Exception::Exception(QString message)
    : message_(std::move(message))
    , utf8_(message_.toUtf8()) {}

// Out of line, so that the type's identity lives in _rtl and a failure raised in one package
// is caught by type in another.
Exception::~Exception() = default;

const char* Exception::what() const noexcept {
    return utf8_.constData();
}

EAbort::EAbort()
    : Exception(QStringLiteral("Operação interrompida.")) {}

EAbort::~EAbort() = default;

void Abort() {
    throw EAbort();
}
