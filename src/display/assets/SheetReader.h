#pragma once
// Lists a sheet's folder and reads and parses its description file on a thread of its own,
// started as soon as the folder is known, so that both overlap the GUI thread's work of setting
// up the display and showing the window. Whoever owns the reader outlives no application
// object: the thread is joined when the description is taken, and at the latest when the
// reader goes.

#include <QString>
#include <QStringList>
#include <future>
#include <optional>
#include <thread>

#include "display/assets/AssetSheet.h"

class SheetReader final {
public:
    // Lists `folder` and reads `<folder>/<name>.json`, the description of the sheet `name`.
    SheetReader(QString name, QString folder);
    ~SheetReader();
    SheetReader(const SheetReader&) = delete;
    SheetReader& operator=(const SheetReader&) = delete;

    const QString& name() const { return name_; }
    const QString& folder() const { return folder_; }
    // The folder's files as AssetManager::listFolder gives them, waiting for the listing if it
    // is not done; the folder is listed first, before the description is read.
    QStringList files();
    // The parsed description, waiting for the thread if it is not done; nothing when the file
    // could not be read, and after the first call.
    std::optional<AssetSheet::Description> take();
    // Waits for the thread.
    void finish();

private:
    QString name_;
    QString folder_;
    std::promise<QStringList> listed_;
    std::shared_future<QStringList> files_;
    std::optional<AssetSheet::Description> description_;
    std::thread worker_;
};
