// Random bytes through the number reader and writer: any text reads without a crash, and every
// number written reads back as the same number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "text/NumberText.h"

namespace {
void roundTrip(double v) {
    const double back = NumberText::toNumber(NumberText::fromNumber(v));
    if (std::isnan(v) ? !std::isnan(back) : back != v) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    roundTrip(NumberText::toNumber(text));
    if (size >= sizeof(double)) {
        double v;
        std::memcpy(&v, data, sizeof v);
        roundTrip(v);
    }
    return 0;
}
