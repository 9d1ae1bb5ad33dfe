#pragma once
// Lookups in the read-only install directory.

#include <QString>

class Path {
public:
    virtual ~Path() = default;
    virtual QString root() const = 0;      // the install directory
    virtual QString assets() const = 0;    // "assets" under root
    virtual QString datas() const = 0;     // "datas" under assets
    virtual QString images() const = 0;    // "images" under assets
    virtual QString locales() const = 0;   // "locales" under assets
    virtual QString sounds() const = 0;    // "sounds" under assets
    virtual QString settings() const = 0;  // the file "settings.xml" under assets
};
