#pragma once
// Reads and parses a sheet's description file on a thread of its own, started as soon as the
// file's place is known, so that the parse overlaps the GUI thread's work of showing the window
// and listing the sheet's files. Whoever owns the reader outlives no application object: the
// thread is joined when the description is taken, and at the latest when the reader goes.

#include <QString>
#include <optional>
#include <thread>

#include "display/assets/AssetSheet.h"

class SheetReader final {
public:
    // Reads `file`, the description of the sheet named `name`.
    SheetReader(QString name, QString file);
    ~SheetReader();
    SheetReader(const SheetReader&) = delete;
    SheetReader& operator=(const SheetReader&) = delete;

    const QString& name() const { return name_; }
    // The parsed description, waiting for the thread if it is not done; nothing when the file
    // could not be read, and after the first call.
    std::optional<AssetSheet::Description> take();
    // Waits for the thread.
    void finish();

private:
    QString name_;
    std::optional<AssetSheet::Description> description_;
    std::thread worker_;
};
