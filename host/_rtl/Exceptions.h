#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// A failure that carries a message for the user. Anything that goes wrong and has not yet
// been reported is raised as an Exception; the event boundary shows its message once.
class Exception : public std::exception {
public:
    explicit Exception(QString message);
    ~Exception() override;

    const QString& Message() const { return message_; }
    const char* what() const noexcept override;

private:
    QString message_;
    QByteArray utf8_;
};

// The silent failure: the action under way has already told the user what went wrong,
// so it ends quietly at the event boundary.
class EAbort : public Exception {
public:
    EAbort();
    ~EAbort() override;
};

// Ends the action under way without a message.
[[noreturn]] void Abort();
