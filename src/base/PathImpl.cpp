/*
 * Keeps the install directory without trailing slashes, except a lone "/".
 */
#include "base/PathImpl.h"

PathImpl::PathImpl(QString installDir) : root_(std::move(installDir)) {
    while (root_.size() > 1 && root_.endsWith('/')) root_.chop(1);
}
