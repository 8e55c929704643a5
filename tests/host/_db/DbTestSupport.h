#pragma once

#include "_rtl/Exceptions.h"

#include <QString>

// The message of the Exception that `action` raises; empty when it raises none.
template <typename Action> QString MessageOf(Action&& action) {
    try {
        action();
    } catch (const Exception& failure) {
        return failure.Message();
    }
    return QString();
}
