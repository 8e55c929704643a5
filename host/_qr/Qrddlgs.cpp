/*
 * Answers whether a parameter exists, turning away names over 255 characters before searching the
 * collection.
 */
#include "Qrddlgs.h"

namespace Qrddlgs {
namespace {
constexpr qsizetype longestParamName = 255;
} // namespace

bool ExistParam(const TParams& params, const QString& name) {
    if (name.size() > longestParamName)
        return false;
    return params.FindParam(name) != nullptr;
}

} // namespace Qrddlgs
