// Random bytes through the catalogue reader and the language-list reader: neither may crash,
// hang or keep the header's empty key, whatever the bytes.
#include <cstddef>
#include <cstdint>

#include "text/PoReader.h"
#include "text/Translator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QHash<QString, QString> dictionary = PoReader::read(bytes);
    if (dictionary.contains(QString())) __builtin_trap();
    for (const auto& [code, name] : Translator::readLanguageList(bytes))
        if (code.contains(QLatin1Char(',')) || name.contains(QLatin1Char(','))) __builtin_trap();
    return 0;
}
