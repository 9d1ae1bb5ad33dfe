#pragma once
// brivel-project: project files on the command line, through the app's own reader, writer,
// store and runner.
//
//   check FILE [--model M]           name, model, number of scripts and blocks
//   format FILE [--model M]          the project in the writer's layout, on stdout
//   demo --model M                   the model's demonstration project, on stdout
//   export --model M DIR             every stored project of M as DIR/<name>.json
//   import --model M FILE...         project files into the store, as the app's save would
//   run FILE --model M [--minutes N] a run against M's virtual robot, frames stepped
//   --store PATH                     another store file than the user's
//   --version, --help
//
// Only import writes to the store; export opens it only to read, so a file it cannot read is
// left where and as it is.
//
// Exit codes: 0 done; 1 a file that cannot be read or that the reader refuses (its error on
// stderr); 2 a text that reads but is no project, or (check, import) holds block entries of no
// model's shape; 3 refused by the store, the file system or the name field's rules (a name
// taken, a file not written, a program that would not open again once written); 4 (check,
// import) blocks the model lacks; 64 wrong use. Import stores nothing of a file with 1, 2 or 4
// and gives the highest code of its files. A store that cannot be opened or written is told
// with its folder, and SQLite's reason follows on stderr.

#include <QString>
#include <QStringList>
#include <cstdio>
#include <memory>

class ProgramObj;

class ProjectTool final {
public:
    enum Exit { Ok = 0, Unreadable = 1, NoProject = 2, Refused = 3, LacksBlocks = 4, Usage = 64 };

    // The longest run: the interpreter's millisecond clock must not wrap within it.
    static constexpr double kMaxMinutes = 7 * 24 * 60;

    // Runs the command line (without the program name).
    int run(const QStringList& arguments);

private:
    // A project file read under a model: the program, or the exit code and message.
    struct Read {
        int exit = Ok;
        QString error;
        QString model;
        QStringList problems;
        std::unique_ptr<ProgramObj> program;
        Read();
        ~Read();
        Read(Read&&) noexcept;
        Read& operator=(Read&&) noexcept;
    };
    // Reads a text with the blocks of `model`; with no model, with the first of Tarvik, Pimlo and
    // Quillet whose table knows every block (else the one that lacks the fewest).
    static Read readText(QString text, const QString& model);
    static Read readFile(const QString& path, const QString& model);

    // Prints the reader's problems with the file: Ok for none, NoProject when entries of no
    // model's shape are among them, else LacksBlocks.
    static int tellProblems(const QString& file, const Read& r);

    int check(const QString& file, const QString& model);
    int format(const QString& file, const QString& model);
    int demo(const QString& model);
    int exportTo(const QString& dir, const QString& model);
    int import(const QStringList& files, const QString& model);
    int runFile(const QString& file, const QString& model, double minutes);

    static int modelId(const QString& model);
    static void out(const QString& line);
    static void err(const QString& line);
    // What the store's last operation had for the user, read at once: its warnings go to err,
    // and so does the reason of a failure, once.
    static void tellStoreReports();
    // Why a written project text would not open again; empty when it reads back.
    static QString readBackProblem(const QString& text);
};
