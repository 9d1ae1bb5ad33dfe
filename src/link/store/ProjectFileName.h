#pragma once
// The file name of a project written to a folder: the project's name made safe for every
// common file system, so that no name can reach outside the folder or stand for a device.
//
// Path separators, the characters Windows refuses (: * ? " < > |), control codes and lone
// surrogates become "_"; leading dots and spaces and trailing dots and spaces are dropped (no
// hidden files, no "." or ".."); Windows device names (CON, NUL, COM1, ...) get a "_" in front;
// the name is cut to at most 150 bytes of UTF-8 without splitting a character; an empty result
// is "project". ".json" is added.

#include <QString>

class ProjectFileName final {
public:
    static constexpr int kMaxNameBytes = 150;

    // The safe file name (with ".json") of a project name.
    static QString forProject(const QString& projectName);
    // The same name with " (n)" before ".json", for the n-th project of one name (n >= 2).
    static QString numbered(const QString& fileName, int n);
};
