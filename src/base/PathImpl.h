/*
 * Holds only the root and builds the other paths from it at each call, so the subfolders follow
 * assets(). Nothing here checks that a folder exists; the appended names rely on the trimmed root.
 */
#pragma once
// Path resolved against the app's install directory.

#include "base/Path.h"

class PathImpl final : public Path {
public:
    explicit PathImpl(QString installDir);

    QString root() const override { return root_; }
    QString assets() const override { return root_ + "/assets"; }
    QString datas() const override { return assets() + "/datas"; }
    QString images() const override { return assets() + "/images"; }
    QString locales() const override { return assets() + "/locales"; }
    QString sounds() const override { return assets() + "/sounds"; }
    QString settings() const override { return assets() + "/settings.xml"; }

private:
    QString root_;
};
