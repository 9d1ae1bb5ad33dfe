#pragma once
// Turns a program into its project text and back, for the coding screen's Save and Open and
// its demonstration projects. The screen goes through this one place only, so the conversion
// behind it can be exchanged (`use`) without touching the screen's flows.
//
// The conversion it starts with writes and reads the project form with JsonUtil: the name,
// the variables, and each script as its position and its stack of nested block lists (the op,
// one element per slot, the mouths' stacks). Reading builds the blocks from the current
// model's table; an entry it cannot build becomes an "undefined" command block.

#include <QString>
#include <functional>

class ProgramObj;

class ProjectCodec {
public:
    struct Impl {
        std::function<QString(const ProgramObj&)> write;
        // Fills the program (name, variables, scripts); false with a message for unreadable text.
        std::function<bool(const QString&, ProgramObj&, QString* error)> read;
    };

    // The project text of the program: its scripts as the program lists them.
    static QString write(const ProgramObj& program);
    // Replaces the program's name, variables and scripts by those of the text. The blocks made
    // belong to the caller (the canvas once shown). On failure the program is left as it was.
    static bool read(const QString& text, ProgramObj& program, QString* error = nullptr);
    // Exchanges the conversion; an Impl with empty functions restores the built-in one.
    static void use(Impl impl);

private:
    static Impl& impl();
};
